/*
 * Tests the Find/Replace dialog over a small laid-out document. Each test lays out paragraphs with
 * Open, then calls Run with an action that fills the fields through SetText or typed keys and
 * presses buttons with Press. Each action must end the dialog itself, usually with Exit, so that
 * Run can return. Results are read from Chain, Selected, DoneCount, Model().findState and the
 * headless modal log. The texts stored in findState outlive one Run, which is why a reopened
 * dialog shows the last texts used.
 */
#include <cstdlib>
#include <filesystem>

#include "FindDialogFixture.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// A selection covering "world" fills the find field. Replace forward then rewrites that hit as one
// undoable step, and Exit makes Run return 0.
TEST_F(FindDialogTest, OpeningTakesThePlainSelectionAndKeepsTheLastTexts) {
    Open({"Hello world", "second line"});
    const u32 world = OrdinalOf(u"world");
    // The five ordinals from the word's own ordinal cover the letters of "world".
    Model().SelectOrdinalRange(world, world + 5);
    EXPECT_EQ(Run([&](HWND d) {
                  EXPECT_EQ(TextOf(d, kFindTextEdit), "world");
                  EXPECT_EQ(TextOf(d, kReplaceTextEdit), "");
                  SetText(d, kReplaceTextEdit, "there");
                  Press(d, kReplaceForwardButton);
                  Press(d, kExitButton);
              }),
              0);
    // Exit clears the global dialog handle, so a later Run can make a new dialog.
    EXPECT_EQ(findReplaceDialog, nullptr);
    EXPECT_EQ(Chain(), "[ Hello _ there ] [ second _ line ]");
    EXPECT_EQ(DoneCount(), 1u);

    // Reopened without a selection: the last texts come back.
    Run([&](HWND d) {
        // With no selection, both fields are filled from the texts findState kept from the last
        // run.
        EXPECT_EQ(TextOf(d, kFindTextEdit), "world");
        EXPECT_EQ(TextOf(d, kReplaceTextEdit), "there");
        Press(d, kExitButton);
    });
}

// A text of count copies of a character's UTF-8.
std::string Repeated(const char* character, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += character;
    return s;
}

