// The tool bar in a headless window of its own (with its own graphics
// context, timer and tip servers, mouse root and keyboard distributor)
// over a real controller of a document shown in the main window. The
// controller notes every operation the tool bar reaches, and whether the
// document lock was held; the transport ones also run for real when asked.
// The window runs the pending menu code when a menu's close is posted to
// it, as the main window does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "app/Preferences.h"
#include "app/toolbar/ButtonsPanel.h"
#include "foundation/CursorSet.h"
#include "foundation/TimerServer.h"
#include "graphics/GrCont.h"
#include "widgets/FramesWithMouse.h"
#include "widgets/Keyboard.h"

class ToolBarController : public ControllerA {
public:
    using ControllerA::ControllerA;

    bool IsCrucialActivity() override { return pretendPlaying || ControllerA::IsCrucialActivity(); }
    void Undo() override { Note("Undo"); }
    void Redo() override { Note("Redo"); }
    void FileNew() override { Note("FileNew"); }
    void FileOpen() override { Note("FileOpen"); }
    void FileSave() override { Note("FileSave"); }
    void FilePrint() override { Note("FilePrint"); }
    void FileSendEmail() override { Note("FileSendEmail"); }
    void BoldOn() override { Note("BoldOn"); }
    void BoldOff() override { Note("BoldOff"); }
    void ItalicOn() override { Note("ItalicOn"); }
    void ItalicOff() override { Note("ItalicOff"); }
    void UnderlineOn() override { Note("UnderlineOn"); }
    void UnderlineOff() override { Note("UnderlineOff"); }
    void AlignmentChanged() override { Note("AlignmentChanged " + std::to_string(GetSelected())); }
    void ColorTxt() override { Note("ColorTxt"); }
    void ColorTxtBgnd() override { Note("ColorTxtBgnd"); }
    void TableInsert() override { Note("TableInsert"); }
    void GoToStart() override { Note("GoToStart"); }
    void GoToEnd() override { Note("GoToEnd"); }
    void Stop() override { Note("Stop"); }
    void RecordOrStop() override {
        Note("RecordOrStop");
        if (realTransport)
            ControllerA::RecordOrStop();
    }
    void PlayOrStop() override {
        Note("PlayOrStop");
        if (realTransport)
            ControllerA::PlayOrStop();
    }
    void DisplaySizeChanged() override { Note("DisplaySizeChanged"); }
    void FontFamilyChosen() override { Note("FontFamilyChosen"); }
    void FontHeightChosen() override { Note("FontHeightChosen"); }
    void SoundFormatChosen() override { Note("SoundFormatChosen"); }
    void SoundZoomHorizChosen() override { Note("SoundZoomHorizChosen"); }
    void SoundZoomVertChosen() override { Note("SoundZoomVertChosen"); }

    // "<operation>", with " locked" while the document lock is held and
    // the test's own remark after it.
    void Note(const std::string& operation);

    std::vector<std::string> ran;
    std::function<std::string()> remark;
    bool realTransport = false;
    bool pretendPlaying = false;
};

class ToolBarTest : public ControllerTest {
protected:
    static constexpr i32 kWidth = 800;
    static constexpr i32 kHeight = 120;

    void SetUp() override;
    void TearDown() override;

    // Shows the document, builds the controller, the tool bar's window and
    // the tool bar over its top, width pixels wide.
    void Open(const TestDocumentContent& content = TestDocumentContent(), i32 width = kWidth);
    void DropToolBar();

    // The pointer to the middle of a frame, and a click there.
    void PointAt(const Frame& f);
    void ClickOn(const Frame& f);
    // The pointer to a place of the tool bar where no widget reacts.
    void PointAway();
    void Elapse(u64 ms);
    // A point in the middle of line i of a list's open popup, in the popup's
    // client coordinates.
    POINT LinePoint(ChoiceListDrD& list, i32 i);
    // Presses and releases on line i of the list's open popup.
    void Choose(ChoiceListDrD& list, i32 i);
    COLORREF Pixel(i32 x, i32 y) { return GetPixel(gc->DC(), x, y); }
    // Writes the tool bar's window to <PELMARET_PNG_DIR>/<name>.png.
    void DumpPng(const char* name);

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l);
    static inline ToolBarTest* current = nullptr;

    std::unique_ptr<Preferences> prefs;
    ToolBarController* bar = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<::Window> window;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<TimerServer> timers;
    std::unique_ptr<TipServerA> tips;
    std::unique_ptr<CursorSet> cursors;
    std::unique_ptr<FrameVertLTalInfInfWithMouse> root;
    std::unique_ptr<KBFocusHolder> keyboard;
    std::unique_ptr<ButtonsPanel> panel;
    // The menus' posts the window has handled, each running the pending
    // menu code.
    int menuPosts = 0;
};
