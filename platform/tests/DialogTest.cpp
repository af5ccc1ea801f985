/*
 * Drives the headless window layer through its dialog machinery: templates parsed from text, modal
 * dialogs built from them, edit and name fields, static text, message boxes and the file dialogs'
 * prompts. Each modal test first queues a script with hl::PushAction, then opens the dialog or
 * box; the script runs with the new window's handle, feeds it keys and clicks, and these close it.
 * Results come back two ways: TestDialogProc copies the edit text and check state into the global
 * outcome before the dialog ends, and hl::ModalLog keeps one record per modal window with its
 * caption, text and whether a script answered it. A modal run with no queued script or answer
 * closes unanswered.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "UserFixture.h"
#include "foundation/testsupport/DrawnText.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/Controls.h"
#include "platform/core/DialogTemplates.h"
#include "platform/headless/FileDialogScript.h"
#include "win/commdlg.h"

namespace {

using Dialogs = UserTest;
namespace hl = pel::headless;

// Lines are parsed one by one: the DIALOG line comes first, then one line per item as KIND id x y
// cx cy "text", with -1 as the id of items no code looks up. The '#' line adds no item, so the six
// items are the lines after DIALOG. The button ids 1 and 2 are IDOK and IDCANCEL, which is what
// TestDialogProc reacts to.
const char* kTemplate =
    "# a small dialog of the kind the editor uses\n"
    "DIALOG 0 0 160 80 \"Find\"\n"
    "STATIC -1 7 9 40 8 \"Find what:\"\n"
    "EDIT 1001 50 7 100 12 \"\"\n"
    "CHECK 1002 7 26 80 10 \"Match case\"\n"
    "GROUP -1 95 24 60 30 \"Dir\"\n"
    "DEFBUTTON 1 50 60 50 14 \"OK\"\n"
    "BUTTON 2 104 60 50 14 \"Cancel\"\n";
// SetUp registers kTemplate under this id before every DialogManager test, so a test that
// registers another template under it affects only itself.
constexpr int kDialogId = 9001;

// checked starts at 99, which matches no BST_ value, so a test can tell whether a procedure stored
// a check state.
struct DialogOutcome {
    LPARAM initParam = 0;
    std::string text;
    UINT checked = 99;
};
// Global because a dialog procedure is a plain function with no pointer to the test;
// DialogManager::SetUp resets it, and tests on the Dialogs fixture must reset it themselves.
DialogOutcome outcome;

// On WM_INITDIALOG it keeps the lParam (42 from Run) and seeds field 1001 with "abc"; returning
// TRUE leaves the first tab stop focused with its text selected. Escape and the close box also
// arrive here as IDCANCEL, so every way of ending copies the field and check box first, while the
// controls still exist. FALSE hands every other message to the dialog manager.
INT_PTR TestDialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) {
        outcome.initParam = l;
        SetDlgItemTextA(h, 1001, "abc");
        return TRUE;
    }
    if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        char buf[64];
        // The buffer holds 63 characters and the terminator; the tests' texts are shorter.
        GetDlgItemTextA(h, 1001, buf, sizeof buf);
        outcome.text = buf;
        outcome.checked = IsDlgButtonChecked(h, 1002);
        EndDialog(h, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}

// Gives each test a registered kTemplate, a fresh outcome, and a visible top-level owner for Run
// to pass on.
class DialogManager : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        ASSERT_TRUE(pel::RegisterDialogResource(kDialogId, kTemplate));
        outcome = DialogOutcome{};
        owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }
    INT_PTR Run() {
        // The null instance makes the id look up a registered template. The result is EndDialog's
        // value, or -1 when no template has the id.
        return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialogId), owner, TestDialogProc, 42);
    }
    HWND owner = nullptr;
};

TEST(DialogTemplate, MalformedTemplatesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no DIALOG line"},
        {"STATIC 1 0 0 1 1 \"x\"\n", "line 1: item before the DIALOG line"},
        {"DIALOG 0 0 10 10 \"a\"\nSLIDER 1 0 0 1 1 \"x\"\n", "line 2: unknown item kind"},
        {"DIALOG 0 0 10 10 \"a\nBUTTON 1 0 0 1 1 \"x\"\n", "line 1: expected DIALOG x y cx cy \"caption\""},
        {"DIALOG 0 0 10 10 \"a\"\nBUTTON 1 0 0 1 \"x\"\n", "line 2: expected KIND id x y cx cy \"text\""},
        {"DIALOG 0 0 10 10 \"a\"\nEDIT 1 0 0 99999 1 \"\"\n", "line 2: expected KIND id x y cx cy \"text\""},
        {"DIALOG 0 0 10 10 \"a\"\nEDIT 1 0 0 5 5 \"\" extra\n", "line 2: unexpected text after the item"},
        {"DIALOG 0 0 0 10 \"a\"\n", "line 1: empty dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pel::dlg::DialogSpec spec;
        std::string error;
        EXPECT_FALSE(pel::dlg::ParseDialogTemplate(c.text, spec, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(pel::RegisterDialogResource(9100, c.text));
    }
    // None of the failed registrations may have left a template under 9100.
    EXPECT_FALSE(pel::HasDialogResource(9100));
    pel::dlg::DialogSpec spec;
    std::string error;
    ASSERT_TRUE(pel::dlg::ParseDialogTemplate(kTemplate, spec, error)) << error;
    ASSERT_EQ(spec.items.size(), 6u);
    EXPECT_EQ(spec.caption, "Find");
    EXPECT_EQ(spec.items[1].kind, pel::dlg::ItemKind::Edit);
    // The item's rectangle stays in dialog units: right is x plus cx, 50 + 100 = 150.
    EXPECT_EQ(spec.items[1].r.right, 150);
}

// Trace: field 1001 gets the focus holding "abc", all selected; "xy" replaces it, Backspace leaves
// "x"; the click sets the auto check box; Enter presses DEFBUTTON, whose id 1 is IDOK.
TEST_F(DialogManager, TypingCheckingAndEnterReachTheDialogProcedure) {
    bool ownerDisabledDuring = false;
    hl::PushAction([&](HWND dlg) {
        ownerDisabledDuring = !IsWindowEnabled(owner);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1001));  // the first tab stop, all selected
        hl::Type("xy");                                // replaces the selection
        hl::KeyPress(VK_BACK);
        HWND check = GetDlgItem(dlg, 1002);
        hl::Click(check, 3, 3);
        hl::KeyPress(VK_RETURN);  // the default button
    });
    EXPECT_EQ(Run(), IDOK);
    // The modal loop disables the owner while the dialog runs and enables it again afterwards.
    EXPECT_TRUE(ownerDisabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(outcome.initParam, 42);
    EXPECT_EQ(outcome.text, "x");
    EXPECT_EQ(outcome.checked, static_cast<UINT>(BST_CHECKED));
    // One record for the dialog, marked as a dialog, with the template's caption, and answered
    // because a script ran.
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_TRUE(hl::ModalLog()[0].dialog);
    EXPECT_EQ(hl::ModalLog()[0].caption, "Find");
    EXPECT_TRUE(hl::ModalLog()[0].answered);
}

// The keys of a path's punctuation, a keypad digit, an accented letter, the
// euro sign (a byte of the code page), then a Greek letter and a character
// beyond the basic plane, which the code page lacks.
void TypeCharactersOfEveryKind() {
    // Each key pairs a virtual key with the character it types; VK_PACKET carries characters that
    // no key produces.
    const struct {
        int vk;
        char32_t typed;
    } keys[] = {{VK_OEM_2, U'/'},        {VK_OEM_1, U':'},       {VK_NUMPAD5, U'5'},        {VK_OEM_7, U'\u00E4'},
                {VK_PACKET, U'\u20AC'}, {VK_PACKET, U'\u03B1'}, {VK_PACKET, U'\U0001F600'}, {VK_OEM_5, U'\\'}};
    for (const auto& k : keys)
        hl::KeyPress(k.vk, k.typed);
}

TEST_F(DialogManager, AnEditFieldTakesTheCodePagesCharactersAndMarksOthers) {
    hl::PushAction([&](HWND) {
        TypeCharactersOfEveryKind();
        hl::KeyPress(VK_RETURN);
    });
    // Enter presses OK, so TestDialogProc copies the field. The character beyond the basic plane
    // is two UTF-16 units but still becomes a single '?'.
    EXPECT_EQ(Run(), IDOK);
    // The ANSI field holds one '?' for each character the code page lacks.
    EXPECT_EQ(outcome.text, "/:5\xE4\x80??\\");
}

// A field for a name holds the name's UTF-8: every character typed, in any
// script, and bytes set into it that are no UTF-8 come back unchanged; the
// caret, Backspace and Delete go by whole characters.
TEST_F(DialogManager, ANameFieldHoldsTheUtf8OfEveryCharacterAndGoesByWholeCharacters) {
    // NAMEEDIT keeps id 1001, so TestDialogProc seeds and reads it just as it does the ANSI field.
    ASSERT_TRUE(pel::RegisterDialogResource(kDialogId, "DIALOG 0 0 160 40 \"Name\"\n"
                                                       "NAMEEDIT 1001 5 5 150 12 \"\"\n"
                                                       "DEFBUTTON 1 50 22 50 14 \"OK\"\n"));
    const std::string alpha = "\xCE\xB1", grin = "\xF0\x9F\x98\x80";  // α, 😀
    // A hex escape takes every hex digit that follows it, which is why "\xDF" "e" is split:
    // otherwise the 'e' would join the escape.
    struct Case {
        const char* what;
        std::function<void()> keys;
        std::string set;  // the text set before the keys (SetDlgItemTextA), caret at its start
        std::string result;
        bool selectAll = false;  // the set text selected
    } const cases[] = {
        {"every kind of character", [] { TypeCharactersOfEveryKind(); }, "",
         "/:5\xC3\xA4\xE2\x82\xAC" + alpha + grin + "\\"},
        {"Backspace takes a whole character",
         [] {
             TypeCharactersOfEveryKind();
             hl::KeyPress(VK_BACK);  // the backslash
             hl::KeyPress(VK_BACK);  // the four bytes of the face
         },
         "", "/:5\xC3\xA4\xE2\x82\xAC" + alpha},
        {"the arrows and Delete go by characters",
         [] {
             // Trace: the set text starts at its start, so the first Right moves over the 2 bytes
             // of the alpha, Delete removes the 4 bytes of the face, and the next Right moves over
             // the 2 bytes of the accented e, where x goes in. End then Left puts the caret 2
             // bytes before the end, and the new letter lands there.
             hl::KeyPress(VK_HOME);
             hl::KeyPress(VK_RIGHT);   // after the alpha
             hl::KeyPress(VK_DELETE);  // the face
             hl::KeyPress(VK_RIGHT);   // after the e with its accent
             hl::KeyPress('X', U'x');
             hl::KeyPress(VK_END);
             hl::KeyPress(VK_LEFT);  // before the last Cyrillic letter
             hl::KeyPress(VK_PACKET, U'\u0416');
         },
         alpha + grin + "\xC3\xA9\xD0\x96\xD0\x96", alpha + "\xC3\xA9x\xD0\x96\xD0\x96\xD0\x96"},
        {"bytes that are no UTF-8 stay as they are",
         [] {
             hl::KeyPress(VK_END);
             hl::KeyPress('Z', U'z');
         },
         "/home/Gr\xFC\xDF" "e", "/home/Gr\xFC\xDF" "ez"},
        {"a selection is replaced by a character beyond the basic plane",
         [] { hl::KeyPress(VK_PACKET, U'\U0001F600'); }, "Gr\xC3\xBC\xC3\x9F" "e", grin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script captures c by reference; that is enough, because Run inside the same
        // iteration consumes it. One script is pushed per run.
        hl::PushAction([&](HWND d) {
            // With no set text the field keeps the "abc" from TestDialogProc, selected by the
            // first focus, so the first key typed replaces it.
            if (!c.set.empty())
                SetDlgItemTextA(d, 1001, c.set.c_str());
            // A selection from 0 to -1 covers the whole text.
            if (c.selectAll)
                SendDlgItemMessageA(d, 1001, EM_SETSEL, 0, -1);
            c.keys();
            hl::KeyPress(VK_RETURN);
        });
        EXPECT_EQ(Run(), IDOK);
        EXPECT_EQ(outcome.text, c.result);
    }
}

// The caret of a name field stands after the letters typed, as wide as the
// name's characters are drawn; a name wider than the field scrolls only
// once the caret would pass the field's right edge, and End brings the
// caret back to that edge.
TEST_F(Dialogs, ANameFieldsCaretStandsAfterTheDrawnLettersAndScrollsOnlyAtTheEdge) {
    // Without a dialog nothing has registered the control classes yet, and this test creates its
    // EDIT directly.
    pel::dlg::EnsureControlClasses();
    HWND parent = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 100});
    const struct Case {
        const char* what;
        std::u16string name;
        int width;  // the field's
    } cases[] = {
        {"German in a wide field", u"Gr\u00FC\u00DFe", 200},
        {"Russian in a wide field", u"\u041F\u0440\u0438\u0432\u0435\u0442", 200},
        {"a long Russian name in a narrow field",
         u"\u0414\u043E\u0441\u0442\u043E\u043F\u0440\u0438\u043C\u0435\u0447\u0430\u0442\u0435\u043B\u044C\u043D"
         u"\u043E\u0441\u0442\u0438",
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // kNameStyle is what turns the plain EDIT into a name field; the height leaves room around
        // one line.
        HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | pel::dlg::kNameStyle, 5, 5, c.width,
                                     pel::ctl::LineHeight() + 8, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(field, nullptr);
        SetFocus(field);
        hl::Pump();
        const int inner = c.width - 6;  // 3 pixels of margin at each side
        const int full = pel::ctl::TextWidthW(c.name.data(), c.name.size());
        // If the long name fit, the scroll checks below would prove nothing.
        if (c.width < 100) {
            ASSERT_GT(full, inner) << "the name must not fit the narrow field";
        }
        POINT at{};
        for (size_t n = 1; n <= c.name.size(); ++n) {
            SCOPED_TRACE(n);
            hl::KeyPress(VK_PACKET, c.name[n - 1]);
            hl::Pump();
            ASSERT_TRUE(GetCaretPos(&at));
            // The caret follows the drawn text until it would pass the inner edge, then stays at
            // that edge while the text scrolls. Example: in the 60-pixel field inner is 54; if the
            // first letters measure 40 the caret is at 43, and once they measure more than 54 it
            // stays at 57.
            EXPECT_EQ(at.x, 3 + std::min(pel::ctl::TextWidthW(c.name.data(), n), inner));
        }
        hl::KeyPress(VK_HOME);
        hl::Pump();
        ASSERT_TRUE(GetCaretPos(&at));
        // Home scrolls back, so the caret sits at the left margin.
        EXPECT_EQ(at.x, 3);
        hl::KeyPress(VK_END);
        hl::Pump();
        ASSERT_TRUE(GetCaretPos(&at));
        EXPECT_EQ(at.x, 3 + std::min(full, inner));
        // Destroyed so the next case's field is the only child taking the keys.
        DestroyWindow(field);
    }
}

// Nothing is typed, so every case must still read the seeded "abc". This also shows that Escape
// and the close box go through TestDialogProc as IDCANCEL.
TEST_F(DialogManager, EscapeCloseBoxAndTabEndOrMove) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        INT_PTR expected;
    } cases[] = {
        {"escape", [](HWND) { hl::KeyPress(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](HWND d) { hl::CloseRequest(d); }, IDCANCEL},
        {"tab to OK then space",
         [](HWND d) {
             // The check box is the only tab stop between the field and OK.
             hl::KeyPress(VK_TAB);  // edit -> check box
             hl::KeyPress(VK_TAB);  // -> OK
             hl::KeyPress(VK_SPACE, ' ');
             (void)d;
         },
         IDOK},
        {"shift-tab wraps to Cancel then enter",
         [](HWND) {
             // Shift+Tab from the first stop wraps to the last, Cancel; Enter then presses the
             // focused button, not the default, hence IDCANCEL.
             hl::KeyDown(VK_SHIFT);
             hl::KeyPress(VK_TAB);
             hl::KeyUp(VK_SHIFT);
             hl::KeyPress(VK_RETURN);
         },
         IDCANCEL},
        {"click Cancel", [](HWND d) { hl::Click(GetDlgItem(d, IDCANCEL), 5, 5); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::PushAction(c.act);
        EXPECT_EQ(Run(), c.expected);
        EXPECT_EQ(outcome.text, "abc");
    }
}

TEST_F(DialogManager, ADoubleClickSelectsTheWordAndCtrlASelectsTheWholeText) {
    // "12 345 6": a double click on a word (or just after its end) selects
    // it, so that the typed "9" replaces it; Ctrl+A selects everything.
    struct Case {
        const char* what;
        int character;  // the double click's place: the left edge of this character
        bool ctrlA;
        const char* result;
    } const cases[] = {
        {"on the first number", 0, false, "9 345 6"},
        {"inside the middle one", 4, false, "12 9 6"},
        {"on its last digit", 5, false, "12 9 6"},
        {"on the blank after it", 6, false, "12 9 6"},
        {"the last one", 7, false, "12 345 9"},
        {"Ctrl+A after it", 4, true, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::PushAction([&](HWND d) {
            HWND edit = GetDlgItem(d, 1001);
            SetWindowTextA(edit, "12 345 6");
            const std::string text = "12 345 6";
            // The left margin of 3 plus the width of the characters before the chosen one gives
            // that character's left edge. For 4 that is the width of "12 3", which falls inside
            // "345". The two clicks at one spot make the double click.
            const int x = 3 + pel::ctl::TextWidth(text.data(), size_t(c.character));
            hl::Click(edit, x, 5);
            hl::Click(edit, x, 5);
            hl::Pump();
            if (c.ctrlA) {
                hl::KeyDown(VK_CONTROL);
                hl::KeyPress('A');
                hl::KeyUp(VK_CONTROL);
            }
            hl::Type("9");
            hl::KeyPress(VK_RETURN);
        });
        EXPECT_EQ(Run(), IDOK);
        EXPECT_EQ(outcome.text, c.result);
    }
}

// No script and no answer: the dialog closes unanswered with IDCANCEL. An unknown template id
// gives -1. A pushed answer settles the next run without any script.
TEST_F(DialogManager, UnansweredAndMissingDialogs) {
    EXPECT_EQ(Run(), IDCANCEL);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_FALSE(hl::ModalLog()[0].answered);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4321), owner, TestDialogProc, 0), -1);
    hl::PushAnswer(IDOK);
    EXPECT_EQ(Run(), IDOK);
}

TEST_F(DialogManager, ControlsAnswerTheirMessagesAndDialogUnitsMap) {
    HWND dlg = nullptr;
    // Dialog units map through the base units: horizontally a unit is a quarter of base.cx,
    // vertically an eighth of base.cy, so 4 maps to base.cx, 8 to base.cy and the right edge of 8
    // to twice base.cx.
    RECT mapped{4, 8, 8, 16};
    hl::PushAction([&](HWND d) {
        dlg = d;
        MapDialogRect(d, &mapped);
        HWND edit = GetDlgItem(d, 1001);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello"));
        char buf[4];
        // A 4-byte buffer takes 3 characters and the terminator, and the count returned is 3.
        EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 3);
        EXPECT_STREQ(buf, "hel");
        SetFocus(edit);  // selects all
        // End collapses the whole selection to position 5. The two Shift+Left presses then select
        // 3 to 5, the "lo" that "p!" replaces, which gives "help!".
        hl::KeyPress(VK_END);
        hl::KeyDown(VK_SHIFT);
        hl::KeyPress(VK_LEFT);
        hl::KeyPress(VK_LEFT);
        hl::KeyUp(VK_SHIFT);
        hl::Pump();
        DWORD a = 0, b = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        EXPECT_EQ(a, 3u);
        EXPECT_EQ(b, 5u);
        hl::Type("p!");
        CheckDlgButton(d, 1002, BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageA(d, 1002, BM_GETCHECK, 0, 0), BST_CHECKED);
        // The check box was set by message just before, so this click clears it, and Escape stores
        // BST_UNCHECKED.
        hl::Click(GetDlgItem(d, 1002), 3, 3);  // an auto check box toggles
        hl::KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(outcome.text, "help!");
    EXPECT_EQ(outcome.checked, static_cast<UINT>(BST_UNCHECKED));
    SIZE base = pel::DialogBaseUnits();
    EXPECT_EQ(mapped.left, base.cx);
    EXPECT_EQ(mapped.top, base.cy);
    EXPECT_EQ(mapped.right, 2 * base.cx);
    // EndDialog has destroyed the dialog by the time Run returns.
    EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(Dialogs, StaticTextWrapsAtBlanksToItsWidth) {
    pel::dlg::EnsureControlClasses();  // as the first dialog does
    HWND parent = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 200});
    const int lh = pel::ctl::LineHeight();
    // Two pixels of slack fit "aaaa bbbb" on one row, but not "aaaa bbbb cccc", so each case's row
    // count follows from that width.
    const int fits = pel::ctl::TextWidth("aaaa bbbb", 9) + 2;  // but not "aaaa bbbb cccc"
    struct Case {
        const char* text;
        int width;
        int rows;  // rows holding ink
    } cases[] = {
        {"aaaa bbbb cccc dddd", fits, 2},
        {"aaaa bbbb", fits, 1},
        {"aaaa\nbbbb cccc dddd", fits, 3},  // a line feed starts a row
        {"aaaaaaaaaaaaaaaaaaaaaaaa", fits, 3},  // a word too wide is broken inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HWND st = CreateWindowExA(0, "STATIC", c.text, WS_CHILD | WS_VISIBLE, 0, 0, c.width, 5 * lh, parent, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(st, nullptr);
        hl::Pump();
        pel::Surface image;
        ASSERT_TRUE(pel::ComposeWindowImage(parent, image));
        // The face colour is sampled near the bottom-left of the five-row area, which no case
        // fills with text.
        const u32 face = image.Row(5 * lh - 1)[1];
        int rows = 0;
        // The area is cut into five bands of one line each, and a band counts as a row if any of
        // its pixels differs from the face colour. Example: "aaaa\nbbbb cccc dddd" gives "aaaa",
        // "bbbb cccc" and "dddd", three rows.
        for (int band = 0; band < 5; ++band) {
            bool ink = false;
            for (int y = band * lh; y < (band + 1) * lh; ++y)
                for (int x = 0; x < c.width; ++x)
                    ink = ink || image.Row(y)[x] != face;
            rows += ink;
        }
        EXPECT_EQ(rows, c.rows);
        DestroyWindow(st);
    }
}

// Enabling the owner during WM_INITDIALOG tests that the dialog manager leaves it enabled for the
// rest of the loop. For item 1002 it records the state without changing it, and only IDCANCEL ends
// the dialog.
INT_PTR OwnerFreeingProc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) {
        EnableWindow(GetParent(h), TRUE);
        return TRUE;
    }
    if (m == WM_COMMAND && LOWORD(w) == 1002) {
        outcome.checked = IsDlgButtonChecked(h, 1002);
        return TRUE;
    }
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
        EndDialog(h, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

TEST_F(Dialogs, AnOwnerEnabledWhileTheDialogStartsStaysEnabledAndChecksCanBeManual) {
    ASSERT_TRUE(pel::RegisterDialogResource(9002, "DIALOG 0 0 100 40 \"Free\"\n"
                                                  "CHECKBOX 1002 4 4 80 10 \"Manual\"\n"));
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    bool enabledDuring = false;
    // The Dialogs fixture does not reset outcome.
    outcome = DialogOutcome{};
    hl::PushAction([&](HWND d) {
        enabledDuring = IsWindowEnabled(owner) != FALSE;
        hl::Click(GetDlgItem(d, 1002), 3, 3);
        hl::Pump();
        hl::KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9002), owner, OwnerFreeingProc, 0), IDCANCEL);
    EXPECT_TRUE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // A manual check box tells its dialog and leaves its state to it.
    EXPECT_EQ(outcome.checked, static_cast<UINT>(BST_UNCHECKED));

    // The program's own templates are embedded and found by their ids.
    const pel::dlg::DialogSpec* find = pel::dlg::FindDialogTemplate(153);
    // Template 153 is one of the program's own, registered by nothing in this test.
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->caption, " Find/Replace");
    ASSERT_EQ(find->items.size(), 9u);
    EXPECT_EQ(find->items[3].kind, pel::dlg::ItemKind::ManualCheck);
    EXPECT_EQ(find->items[3].id, 259);
}

// Between them the cases show: Escape ends an OK box with IDOK but does nothing in a Yes/No box,
// which has no Cancel. Y and N answer whatever has the focus, with Shift or Alt held too. A letter
// that names no button is ignored. Without a script a question ends with IDCANCEL and an OK box
// with IDOK.
TEST_F(Dialogs, MessageBoxesAnswerAsTheUserChooses) {
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND)> act;  // null: no script
        int expected;
    } cases[] = {
        {"close box on a question", MB_YESNOCANCEL | MB_TASKMODAL, [](HWND b) { hl::CloseRequest(b); }, IDCANCEL},
        {"enter takes the default Yes", MB_YESNOCANCEL | MB_TASKMODAL, [](HWND) { hl::KeyPress(VK_RETURN); }, IDYES},
        {"click No", MB_YESNOCANCEL, [](HWND b) { hl::Click(GetDlgItem(b, IDNO), 4, 4); }, IDNO},
        {"escape on OK", MB_OK | MB_ICONEXCLAMATION, [](HWND) { hl::KeyPress(VK_ESCAPE); }, IDOK},
        {"escape cancels a question", MB_YESNOCANCEL | MB_TASKMODAL, [](HWND) { hl::KeyPress(VK_ESCAPE); }, IDCANCEL},
        {"escape on OK and Cancel", MB_OKCANCEL, [](HWND) { hl::KeyPress(VK_ESCAPE); }, IDCANCEL},
        {"Y answers Yes", MB_YESNOCANCEL | MB_TASKMODAL, [](HWND) { hl::KeyPress('Y', 'y'); }, IDYES},
        {"N answers No", MB_YESNOCANCEL | MB_TASKMODAL, [](HWND) { hl::KeyPress('N', 'n'); }, IDNO},
        {"capital N answers No", MB_YESNO,
         [](HWND) {
             hl::KeyDown(VK_SHIFT);
             hl::KeyPress('N', 'N');
             hl::KeyUp(VK_SHIFT);
         },
         IDNO},
        {"Alt+Y answers Yes", MB_YESNO,
         [](HWND) {
             hl::KeyDown(VK_MENU);
             hl::KeyPress('Y', 'y');
             hl::KeyUp(VK_MENU);
         },
         IDYES},
        {"N with the focus on Cancel", MB_YESNOCANCEL,
         [](HWND) {
             hl::KeyPress(VK_TAB);
             hl::KeyPress(VK_TAB);
             hl::KeyPress('N', 'n');
         },
         IDNO},
        {"other letters and escape leave a Yes/No box, enter takes Yes", MB_YESNO,
         [](HWND) {
             hl::KeyPress('C', 'c');
             hl::KeyPress(VK_ESCAPE);
             hl::KeyPress(VK_RETURN);
         },
         IDYES},
        {"enter takes the second button when it is the default", MB_YESNOCANCEL | MB_DEFBUTTON2,
         [](HWND) { hl::KeyPress(VK_RETURN); }, IDNO},
        {"Y in a box with OK alone", MB_OK, [](HWND) {
             hl::KeyPress('Y', 'y');
             hl::KeyPress(VK_RETURN);
         },
         IDOK},
        {"unanswered question", MB_YESNOCANCEL, nullptr, IDCANCEL},
        {"unanswered OK", MB_OK, nullptr, IDOK},
    };
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each time so the log holds only this case's box.
        hl::ClearModal();
        if (c.act)
            hl::PushAction(c.act);
        EXPECT_EQ(MessageBoxA(owner, "Save changes?", " Caption", c.type), c.expected);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        const hl::ModalRecord& r = hl::ModalLog()[0];
        EXPECT_EQ(r.text, "Save changes?");
        EXPECT_EQ(r.caption, " Caption");
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.owner, owner);
        // A record counts as answered only when a script ran.
        EXPECT_EQ(r.answered, c.act != nullptr);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// One '&' marks the next character as the access key, and key is its index in the shown text; "&&"
// shows a single '&'. A trailing '&' is shown as it is, and only the first marked character
// counts, as "&a&b" gives key 0. Example: in "&&&x" the "&&" becomes '&' at index 0 and the x at
// index 1 is the key. key is -1 when nothing is marked.
TEST_F(Dialogs, ButtonLabelsMarkTheirAccessKeyWithAnAmpersand) {
    struct Case {
        const char* text;
        const char* shown;
        int key;
    } cases[] = {
        {"&Yes", "Yes", 0}, {"No", "No", -1}, {"Sa&ve", "Save", 2}, {"a&&b", "a&b", -1},
        {"&&&x", "&x", 1},  {"end&", "end&", -1}, {"&a&b", "ab", 0}, {"", "", -1},
    };
    for (const Case& c : cases) {
        const pel::dlg::ButtonLabel label = pel::dlg::ParseButtonLabel(c.text);
        EXPECT_EQ(label.shown, c.shown) << c.text;
        EXPECT_EQ(label.key, c.key) << c.text;
    }
}

// The keyboard goes back to the window that had it when a box or dialog
// closes, however it closes, and whether the box has an owner or not.
TEST_F(DialogManager, ClosingABoxOrDialogGivesTheKeyboardBackToTheWindowThatHadIt) {
    // field is a child of the owner, so the focus is restored into a window the box disabled;
    // other is a separate top-level window.
    HWND field = Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 40}, owner);
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{600, 100, 900, 400});
    struct Case {
        const char* name;
        HWND focus;  // the window with the keyboard before
        std::function<void()> run;
    } cases[] = {
        {"a box closed with Enter", field,
         [&] {
             hl::PushAction([](HWND) { hl::KeyPress(VK_RETURN); });
             MessageBoxA(owner, "Wrong file", "Pelmaret message", MB_OK);
         }},
        {"a question answered with Esc", field,
         [&] {
             hl::PushAction([](HWND) { hl::KeyPress(VK_ESCAPE); });
             MessageBoxA(owner, "Save changes?", " Caption", MB_YESNOCANCEL | MB_TASKMODAL);
         }},
        {"a box without owner", field,
         [&] {
             hl::PushAction([](HWND b) { hl::Click(GetDlgItem(b, IDOK), 4, 4); });
             MessageBoxA(nullptr, "Error writing to the file", "Pelmaret message", MB_OK);
         }},
        {"a dialog closed with Esc", field,
         [&] {
             hl::PushAction([](HWND) { hl::KeyPress(VK_ESCAPE); });
             Run();
         }},
        {"a box over another window of the program", other,
         [&] {
             hl::PushAction([](HWND) { hl::KeyPress(VK_RETURN); });
             MessageBoxA(owner, "Wrong file", "Pelmaret message", MB_OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A child cannot be foreground itself, so its top-level parent is brought forward first.
        SetForegroundWindow(GetParent(c.focus) ? GetParent(c.focus) : c.focus);
        SetFocus(c.focus);
        ASSERT_EQ(GetFocus(), c.focus);
        c.run();
        EXPECT_EQ(GetFocus(), c.focus);
        // The keys that follow reach it.
        log.clear();
        hl::KeyPress('A', 'a');
        hl::Pump();
        EXPECT_EQ(Count(WM_CHAR, c.focus), 1u);
    }
}

// A box is wide enough for its whole caption on a window manager's title
// bar (the caption in a larger, bolder face, an icon and three buttons
// beside it) and stands centred over its owner.
TEST_F(Dialogs, ABoxIsWideEnoughForItsCaptionAndCentredOverItsOwner) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{200, 150, 1000, 750});
    const std::string captions[] = {"T", " Kestrovale Pelmaret Zadezezuda Editor.",
                                    "A caption of a box that is very much longer than its message"};
    const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    for (const std::string& caption : captions) {
        SCOPED_TRACE(caption);
        RECT client{}, window{};
        POINT origin{0, 0};
        hl::PushAction([&](HWND b) {
            GetClientRect(b, &client);
            GetWindowRect(b, &window);
            ClientToScreen(b, &origin);
            hl::KeyPress(VK_RETURN);
        });
        EXPECT_EQ(MessageBoxA(owner, "Wrong file", caption.c_str(), MB_OK), IDOK);
        // Example: a caption 100 pixels wide with 20-pixel captions needs 150 + 80 = 230 pixels.
        const int needed = pel::ctl::TextWidth(caption.data(), caption.size()) * 3 / 2 + 4 * captionHeight;
        EXPECT_GE(client.right, needed);
        // The client area's centre is the owner's centre (within rounding).
        EXPECT_NEAR(2 * origin.x + client.right, 200 + 1000, 1);
        EXPECT_NEAR(2 * origin.y + client.bottom, 150 + 750, 1);
        EXPECT_LE(window.right - window.left, 1920);
    }
}

TEST_F(Dialogs, LongMessagesAreWrappedAndTheBoxStaysOnTheDesktop) {
    // A blank at index 7 and every 9th after it, so the first word has 7 letters and the rest 8,
    // and the box has to wrap.
    std::string text(3000, 'w');
    for (size_t i = 7; i < text.size(); i += 9)
        text[i] = ' ';
    RECT box{};
    hl::PushAction([&](HWND b) {
        GetWindowRect(b, &box);
        hl::KeyPress(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "T", MB_OK), IDOK);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 1920);
    // The box wraps the long text rather than widening past 600 pixels.
    EXPECT_LE(box.right - box.left, 600);
}

// A line too wide breaks at the last blank that fits, or inside a word
// too wide for the box; a blank at the start of the run is no place to
// break, so no line is empty. Every line fits in the box, and the lines
// put back together (with the blanks broken at) are the text.
TEST_F(Dialogs, AMessageLineTooWideBreaksAtABlankThatFitsOrInsideAWordTooWide) {
    const std::string word(14, 'w'), tooWide(200, 'w');
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += (i ? " " : "") + word;
    const struct {
        const char* name;
        std::string text;
        const char* joiner;  // what a break took out
    } cases[] = {
        {"words", words, " "},
        {"a word too wide", tooWide, ""},
        {"a blank and a word too wide", " " + tooWide, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        int boxWidth = 0;
        hl::PushAction([&](HWND box) {
            HWND text = GetWindow(box, GW_CHILD);
            char buffer[4096] = {};
            GetWindowTextA(text, buffer, sizeof buffer);
            shown = buffer;
            RECT r{};
            GetClientRect(box, &r);
            boxWidth = r.right;
            hl::KeyPress(VK_RETURN);
        });
        EXPECT_EQ(MessageBoxA(nullptr, c.text.c_str(), "T", MB_OK), IDOK);
        ASSERT_GT(boxWidth, 0);
        std::vector<std::string> lines;
        // Looping while from is at most the size keeps a final empty line when the text ends in
        // '\n', so the empty-line check below would catch it.
        for (size_t from = 0; from <= shown.size();) {
            const size_t end = std::min(shown.find('\n', from), shown.size());
            lines.push_back(shown.substr(from, end - from));
            from = end + 1;
        }
        EXPECT_GT(lines.size(), 1u) << "not wrapped";
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].empty()) << "line " << i << " is empty";
            EXPECT_LE(pel::ctl::TextWidth(lines[i].data(), lines[i].size()), boxWidth) << "line " << i;
            // Lines joined with what a break removed must give the text back: one blank for the
            // words, nothing inside a word. With a leading blank, the blank stays at the start of
            // the first line.
            joined += (i ? c.joiner : "") + lines[i];
        }
        EXPECT_EQ(joined, c.text);
    }
}

// The box shown now, its message drawn: the image of its client area.
pel::Surface BoxImage(HWND box) {
    // Pumped so the box has painted before its image is composed.
    hl::Pump();
    pel::Surface image;
    EXPECT_TRUE(pel::ComposeWindowImage(box, image));
    return image;
}

// The names, in any script, of the files the file dialogs' messages name:
// the message tells each in its own letters (the UTF-8 of what it shows) and
// draws it as the same letters drawn as Unicode.
TEST_F(Dialogs, TheFileDialogsMessagesShowAndTellANameInItsOwnLetters) {
    const struct {
        const char* utf8;
        std::u16string utf16;
    } names[] = {
        {"Grüße", u"Grüße"},
        {"Привет Grüße", u"Привет Grüße"},
        {"Ελληνικά 日本語", u"Ελληνικά 日本語"},
        {"Noten 𝄞", u"Noten \U0001D11E"},
    };
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TempDir dir;
    for (const auto& name : names) {
        SCOPED_TRACE(name.utf8);
        const std::string path = dir.File(name.utf8);
        // Each name is checked twice: Open of a missing file, which shows the not-found message
        // that Enter dismisses, and Save As over an existing file, whose replace question N
        // answers with No.
        for (const bool save : {false, true}) {
            SCOPED_TRACE(save ? "Save As over the file" : "Open of a missing file");
            if (save)
                ASSERT_TRUE(WriteWholeFile(path, "x"));
            else
                std::remove(path.c_str());
            hl::ClearModal();
            hl::ClearFileDialogs();
            hl::PushFileDialogAnswer(path);  // then none: the dialog is cancelled
            pel::Surface image;
            hl::PushAction([&](HWND box) {
                image = BoxImage(box);
                hl::KeyPress(save ? 'N' : VK_RETURN, save ? 'n' : 0);
            });
            char file[512] = {};
            OPENFILENAMEA r{};
            r.lStructSize = sizeof r;
            r.hwndOwner = owner;
            r.lpstrFile = file;
            r.nMaxFile = sizeof file;
            r.lpstrInitialDir = dir.Path().c_str();
            r.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
            // After the box is dismissed the script has no path left to give, so the dialog is
            // cancelled and the call returns FALSE.
            EXPECT_FALSE(save ? GetSaveFileNameA(&r) : GetOpenFileNameA(&r));
            ASSERT_EQ(hl::ModalLog().size(), 1u);
            EXPECT_EQ(hl::ModalLog()[0].text,
                      std::string(name.utf8) + (save ? " already exists.\nDo you want to replace it?"
                                                     : "\nFile not found.\nCheck the file name and try again."));
            EXPECT_EQ(hl::ModalLog()[0].caption, save ? "Save As" : "Open");
            ASSERT_GT(image.width, 0);
            // The name is drawn from its UTF-16 letters, using the box's pixel at (1, 1), and the
            // box's image has to contain that picture.
            EXPECT_TRUE(PictureHolds(image, DialogTextAsUnicode(name.utf16, image.Row(1)[1])))
                << "the box does not show the name as its letters";
        }
    }
}

// A box's text as Unicode and as the code page's text are one box: the
// code page's letters read as before, drawn and told (in UTF-8) as the same
// letters; a line too wide is wrapped between whole characters, never
// inside the pair of units of a character beyond the basic plane.
TEST_F(Dialogs, AMessageBoxShowsUnicodeAndTheCodePagesTextAsTheirLetters) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    pel::Surface fromAnsi, fromUnicode;
    hl::PushAction([&](HWND box) { fromAnsi = BoxImage(box); });
    // The hex escapes are split from the letters after them so that no escape takes those letters
    // in; the bytes are the code page's form of the Unicode text below.
    MessageBoxA(owner, "Gr\xFC\xDF" "e \x80 5", "Pelmaret", MB_OK);
    hl::PushAction([&](HWND box) { fromUnicode = BoxImage(box); });
    MessageBoxW(owner, u"Grüße € 5", u"Pelmaret", MB_OK);
    ASSERT_EQ(hl::ModalLog().size(), 2u);
    EXPECT_EQ(hl::ModalLog()[0].text, "Grüße € 5");
    EXPECT_EQ(hl::ModalLog()[1].text, "Grüße € 5");
    EXPECT_EQ(hl::ModalLog()[1].caption, "Pelmaret");
    ASSERT_GT(fromAnsi.width, 0);
    EXPECT_TRUE(PictureHolds(fromAnsi, DialogTextAsUnicode(u"Grüße € 5", fromAnsi.Row(1)[1])));
    // The ANSI and the Unicode box have to give identical pixels, not just the same logged text.
    EXPECT_EQ(fromAnsi.pixels, fromUnicode.pixels);

    // Characters beyond the basic plane, too many for one line.
    const std::u16string clef = u"\U0001D11E";
    std::u16string many;
    // Each clef is two UTF-16 units and four UTF-8 bytes; 120 of them are too many for one line.
    for (int i = 0; i < 120; ++i)
        many += clef;
    std::string shown;
    hl::PushAction([&](HWND box) {
        HWND text = GetWindow(box, GW_CHILD);
        char buffer[4096] = {};
        GetWindowTextA(text, buffer, sizeof buffer);
        shown = buffer;
    });
    MessageBoxW(owner, many.c_str(), u"Clefs", MB_OK);
    std::string clefUtf8 = "𝄞", expected;
    for (int i = 0; i < 120; ++i)
        expected += clefUtf8;
    EXPECT_EQ(hl::ModalLog().back().text, expected);
    ASSERT_NE(shown.find('\n'), std::string::npos) << "not wrapped";
    size_t lines = 0;
    for (size_t from = 0; from <= shown.size(); ++lines) {
        const size_t end = std::min(shown.find('\n', from), shown.size());
        const std::string line = shown.substr(from, end - from);
        // A line length that is a whole number of clefs, with each 4-byte group a full clef, shows
        // that no break fell inside a surrogate pair.
        EXPECT_EQ(line.size() % clefUtf8.size(), 0u) << "line " << lines;
        for (size_t i = 0; i + clefUtf8.size() <= line.size(); i += clefUtf8.size())
            EXPECT_EQ(line.substr(i, clefUtf8.size()), clefUtf8) << "line " << lines << " at " << i;
        from = end + 1;
    }
    EXPECT_GT(lines, 1u);
}

}  // namespace