// In each case the dialog is given 401 find and 450 replacement characters, and findState keeps
// exactly 400 of each. One case uses ASCII letters and the other uses letters that take two UTF-8
// bytes.
TEST_F(FindDialogTest, TextsAreReadIntoFourHundredCharacters) {
    const struct {
        const char* find;
        const char* replacement;
        char16_t findUnit, replacementUnit;
    } cases[] = {{"q", "r", u'q', u'r'}, {"\u0434", "\u00E9", u'\u0434', u'\u00E9'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        // A fresh context and fresh elements for each case, before the document is laid out again.
        Renew();
        Open({"short text"});
        Run([&](HWND d) {
            SetText(d, kFindTextEdit, Repeated(c.find, 401));
            SetText(d, kReplaceTextEdit, Repeated(c.replacement, 450));
            Press(d, kReplaceForwardButton);
            Press(d, kExitButton);
        });
        // Each of these letters is one UTF-16 unit, so 400 characters compare equal to 400 copies
        // of that unit.
        EXPECT_EQ(std::u16string(Model().findState.findText.Text()), std::u16string(400, c.findUnit));
        EXPECT_EQ(std::u16string(Model().findState.replaceText.Text()), std::u16string(400, c.replacementUnit));
    }
}

// The letters typed into the fields, Cyrillic ones coming as the units above
// 0xFF the layer sends for characters the code page lacks, are what is
// searched for and what replaces; the dialog shows them again when it opens.
TEST_F(FindDialogTest, LettersOfAnyScriptTypedIntoTheFieldsAreSearchedAndReplaced) {
    // Builds one paragraph of two equal two-letter words with a space between them; first and
    // second are their ordinals.
    build.Frame();
    build.Paragraph();
    build.Text(u"\u0434\u0430 \u0434\u0430");
    build.ParagraphEnd();
    ShowDocument();
    const u32 first = OrdinalOf(u"\u0434\u0430"), second = OrdinalOf(u"\u0434\u0430", 1);
    // Focuses the field and sends each code point as a press of virtual key 'A' carrying that
    // character. The pump then delivers the queued input to the edit control.
    auto type = [](HWND field, const std::u32string& text) {
        SetFocus(field);
        for (char32_t c : text)
            hl::KeyPress('A', c);
        hl::Pump();
    };
    Run([&](HWND d) {
        type(GetDlgItem(d, kFindTextEdit), U"\u0434\u0410");
        EXPECT_EQ(TextOf(d, kFindTextEdit), "\u0434\u0410");
        // The search ignores case by default, so "дА" matches the first word and selects its two
        // ordinals.
        Press(d, kFindForwardButton);
        EXPECT_EQ(Selected(), Range(first, first + 2));
        // With case, "дА" is in no word.
        Press(d, kCaseSensitiveCheck);
        Press(d, kFindForwardButton);
        EXPECT_EQ(Selected(), "none");
        // With case ignored again, the backward search lands on the first word once more.
        Press(d, kCaseSensitiveCheck);
        Press(d, kFindBackwardButton);
        EXPECT_EQ(Selected(), Range(first, first + 2));
        type(GetDlgItem(d, kReplaceTextEdit), U"\u043D\u0435\u0442");
        // Replace All rewrites both words. The shown run leaves two entries on the undo stack, and
        // two Undo calls restore the original chain.
        Press(d, kReplaceAllButton);
        Press(d, kExitButton);
    });
    EXPECT_EQ(Chain(), "[ \u043D\u0435\u0442 _ \u043D\u0435\u0442 ]");
    EXPECT_EQ(DoneCount(), 2u);
    context->Undo();
    context->Undo();
    EXPECT_EQ(Chain(), "[ \u0434\u0430 _ \u0434\u0430 ]");
    // Undo puts the second word back at the ordinal it had before.
    EXPECT_EQ(OrdinalOf(u"\u0434\u0430", 1), second);
    Run([&](HWND d) {
        EXPECT_EQ(TextOf(d, kFindTextEdit), "\u0434\u0410");
        EXPECT_EQ(TextOf(d, kReplaceTextEdit), "\u043D\u0435\u0442");
        Press(d, kExitButton);
    });
    // A marked word of the document becomes the find text as it is.
    Model().SelectOrdinalRange(second, second + 2);
    Run([&](HWND d) {
        EXPECT_EQ(TextOf(d, kFindTextEdit), "\u0434\u0430");
        Press(d, kExitButton);
    });
}

// For each of the five action buttons, an emptied find field changes nothing. The selection stays,
// the transport is not stopped, no step is done, and the chain is unchanged. The check box still
// toggles.
TEST_F(FindDialogTest, WithAnEmptyFindTextOnlyExitAndTheCheckBoxAct) {
    Open({"aa bb aa"});
    const u32 second = OrdinalOf(u"aa", 1);
    struct Case {
        const char* name;
        int id;
    } cases[] = {{"Find ->", kFindForwardButton},       {"<- Find", kFindBackwardButton},
                 {"Replace ->", kReplaceForwardButton}, {"<- Replace", kReplaceBackwardButton},
                 {"Replace All", kReplaceAllButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model().findState.SetFindText("aa");
        Model().findState.SetReplaceText("kept");
        Model().SelectOrdinalRange(second, second + 2);
        // The transport is set to playing so that any stop would be counted in transportStops.
        Context().transportState = IViewModelHost::kPlaying;
        Context().transportStops = 0;
        Run([&](HWND d) {
            SetText(d, kFindTextEdit, "");
            SetText(d, kReplaceTextEdit, "new");
            Press(d, c.id);
            EXPECT_EQ(Selected(), Range(second, second + 2));
            Press(d, kCaseSensitiveCheck);
            EXPECT_EQ(IsDlgButtonChecked(d, kCaseSensitiveCheck), UINT(BST_CHECKED));
            Press(d, kExitButton);
        });
        EXPECT_EQ(Context().transportStops, 0);
        EXPECT_EQ(DoneCount(), 0u);
        EXPECT_EQ(Chain(), "[ aa _ bb _ aa ]");
        // The empty find text and "new" are not written back, so findState still holds the texts
        // set before the run.
        EXPECT_EQ(std::u16string(Model().findState.findText.Text()), u"aa");
        EXPECT_EQ(std::u16string(Model().findState.replaceText.Text()), u"kept");
        // Each run is one answered entry in the modal log, which is cleared at the end of each
        // case.
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_TRUE(hl::ModalLog()[0].answered);
        hl::ClearModal();
    }
}

// Without case there are two hits, "ab" at first and "AB" at last.
TEST_F(FindDialogTest, SearchesStopAtTheDocumentsEnds) {
    Open({"ab cd AB"});
    const u32 first = OrdinalOf(u"ab"), last = OrdinalOf(u"AB");
    auto range = [](u32 b, u32 e) { return Range(b, e); };
    Run([&](HWND d) {
        SetText(d, kFindTextEdit, "ab");
        // Backwards from the start: nothing, the caret stays.
        const u32 start = CaretOrdinal();
        Press(d, kFindBackwardButton);
        EXPECT_EQ(Selected(), "none");
        EXPECT_EQ(CaretOrdinal(), start);
        Press(d, kFindForwardButton);
        EXPECT_EQ(Selected(), range(first, first + 2));
        Press(d, kFindForwardButton);
        EXPECT_EQ(Selected(), range(last, last + 2));
        // At the last hit: the selection goes, the caret stays after it,
        // press after press.
        for (int press = 0; press < 2; ++press) {
            Press(d, kFindForwardButton);
            EXPECT_EQ(Selected(), "none");
            // The caret stays just past the last hit, at last + 2.
            EXPECT_EQ(CaretOrdinal(), last + 2);
        }
        // With case: only the first one, found backwards.
        Press(d, kCaseSensitiveCheck);
        Press(d, kFindBackwardButton);
        EXPECT_EQ(Selected(), range(first, first + 2));
        Press(d, kExitButton);
    });
}

// The transport is set to recording, and each button with "one" present must stop it exactly once,
// leaving it idle. The probing context clears lockFreeAtEveryStop if documentLock was held at any
// stop, so one check covers all five buttons.
TEST_F(FindDialogTest, EveryFindAndReplaceButtonStopsTheTransportOutsideTheLock) {
    Open({"one two one"});
    for (int id : {kFindForwardButton, kFindBackwardButton, kReplaceForwardButton, kReplaceBackwardButton,
                   kReplaceAllButton}) {
        SCOPED_TRACE(id);
        Context().transportState = IViewModelHost::kRecording;
        Context().transportStops = 0;
        Run([&](HWND d) {
            SetText(d, kFindTextEdit, "one");
            Press(d, id);
            Press(d, kExitButton);
        });
        EXPECT_EQ(Context().transportStops, 1);
        EXPECT_EQ(Context().transportState, IViewModelHost::kIdle);
    }
    EXPECT_TRUE(Context().lockFreeAtEveryStop);
}

TEST_F(FindDialogTest, TheDialogSitsBesideTheToolBarAndLeavesTheMainWindowWorking) {
    Open({"text"});
    Run([&](HWND d) {
        EXPECT_EQ(findReplaceDialog, d);
        EXPECT_EQ(GetParent(d), mainWindow);
        // Modeless: the main window is enabled and gets the keys typed to it.
        EXPECT_TRUE(IsWindowEnabled(mainWindow));
        SetFocus(mainWindow);
        hl::KeyPress('K', 'k');
        hl::Pump();
        // The single key press shows up as two entries in mainKeys, so the main window keeps
        // getting input while the dialog is open.
        EXPECT_EQ(mainKeys.size(), 2u);
        // A second dialog is not made while this one is open.
        EXPECT_EQ(RunFindReplaceDialog(mainWindow, &Model()), -1);
        // The check box is the dialog's to set: two presses, as before.
        EXPECT_EQ(IsDlgButtonChecked(d, kCaseSensitiveCheck), UINT(BST_UNCHECKED));
        Press(d, kCaseSensitiveCheck);
        EXPECT_EQ(IsDlgButtonChecked(d, kCaseSensitiveCheck), UINT(BST_CHECKED));
        Press(d, kCaseSensitiveCheck);
        EXPECT_EQ(IsDlgButtonChecked(d, kCaseSensitiveCheck), UINT(BST_UNCHECKED));
        Press(d, kExitButton);
    });
    // The whole run, including the refused second call, leaves one entry in the modal log.
    EXPECT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(findReplaceDialog, nullptr);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));

    // Beside the tool bar when its width plus 240 is less than the client
    // width; else where it was made, centred over the main window.
    const i32 toolBar = Context().toolBar.GetWidth();
    // The two widths sit on either side of the rule. toolBar + 241 exceeds toolBar + 240 and
    // places the dialog beside the tool bar; toolBar + 240 does not, and centres it.
    for (i32 clientWidth : {toolBar + 241, toolBar + 240}) {
        SCOPED_TRACE(clientWidth);
        RECT frame{0, 0, clientWidth, 400};
        // Grows the wanted client rectangle to the frame size of an overlapped window, so the
        // client area is exactly clientWidth by 400.
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        SetWindowPos(mainWindow, nullptr, 200, 150, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOZORDER);
        Run([&](HWND d) {
            // The expected corner is five pixels right of the tool bar at the client top,
            // converted to screen coordinates.
            POINT corner{toolBar + 5, 0};
            ClientToScreen(mainWindow, &corner);
            RECT w{}, m{};
            GetWindowRect(d, &w);
            GetWindowRect(mainWindow, &m);
            POINT client{0, 0};
            ClientToScreen(d, &client);
            if (clientWidth > toolBar + 240) {
                EXPECT_EQ(w.left, corner.x);
                // The caption stands above the main window's client top,
                // the dialog's client area level with it.
                EXPECT_EQ(client.y, corner.y);
                EXPECT_LT(w.top, corner.y);
            } else {
                // The two centres are allowed to differ by one pixel, which covers halving odd
                // widths.
                EXPECT_NEAR((w.left + w.right) / 2, (m.left + m.right) / 2, 1);
                EXPECT_NE(w.left, corner.x);
            }
            Press(d, kExitButton);
        });
    }
}

