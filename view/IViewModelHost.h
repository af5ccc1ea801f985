// What the document view model asks of the controller and the tool bar
// above it. Without a host the model behaves as if the transport were idle,
// the zoom unchanged and no style display existed.
#pragma once

#include "win/types.h"

class BlQK;
class CharStyle;
class Dev_DisEn_andIndsList;
class StringW;
class StyleParagr;

class IViewModelHost {
public:
    // Transport states: 0 idle, 2 playing, 3 recording.
    static constexpr i32 kIdle = 0;
    static constexpr i32 kPlaying = 2;
    static constexpr i32 kRecording = 3;

    virtual i32 TransportState() = 0;
    // Ends playback or recording; answers the state before.
    virtual i32 StopTransport() = 0;
    // The zoom chosen on the tool bar, 32 meaning 100 %.
    virtual i32 GetZoomIndex() = 0;
    // Shows the element, character style and paragraph style at the caret.
    virtual void ShowStyle(BlQK* element, const CharStyle* style, const StyleParagr* paragraphStyle) = 0;
    // Runs the command that moves the dragged vertical table border by dx
    // pixels. A host without table commands ignores it.
    virtual void MoveTableVertBorder(i32 dx) { (void)dx; }
    // The enable devices of the Cut and Copy commands, which the selection
    // switches on and off; none without a controller.
    virtual Dev_DisEn_andIndsList* CutDevice() { return nullptr; }
    virtual Dev_DisEn_andIndsList* CopyDevice() { return nullptr; }
    // Starts dragging the selection away (drag and drop).
    virtual void StartDragSelection() {}
    // Replaces the ordinals [begin, end) by text as one undoable command;
    // answers whether it ran.
    virtual bool ReplaceRange(u32 begin, u32 end, const StringW& text) {
        (void)begin;
        (void)end;
        (void)text;
        return false;
    }

protected:
    ~IViewModelHost() = default;
};
