// The Find/Replace dialog over a laid-out document in the headless display:
// a main window that records the keys it gets, the view model over a
// document made from plain text, and helpers that press the dialog's
// buttons and read the selection.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "editing/FindReplaceDialog.h"
#include "foundation/CriticalSection.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

class RecordingHost : public IViewModelHost {
public:
    struct Replacement {
        u32 begin;
        u32 end;
        std::u16string text;
    };
    i32 TransportState() override { return state; }
    i32 StopTransport() override {
        ++stops;
        const i32 was = state;
        state = kIdle;
        return was;
    }
    i32 GetZoomIndex() override { return 32; }
    void ShowStyle(BlQK*, const CharStyle*, const StyleParagr*) override {}
    bool ReplaceRange(u32 begin, u32 end, const StringW& text) override;

    i32 state = kIdle;
    int stops = 0;
    std::vector<Replacement> replacements;
};

class FindDialogTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A new document of the text (lines become paragraphs), laid out.
    void Open(const char* text);
    // Runs the dialog with the action driving it once it is shown; input
    // the action leaves queued goes through the dialog's own loop. The
    // dialog's result.
    INT_PTR Run(const std::function<void(HWND dialog)>& action);
    // Clicks a button or the check box of the dialog and dispatches what
    // follows.
    static void Press(HWND dialog, int id);
    static void SetText(HWND dialog, int id, const std::string& text);
    static std::string TextOf(HWND dialog, int id);
    // The selected ordinals as "begin-end", "none" without a selection.
    std::string Selected() const;
    u32 CaretOrdinal() const;
    // Selects [begin, end) as the mouse would.
    void Select(u32 begin, u32 end);
    // The ordinal of the n-th (0-based) occurrence of the text in the
    // document's words and spaces, found by walking the chain.
    u32 OrdinalOf(const std::u16string& text, int n = 0) const;

    static LRESULT MainProc(HWND h, UINT m, WPARAM w, LPARAM l);
    static inline std::vector<UINT> mainKeys;

    std::unique_ptr<StyleTables> tables;
    std::unique_ptr<DefaultStyles> defaults;
    std::unique_ptr<CriticalSection> lock;
    HWND mainWindow = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<PixmapFast> pixmap;
    std::unique_ptr<ViewList> list;
    std::unique_ptr<FileQK> doc;
    std::unique_ptr<Scroll> model;
    RecordingHost host;
};