// The first three ways of ending the dialog return 0, and destroying the window returns IDCANCEL.
// Each way leaves one answered log entry with the caption " Find/Replace", clears the handle and
// leaves the main window enabled.
TEST_F(FindDialogTest, ExitEscapeAndTheCloseBoxEndTheDialog) {
    Open({"text"});
    struct Case {
        const char* name;
        std::function<void(HWND)> end;
        INT_PTR result;
    } cases[] = {
        {"Exit", [](HWND d) { Press(d, kExitButton); }, 0},
        {"Escape",
         [](HWND d) {
             SetFocus(GetDlgItem(d, kFindTextEdit));
             hl::KeyPress(VK_ESCAPE);
         },
         0},
        {"close box", [](HWND d) { hl::CloseRequest(d); }, 0},
        // The main window's shut-down destroys an open dialog.
        {"destroyed", [](HWND d) { DestroyWindow(d); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so the log holds only this case's run.
        hl::ClearModal();
        EXPECT_EQ(Run([&](HWND d) { c.end(d); }), c.result);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_TRUE(hl::ModalLog()[0].answered);
        EXPECT_EQ(hl::ModalLog()[0].caption, " Find/Replace");
        EXPECT_EQ(findReplaceDialog, nullptr);
        EXPECT_TRUE(IsWindowEnabled(mainWindow));
    }
}

// Dialog units convert to pixels as x·cx/4 and y·cy/8. With base units of 8 by 16, the client area
// would be 400 by 106 pixels.
TEST_F(FindDialogTest, TheDialogLooksAsMade) {
    Open({"text"});
    Run([&](HWND d) {
        SetText(d, kFindTextEdit, "\u0438\u0433\u043B\u0430 needle");
        SetText(d, kReplaceTextEdit, "thread \u03BD\u03AE\u03BC\u03B1");
        Press(d, kCaseSensitiveCheck);
        RECT client{};
        GetClientRect(d, &client);
        const SIZE units = pel::DialogBaseUnits();
        // 200 by 53 dialog units.
        EXPECT_EQ(client.right, MulDiv(200, units.cx, 4));
        EXPECT_EQ(client.bottom, MulDiv(53, units.cy, 8));
        const struct {
            int id;
            const char* text;
            int x, y, w, h;
        } controls[] = {
            {kFindTextEdit, "\u0438\u0433\u043B\u0430 needle", 1, 1, 198, 12},     {kFindBackwardButton, "<- Find", 1, 14, 40, 12},
            {kFindForwardButton, "Find ->", 42, 14, 40, 12}, {kCaseSensitiveCheck, "Case sensitive", 135, 14, 60, 12},
            {kReplaceTextEdit, "thread \u03BD\u03AE\u03BC\u03B1", 1, 27, 198, 12}, {kReplaceBackwardButton, "<- Replace", 1, 40, 40, 12},
            {kReplaceForwardButton, "Replace ->", 42, 40, 40, 12}, {kReplaceAllButton, "Replace All", 95, 40, 47, 12},
            {kExitButton, "Exit", 158, 40, 40, 12},
        };
        for (const auto& c : controls) {
            SCOPED_TRACE(c.text);
            HWND h = GetDlgItem(d, c.id);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(TextOf(d, c.id), c.text);
            // MapDialogRect converts the control's dialog-unit rectangle to pixels. The control's
            // screen rectangle is then made relative to the client origin for comparison; left,
            // top and width are checked, height is not.
            RECT r{c.x, c.y, c.x + c.w, c.y + c.h};
            MapDialogRect(d, &r);
            RECT got{};
            GetWindowRect(h, &got);
            POINT origin{0, 0};
            ClientToScreen(d, &origin);
            EXPECT_EQ(got.left - origin.x, r.left);
            EXPECT_EQ(got.top - origin.y, r.top);
            EXPECT_EQ(got.right - got.left, r.right - r.left);
        }
        UpdateWindow(d);
        // A picture is written only when PELMARET_PNG_DIR is set, and the directory is created
        // first if needed.
        if (const char* dir = std::getenv("PELMARET_PNG_DIR")) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(hl::WriteWindowPng(d, (std::string(dir) + "/find_replace_dialog.png").c_str()));
        }
        Press(d, kExitButton);
    });
}

}  // namespace
