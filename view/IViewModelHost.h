// What the document view model asks of the controller and the tool bar
// above it. Without a host the model behaves as if the transport were idle,
// the zoom unchanged and no style display existed.
#pragma once

#include "win/types.h"

class BlQK;
class CharStyle;
class Dev_DisEn_andIndsList;
class StringW;
class DataQK;
class IDataObject;
class StyleParagr;
struct WinMsg;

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

    // The transport. Starting playback plays from the caret; stopping
    // waits for the audio threads, so it is never called while the caller
    // holds documentLock. A host without a transport ignores them.
    virtual void StartPlayback() {}
    virtual void StopPlayback() {}
    virtual void StopRecording() {}
    // Takes a finished recording's fragment into the document before the
    // position of the ordinal, as one command; false when it could not
    // (the fragment is then still the caller's). Without a host command
    // nothing is taken.
    virtual bool InsertRecording(DataQK* fragment, u32 ordinal) {
        (void)fragment;
        (void)ordinal;
        return false;
    }
    // Whether the host runs the view model's pending layout between its
    // messages (Scroll::ContinueLayout) until none remains: the model then
    // lays out large documents in pieces, what the view shows first.
    virtual bool LaysOutInPieces() { return false; }
    // The model left layout pending: the host is to call ContinueLayout.
    virtual void LayoutPiecesPending() {}
    // The context menu on a right button release.
    virtual void ShowEditMenu(const WinMsg& msg) { (void)msg; }
    // Data dropped at a document point; false when refused.
    virtual bool DropData(i32 x, i32 y, IDataObject* data) {
        (void)x;
        (void)y;
        (void)data;
        return false;
    }

protected:
    ~IViewModelHost() = default;
};
