// The paragraph and table properties dialogs run by the controller over the
// headless main window: what a person clicks in them, what the document and
// its history hold afterwards, and the preview's layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "app/DialogParagrPropert.h"
#include "app/DialogTablePropert.h"
#include "app/ParagraphPreview.h"
#include "app/PreviewSampleTexts.h"
#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQK_WordW.h"
#include "document/StyleColours.h"
#include "document/StyleParagr.h"
#include "editing/ChangeParagrAgents.h"
#include "editing/CommandChangeParagr.h"
#include "editing/FormattingEnds.h"
#include "platform/headless/ColorDialogScript.h"
#include "platform/headless/Headless.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;
// Transport states of the controller, compared with TransportState() in the playback test.
constexpr i32 kIdle = IViewModelHost::kIdle;
constexpr i32 kPlaying = IViewModelHost::kPlaying;

// Joins the word's characters into a std::string by narrowing each one to char, so test names such
// as "word0x3" can be compared with the document's words.
std::string WordOf(BlQK* e) {
    auto* w = static_cast<BlQK_WordW*>(e);
    std::string s;
    for (u32 i = 0; i < w->GetLength(); ++i)
        s += char(w->Text()[i]);
    return s;
}

// The centres of a spin control's two buttons (the field is 40 wide, the
// buttons 16 x 16 one above the other at its right).
POINT Up(POINT spin) { return POINT{spin.x + 48, spin.y + 8}; }
// Up's centre is 40 + 8 right of the field's left edge and 8 down; Down's is 16 further down, so
// kLeftSpin {60, 152} gives Up at {108, 160} and Down at {108, 176}.
POINT Down(POINT spin) { return POINT{spin.x + 48, spin.y + 24}; }

// Places of the paragraph dialog's controls, from its layout.
constexpr POINT kLeftSpin{60, 152}, kTopSpin{270, 52};
// Four alignment buttons, 40 apart on one row; the first is the alignment every test paragraph
// starts with, so clicking it changes no value but still records an align agent of 0.
constexpr POINT kAlignCentres[] = {{85, 22}, {125, 22}, {165, 22}, {205, 22}};
constexpr POINT kParagraphOk{453, 284}, kParagraphCancel{542, 284};

// Places of the table dialog's controls.
constexpr POINT kColumnsSpin{89, 37};
// The colour button opens the colour question; the border toggle flips the border on and off.
constexpr POINT kBorderToggle{244, 36}, kColourButton{244, 99};
constexpr POINT kTableAlign[] = {{339, 64}, {381, 64}, {423, 64}};
// Vertical alignment buttons in the order top, middle, bottom, the same order the toggle test's
// Step.vertical uses.
constexpr POINT kVertical[] = {{228, 306}, {250 + 20, 306}, {312, 306}};
constexpr POINT kTableOk{324, 349}, kTableCancel{410, 349};

// Moves the pointer to the spot before clicking there, then pumps so the click is fully handled
// before the next click or key.
void ClickAt(HWND h, POINT p) {
    hl::MouseMove(h, p.x, p.y);
    hl::Click(h, p.x, p.y);
    hl::Pump();
}

// Keys into the dialog: digits, '\b' Backspace, '\t' Tab, '\x02'
// Shift+Tab, '\x01' Ctrl+A.
void TypeKeys(const std::string& keys) {
    // Each entry becomes one key press followed by a pump, so the dialog sees the keys one at a
    // time and in order.
    for (char ch : keys) {
        // Ctrl or Shift is held only for the one key press and is released after its pump, so the
        // keys after it arrive without the modifier.
        if (ch == '\x01' || ch == '\x02') {
            const int modifier = ch == '\x01' ? VK_CONTROL : VK_SHIFT;
            hl::SetKeyState(modifier, true);
            hl::KeyPress(ch == '\x01' ? 'A' : VK_TAB, 0);
            hl::Pump();
            hl::SetKeyState(modifier, false);
        } else if (ch == '\t') {
            // Tab is sent with its character as well as its key code.
            hl::KeyPress(VK_TAB, '\t');
        } else {
            // Backspace is sent with character 0; digits are sent with their own code as both key
            // and character, which works because the Windows key codes for '0' to '9' equal their
            // ASCII codes.
            hl::KeyPress(ch == '\b' ? VK_BACK : ch, ch == '\b' ? 0 : char32_t(ch));
        }
        hl::Pump();
    }
}

// Snapshots of the dialogs for a person to look at, when asked for.
void Snapshot(HWND h, const char* name) {
    // Writes nothing unless the variable is set; the file is <dir>/<name>.png.
    if (const char* dir = std::getenv("PELMARET_DIALOG_SNAPSHOTS"))
        hl::WriteWindowPng(h, (std::string(dir) + "/" + name + ".png").c_str());
}

// Adds word lookup, caret placement and paragraph and table queries over the document that the
// controller fixture shows.
class PropertiesDialogsTest : public ControllerTest {
protected:
    // Walks the document's elements from the first and returns the first word whose text matches;
    // when none matches it records a test failure and returns null.
    BlQK* Word(const std::string& text) {
        for (BlQK* e = Doc().file.first; e; e = e->next)
            if (e->GetTypeCode() == BlQKType::kWord && WordOf(e) == text)
                return e;
        ADD_FAILURE() << "no word " << text;
        return nullptr;
    }
    // Puts the caret one past the word's own position.
    void CaretTo(const std::string& word) { Model().caret.PlaceAtOrdinal(Word(word)->position + 1); }
    // The paragraph style of the word's paragraph: left and right margins.
    std::pair<u16, u16> Margins(const std::string& word) {
        CaretTo(word);
        const StyleParagr* s = Model().caret.position.CurrentParagraphStyle();
        // 9999 for both margins when the caret has no paragraph style, so the comparison fails
        // with a value no test expects.
        return s ? std::make_pair(s->MarginLeft(), s->MarginRight()) : std::make_pair(u16(9999), u16(9999));
    }
    // The caret's table, or null.
    BlQKTagTable* CaretTable() { return FormattingEnds::TableAt(Model().caret); }
};

// ---- the paragraph dialog

struct AgentSeen {
    // The kind of agent as AgentsOf names it ("left", "right", "top", "first", "spacing",
    // "align"), together with the value it carries.
    std::string kind;
    u32 value;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of these and print both sides when
    // they differ.
    bool operator==(const AgentSeen&) const = default;
};

// Lists the agents inside a paragraph-change command so a test can compare exactly which values
// the dialog applied.
std::vector<AgentSeen> AgentsOf(ICommand* command) {
    std::vector<AgentSeen> out;
    auto* paragraph = dynamic_cast<CommandChangeParagrBase*>(command);
    auto* coll = paragraph ? dynamic_cast<ChangeParagrAgentColl*>(paragraph->Agent()) : nullptr;
    // A single "not a collection" entry, rather than an empty list, makes the comparison fail
    // visibly when the command is not a paragraph change with a collection agent.
    if (!coll)
        return {{"not a collection", 0}};
    // Keeps the collection's own order; the "every field but one" case expects first, left, top,
    // spacing, align even though the left spin was clicked first, so the order does not follow the
    // clicks.
    for (auto* node = coll->agents.first; node; node = node->next) {
        ChangeParagrAgent* a = node->item;
        if (auto* x = dynamic_cast<ChangeParagrAgent_LeftMarg*>(a))
            out.push_back({"left", x->value});
        else if (auto* x = dynamic_cast<ChangeParagrAgent_RightMarg*>(a))
            out.push_back({"right", x->value});
        else if (auto* x = dynamic_cast<ChangeParagrAgent_TopMarg*>(a))
            out.push_back({"top", x->value});
        else if (auto* x = dynamic_cast<ChangeParagrAgent_FLineIndent*>(a))
            out.push_back({"first", x->value});
        else if (auto* x = dynamic_cast<ChangeParagrAgent_LineSpacing*>(a))
            out.push_back({"spacing", x->value});
        else if (auto* x = dynamic_cast<ChangeParagrAgent_Align4*>(a))
            out.push_back({"align", x->value});
        else
            out.push_back({"unknown", 0});
    }
    return out;
}

// Drives the paragraph dialog through clicks and keys, then checks the quit code, the one undo
// step (or none) and both selected paragraphs' margins, and that undo brings the fingerprint back.
TEST_F(PropertiesDialogsTest, TheParagraphDialogAppliesExactlyTheTouchedValuesAsOneStep) {
    // Paragraphs 0 and 1 are selected, each with a right margin of its own;
    // every paragraph starts with margins 0 and left alignment.
    enum Close { kOk, kCancel, kCloseBox, kNothing, kEnter, kEscape };
    // One case: the clicks, the keys typed after each click, how the dialog is closed, and what
    // should result.
    struct Case {
        const char* what;
        std::vector<POINT> clicks;
        Close close;
        int quitCode;
        std::vector<AgentSeen> agents;  // empty: no command
        u16 left;                       // of both selected paragraphs after
        // Typed after each click (TypeKeys), in order.
        std::vector<std::string> typed = {};
    };
    // A click in a number field (left of its buttons) gives it the keys.
    const POINT leftField{kLeftSpin.x + 20, kLeftSpin.y + 8}, topField{kTopSpin.x + 20, kTopSpin.y + 8};
    // Worked examples: "345" keeps only 34; "67\b" leaves 6; one Up and then typing 9 in the field
    // appends, giving 19; five Tabs return to the first field, so the cycle holds five fields;
    // "23", Ctrl+A and Backspace give 0.
    const Case cases[] = {
        {"OK without a change", {}, kOk, 20, {}, 0},
        {"12 typed into the left margin", {leftField}, kOk, 21, {{"left", 12}}, 12, {"12"}},
        {"a third digit is not taken", {leftField}, kOk, 21, {{"left", 34}}, 34, {"345"}},
        {"Backspace takes the last digit", {leftField}, kOk, 21, {{"left", 6}}, 6, {"67\b"}},
        {"the keys follow the click to another field",
         {leftField, topField},
         kOk,
         21,
         {{"left", 4}, {"top", 7}},
         4,
         {"4", "7"}},
        {"spun, then typed", {Up(kLeftSpin), leftField}, kOk, 21, {{"left", 19}}, 19, {"", "9"}},
        // The first field has the keys from the opening, its value selected.
        {"digits without a click replace the first field's value", {}, kOk, 21, {{"first", 5}}, 0, {"5"}},
        {"Tab selects the next field's value", {Up(kLeftSpin), Up(kLeftSpin)}, kOk, 21, {{"left", 7}}, 7,
         {"", "\t7"}},
        {"Shift+Tab goes round backwards", {Up(POINT{60, 212}), Up(POINT{60, 212})}, kOk, 21, {{"spacing", 3}}, 0,
         {"", "\x02" "3"}},
        {"Tab goes round to the first field", {}, kOk, 21, {{"first", 9}}, 0, {"\t\t\t\t\t9"}},
        {"Ctrl+A selects the value a click gave the keys", {Up(kLeftSpin), Up(kLeftSpin), leftField}, kOk, 21,
         {{"left", 6}}, 6, {"", "", "\x01" "6"}},
        {"a double click selects the number", {Up(kLeftSpin), Up(kLeftSpin), leftField, leftField}, kOk, 21,
         {{"left", 4}}, 4, {"", "", "", "4"}},
        {"Backspace on the selected value sets it to 0", {leftField}, kOk, 21, {{"left", 0}}, 0, {"23\x01\b"}},
        {"a click ends the selection: typing appends", {Up(kLeftSpin), leftField}, kOk, 21, {{"left", 15}}, 15,
         {"\t", "5"}},
        {"typed and cancelled", {leftField}, kEscape, 20, {}, 0, {"8"}},
        {"left margin up three times", {Up(kLeftSpin), Up(kLeftSpin), Up(kLeftSpin)}, kOk, 21, {{"left", 3}}, 3},
        {"the alignment that is on", {kAlignCentres[0]}, kOk, 21, {{"align", 0}}, 0},
        {"top margin up and down again", {Up(kTopSpin), Down(kTopSpin)}, kOk, 21, {{"top", 0}}, 0},
        {"down at 0 is no change", {Down(kLeftSpin)}, kOk, 20, {}, 0},
        {"every field but one, then centred",
         {Up(kLeftSpin), Up(kTopSpin), Up(POINT{60, 87}), Up(POINT{60, 212}), kAlignCentres[1]},
         kOk,
         21,
         {{"first", 1}, {"left", 1}, {"top", 1}, {"spacing", 1}, {"align", 1}},
         1},
        {"Cancel", {Up(kLeftSpin)}, kCancel, 20, {}, 0},
        {"the close box", {Up(kLeftSpin)}, kCloseBox, 16, {}, 0},
        {"nothing more comes", {Up(kLeftSpin)}, kNothing, 16, {}, 0},
        {"Enter is OK", {Up(kLeftSpin)}, kEnter, 21, {{"left", 1}}, 1},
        {"Esc is Cancel", {Up(kLeftSpin)}, kEscape, 20, {}, 0},
    };
    // Each case builds a fresh controller and main window, so undo history, focus and selection
    // never carry over from the case before.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        controller.reset();
        main.reset();
        Show();
        ControllerA& c = Build();
        c.ResetDeviceStates();
        CaretTo("word0x3");
        // The two paragraphs get different right margins (7 and 19), so the checks below can show
        // that the dialog leaves each one's right margin alone.
        Model().ApplyParagraphChange(new ChangeParagrAgent_RightMarg(7));
        CaretTo("word1x3");
        Model().ApplyParagraphChange(new ChangeParagrAgent_RightMarg(19));
        // Clearing the undo stack after the setup means DoneCount counts only the command the
        // dialog runs.
        c.GetUndoStack()->Clear();
        // A range from a word in paragraph 0 to a word in paragraph 1, so the dialog acts on two
        // paragraphs.
        Model().ReselectRange(Word("word0x5")->position, Word("word1x5")->position);
        // The fingerprint taken before the dialog must come back after a cancel, or after undoing
        // the dialog's command.
        const u32 fingerprint = Doc().file.GetFingerprint();
        hl::ClearModal();
        // Set inside the modal action, which runs while the dialog is open, so it records whether
        // the main window was disabled at that time.
        bool ownerDisabled = false;
        // The queued action runs once the modal dialog is up, with the dialog's handle, and
        // everything a person does in the dialog happens inside it.
        hl::PushAction([&](HWND modal) {
            ownerDisabled = !IsWindowEnabled(Window());
            hl::Pump();
            // Types the i-th entry of typed, or nothing when the case has fewer entries than
            // clicks.
            auto type = [&](size_t i) {
                TypeKeys(i < k.typed.size() ? k.typed[i] : std::string());
            };
            // With no clicks, the first typed entry goes straight to the field that has the keys
            // when the dialog opens.
            if (k.clicks.empty())
                type(0);
            for (size_t i = 0; i < k.clicks.size(); ++i) {
                ClickAt(modal, k.clicks[i]);
                type(i);
            }
            // How the dialog ends; kNothing returns from the action without closing it, and the
            // test expects result 16 for that, the same as the close box.
            switch (k.close) {
            case kOk:
                ClickAt(modal, kParagraphOk);
                break;
            case kCancel:
                ClickAt(modal, kParagraphCancel);
                break;
            case kCloseBox:
                hl::CloseRequest(modal);
                break;
            case kNothing:
                break;
            case kEnter:
                hl::KeyPress(VK_RETURN, '\r');
                break;
            case kEscape:
                hl::KeyPress(VK_ESCAPE, 27);
                break;
            }
        });
        // Focus is placed on the main window before opening, so the end of the case can check that
        // it returns there.
        SetFocus(Window());
        ASSERT_EQ(GetFocus(), Window());
        // The dialog is opened through the staged menu command path; the caption check below
        // confirms which dialog opens.
        c.StageMenuCommand(6);
        c.RunPendingMenuCommand();

        // Exactly one modal must have run, or the indexing below would be meaningless.
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].caption, "Paragraph properties");
        EXPECT_TRUE(hl::ModalLog()[0].dialog);
        EXPECT_EQ(hl::ModalLog()[0].result, k.quitCode);
        // The main window is disabled while the dialog runs and enabled again afterwards.
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(Window()));
        // Several touched values still make one command, so one undo step; cases that apply
        // nothing leave the stack empty.
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), k.agents.empty() ? 0u : 1u);
        if (k.agents.empty())
            EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        else
            EXPECT_EQ(AgentsOf(c.GetUndoStack()->NextToUndo()), k.agents);
        // Each selected paragraph keeps its own right margin; the next one
        // is not touched.
        EXPECT_EQ(Margins("word0x3"), std::make_pair(k.left, u16(7)));
        // The left margin the dialog sets goes to both selected paragraphs, while each keeps its
        // own right margin.
        EXPECT_EQ(Margins("word1x3"), std::make_pair(k.left, u16(19)));
        // The paragraph after the selection keeps margins 0 and 0.
        EXPECT_EQ(Margins("word2x3"), std::make_pair(u16(0), u16(0)));
        if (!k.agents.empty()) {
            // One undo must restore the fingerprint taken before the dialog, so the single command
            // holds every change.
            c.Undo();
            EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        }
        EXPECT_EQ(GetFocus(), Window()) << "the keys go to the main window again";
        // No requirement may have been reported along the way.
        EXPECT_TRUE(requirements.None());
    }
}

// Starts playback, opens a dialog, and checks that playback goes on during the dialog and ends
// only if a command was applied.
TEST_F(PropertiesDialogsTest, PlaybackGoesOnWhileADialogIsOpenAndStopsOnlyWhenAChangeIsApplied) {
    struct Case {
        const char* what;
        bool table;
        std::vector<POINT> clicks;
        i32 after;
        u32 commands;
    } const cases[] = {
        {"paragraph: left margin, OK", false, {Up(kLeftSpin), kParagraphOk}, kIdle, 1},
        {"paragraph: OK without a change", false, {kParagraphOk}, kPlaying, 0},
        {"paragraph: Cancel", false, {Up(kLeftSpin), kParagraphCancel}, kPlaying, 0},
        {"table: OK inserts", true, {kTableOk}, kIdle, 1},
        {"table: Cancel", true, {kTableCancel}, kPlaying, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        controller.reset();
        main.reset();
        Show();
        ControllerA& c = Build();
        c.ResetDeviceStates();
        CaretToFirstSound();
        // Playback starts from the first sound before the dialog opens.
        c.PlayOrStop();
        ASSERT_EQ(c.TransportState(), kPlaying);
        hl::ClearModal();
        i32 during = -1;
        // The transport state is read inside the modal action, that is, while the dialog is open.
        hl::PushAction([&](HWND modal) {
            hl::Pump();
            during = c.TransportState();
            for (POINT p : k.clicks)
                ClickAt(modal, p);
        });
        // Insert Table on the main text, which opens the table dialog in insert mode; otherwise
        // the paragraph dialog.
        if (k.table)
            c.TableInsert();
        else
            c.ParagraphProperties();
        EXPECT_EQ(during, kPlaying);
        // kIdle after a command ran, kPlaying after a cancel or an OK that changed nothing.
        EXPECT_EQ(c.TransportState(), k.after);
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), k.commands);
        // Stops the transport so the next case starts from idle.
        c.StopTransport();
    }
}

// The lines of the preview, worked out from its rules: the previous
// paragraph starts at 87 - top + 15 and shows only below the top edge 87;
// the current one follows 10 below, its lines 10 + spacing apart while
// they stay above 225, lines 1 and 3 ragged by 30 on the free side; the
// next paragraph follows.
TEST(ParagraphPreviewLayout, LinesFollowTheValuesAndStayInsideTheRectangle) {
    using P = PreviewLine;
    // Short names for the three paragraphs of the preview, used in the expected lines.
    const P::Paragraph prev = P::kPrevious, cur = P::kCurrent, next = P::kFollowing;
    struct Case {
        const char* what;
        ParagraphPreviewValues v;
        std::vector<PreviewLine> lines;
    } const cases[] = {
        {"all 0, left aligned",
         {0, 0, 0, 0, 0, 0},
         {{prev, false, 135, 475, 102},
          {prev, true, 115, 475, 112},
          {prev, true, 115, 475, 122},
          {cur, false, 115, 475, 132},
          {cur, true, 115, 445, 142},
          {cur, true, 115, 475, 152},
          {cur, true, 115, 445, 162},
          {next, false, 135, 475, 172},
          {next, true, 115, 475, 182},
          {next, true, 115, 475, 192}}},
        {"top 14: the previous first line at 88",
         {14, 0, 0, 0, 0, 3},
         {{prev, false, 135, 475, 88},
          {prev, true, 115, 475, 98},
          {prev, true, 115, 475, 108},
          {cur, false, 115, 475, 132},
          {cur, true, 115, 475, 142},
          {cur, true, 115, 475, 152},
          {cur, true, 115, 475, 162},
          {next, false, 135, 475, 172},
          {next, true, 115, 475, 182},
          {next, true, 115, 475, 192}}},
        {"top 15: no first line of the previous paragraph",
         {15, 0, 0, 0, 0, 1},
         {{prev, true, 115, 475, 97},
          {prev, true, 115, 475, 107},
          {cur, false, 115, 475, 132},
          {cur, true, 145, 445, 142},
          {cur, true, 115, 475, 152},
          {cur, true, 145, 445, 162},
          {next, false, 135, 475, 172},
          {next, true, 115, 475, 182},
          {next, true, 115, 475, 192}}},
        {"spacing 40 with margins, right aligned: two current lines",
         {0, 8, 20, 10, 40, 2},
         {{prev, false, 135, 475, 102},
          {prev, true, 115, 475, 112},
          {prev, true, 115, 475, 122},
          {cur, false, 143, 465, 132},
          {cur, true, 165, 465, 182},
          {next, false, 135, 475, 192},
          {next, true, 115, 475, 202},
          {next, true, 115, 475, 212}}},
        {"spacing 100: the current paragraph's first line alone",
         {0, 0, 0, 0, 100, 0},
         {{prev, false, 135, 475, 102},
          {prev, true, 115, 475, 112},
          {prev, true, 115, 475, 122},
          {cur, false, 115, 475, 132},
          {next, false, 135, 475, 142},
          {next, true, 115, 475, 152},
          {next, true, 115, 475, 162}}},
    };
    // Each case compares every field of every line the layout returns with the expected list.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<PreviewLine> got = LayOutPreview(k.v);
        // Checking the count first stops the loop from indexing past either vector.
        ASSERT_EQ(got.size(), k.lines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].paragraph, k.lines[i].paragraph);
            EXPECT_EQ(got[i].continuation, k.lines[i].continuation);
            EXPECT_EQ(got[i].x1, k.lines[i].x1);
            EXPECT_EQ(got[i].x2, k.lines[i].x2);
            EXPECT_EQ(got[i].y, k.lines[i].y);
        }
    }
}

// Checks the preview's two sample texts; 365 - 352 = 13, and textB from index 13 on equals all of
// textA, so textB is 13 characters followed by textA.
TEST(PreviewSampleTextsTest, TheTwoTextsHold352And365Characters) {
    const PreviewSampleTexts texts;
    EXPECT_EQ(texts.textA.Length(), 352u);
    EXPECT_EQ(texts.textB.Length(), 365u);
    EXPECT_EQ(std::string(texts.textA.Text()).substr(0, 34), "This is a Pelmaret sample line. Th");
    EXPECT_EQ(std::string(texts.textB.Text()).substr(0, 20), "sample line. This is");
    EXPECT_EQ(std::string(texts.textB.Text()).substr(13), texts.textA.Text());
}

// What the preview shows just below its top edge: with a top margin of 14
// the previous paragraph's first line (at 88, drawn 16/15 as far down on a
// 96 dpi screen as the sample painter scales) is there; with 15 nothing is
// drawn before that paragraph's next line (97, at about 103 on the screen);
// with 20 the first line is gone but the next one (92) is there.
TEST_F(PropertiesDialogsTest, ThePreviewDrawsThePreviousFirstLineOnlyBelowItsTopEdge) {
    // One window and controller serve all three cases, since only the dialog changes between them.
    Show();
    Build();
    struct Case {
        u16 top;
        bool inked;
    } const cases[] = {{14, true}, {15, false}, {20, true}};
    // 14 and 20 draw ink below the top edge and 15 does not, matching the rows given in the
    // comment above the test.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        StyleParagr style;
        // Only the top margin is set, so every other preview value stays at its default.
        style.StyleParagrMarginTopI::Set(k.top);
        int inked = -1;
        hl::ClearModal();
        hl::PushAction([&](HWND modal) {
            hl::Pump();
            auto* d = dynamic_cast<DialogParagrPropert*>(PropertiesDialog::FromHandle(modal));
            ASSERT_NE(d, nullptr);
            // Set to 0 only once the dialog exists, so -1 afterwards would mean the action never
            // reached the count.
            inked = 0;
            // Counts pixels in rows 89 to 102 and columns 125 to 484 that differ from the window
            // colour.
            for (i32 y = 89; y < 103; ++y)
                for (i32 x = 125; x < 485; ++x)
                    inked += GetPixel(d->DC(), x, y) != GetSysColor(COLOR_WINDOW);
            Snapshot(modal, k.top == 14 ? "paragraph_top14" : k.top == 15 ? "paragraph_top15" : "paragraph_top20");
            ClickAt(modal, kParagraphCancel);
        });
        // Constructing the dialog runs it until the queued action clicks Cancel; QuitCode
        // afterwards gives how it ended.
        DialogParagrPropert dialog(Doc().owner, style);
        // 20 is the code the paragraph dialog ends with after Cancel in the first test as well.
        EXPECT_EQ(dialog.QuitCode(), 20);
        EXPECT_EQ(inked > 0, k.inked) << inked << " pixels";
    }
}

// The separating lines of both dialogs, grey (128, 128, 128): a pixel inside
// each, clear of the fields and labels around it.
TEST_F(PropertiesDialogsTest, BothDialogsDrawTheirSeparatingLinesInGrey) {
    Show();
    Build();
    // The exact colour each probed pixel must have.
    const COLORREF grey = RGB(128, 128, 128);
    const std::vector<POINT> paragraphLines = {{300, 50}, {300, 261}};
    // Points on the table dialog's separating lines, the same in insert and change mode.
    const std::vector<POINT> tableLines = {{300, 120}, {159, 60}, {304, 60}, {225, 200}, {300, 284}, {300, 331}};
    // Reads each point from the dialog's device context after a pump, then closes the dialog with
    // Cancel.
    auto probe = [&](HWND modal, const std::vector<POINT>& points, POINT cancel) {
        hl::Pump();
        PropertiesDialog* d = PropertiesDialog::FromHandle(modal);
        ASSERT_NE(d, nullptr);
        for (const POINT& p : points)
            EXPECT_EQ(GetPixel(d->DC(), p.x, p.y), grey) << p.x << ", " << p.y;
        ClickAt(modal, cancel);
    };
    hl::ClearModal();
    hl::PushAction([&](HWND modal) { probe(modal, paragraphLines, kParagraphCancel); });
    StyleParagr style;
    DialogParagrPropert paragraph(Doc().owner, style);
    EXPECT_EQ(paragraph.QuitCode(), 20);
    TableProps props;
    props.columns = 2;
    props.rows = 2;
    // The table dialog is probed in change mode and then in insert mode.
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "change");
        // A fresh copy for each mode, so both modes start from the same 2 x 2 properties.
        TableProps edited(props);
        hl::ClearModal();
        hl::PushAction([&](HWND modal) { probe(modal, tableLines, kTableCancel); });
        DialogTablePropert table(Doc().owner, edited, insert);
        // After Cancel the table dialog reports that it was not accepted.
        EXPECT_FALSE(table.Accepted());
    }
}

// ---- the table dialog

struct TableSeen {
    // Expected table properties after a case; width is compared with the table's cellGap.
    i16 columns, rows;
    u8 flags;
    u16 width;
    COLORREF colour;
    RectMargins outer, cells;
};

// Runs Insert Table or Table Properties with clicks, typed keys and colour answers, then checks
// the caption, quit code, undo steps, the resulting table and the colour question's inputs.
TEST_F(PropertiesDialogsTest, TheTableDialogInsertsAndChangesTablesAsOneStep) {
    enum Start { kOutside, kInCell };
    struct Case {
        const char* what;
        Start start;
        bool insertCommand;  // Insert Table, else Table Properties
        std::vector<POINT> clicks;
        bool chooseRed;      // the colour question is answered with red
        const char* caption;
        int quitCode;
        u32 commands;
        TableSeen table;     // the caret's table afterwards (when a command ran)
        std::string typed = "";  // at the opening, before the clicks (TypeKeys)
    };
    // The margins every inserted or changed table is expected to have when the case does not touch
    // them.
    const RectMargins outer{0, 4, 0, 4}, cells{4, 4, 4, 4};
    // "no columns: one" clicks Down three times from 2 and still expects 1, so the columns field
    // does not go below 1; "a red border..." raises the width from 1 to 2 and the first cell
    // margin from 4 to 5.
    const Case cases[] = {
        {"the defaults", kOutside, true, {kTableOk}, false, "Insert Table", 17, 1,
         {2, 2, 0x03, 1, 0x000000, outer, cells}},
        {"right, middle, no border", kOutside, true, {kTableAlign[2], kVertical[1], kBorderToggle, kTableOk},
         false, "Insert Table", 17, 1, {2, 2, 0x0C, 1, 0x000000, outer, cells}},
        {"right, bottom, no border", kOutside, true, {kTableAlign[2], kVertical[2], kBorderToggle, kTableOk},
         false, "Insert Table", 17, 1, {2, 2, 0x14, 1, 0x000000, outer, cells}},
        {"top again, then left", kOutside, true, {kVertical[0], kTableAlign[0], kTableOk}, false, "Insert Table",
         17, 1, {2, 2, 0x01, 1, 0x000000, outer, cells}},
        {"no columns: one", kOutside, true, {Down(kColumnsSpin), Down(kColumnsSpin), Down(kColumnsSpin), kTableOk},
         false, "Insert Table", 17, 1, {1, 2, 0x03, 1, 0x000000, outer, cells}},
        {"a red border, wider, a cell margin more", kOutside, true,
         {kColourButton, Up(POINT{222, 48}), Up(POINT{244, 195}), kTableOk}, true, "Insert Table", 17, 1,
         {2, 2, 0x03, 2, 0x0000FF, outer, RectMargins{5, 4, 4, 4}}},
        // The columns have the keys from the opening, their value selected.
        {"8 typed at the opening: eight columns", kOutside, true, {kTableOk}, false, "Insert Table", 17, 1,
         {8, 2, 0x03, 1, 0x000000, outer, cells}, "8"},
        {"Tab to the rows, 5 typed", kOutside, true, {kTableOk}, false, "Insert Table", 17, 1,
         {2, 5, 0x03, 1, 0x000000, outer, cells}, "\t5"},
        {"Cancel", kOutside, true, {kTableAlign[2], kTableCancel}, false, "Insert Table", 18, 0, {}},
        {"the close box", kOutside, true, {kTableAlign[2]}, false, "Insert Table", 16, 0, {}},
        {"Insert Table in a cell changes the table", kInCell, true, {kTableOk}, false, "Table Properties", 17, 0,
         {}},
        {"OK in change mode without a change", kInCell, false, {kTableOk}, false, "Table Properties", 17, 0, {}},
        {"a cancelled colour question", kInCell, false, {kColourButton, kTableOk}, false, "Table Properties", 17, 0,
         {}},
        {"a chosen colour", kInCell, false, {kColourButton, kTableOk}, true, "Table Properties", 17, 1,
         {2, 2, 0x03, 1, 0x0000FF, outer, cells}},
        {"change mode: Cancel", kInCell, false, {kTableAlign[0], kTableCancel}, false, "Table Properties", 18, 0,
         {}},
    };
    // As in the paragraph test, each case rebuilds the window and controller.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        controller.reset();
        main.reset();
        TestDocumentContent content;
        // Content with a table, whose first cell holds "cell00", so the caret can start inside a
        // cell.
        content.tableAndPicture = true;
        Show(content);
        ControllerA& c = Build();
        c.ResetDeviceStates();
        // kInCell puts the caret in the table; kOutside puts it in ordinary text.
        CaretTo(k.start == kInCell ? "cell00" : "word2x3");
        const u32 fingerprint = Doc().file.GetFingerprint();
        hl::ClearModal();
        // Empties the colour dialog's log and answers, so a question with no answer queued is one
        // that gets no colour.
        hl::ClearColorDialogs();
        // Red is queued only for the cases that expect a red border.
        if (k.chooseRed)
            hl::PushColorDialogAnswer(0x0000FF);
        bool sizeShown = false, ownerDisabled = false;
        hl::PushAction([&](HWND modal) {
            hl::Pump();
            ownerDisabled = !IsWindowEnabled(Window());
            // The cast fails, ending the action early, if the modal is not the table dialog.
            auto* d = dynamic_cast<DialogTablePropert*>(PropertiesDialog::FromHandle(modal));
            ASSERT_NE(d, nullptr);
            // Columns and Rows must both be shown for sizeShown to be true.
            sizeShown = d->Shown(DialogTablePropert::kColumns) && d->Shown(DialogTablePropert::kRows);
            // Keys go in at the opening, to the columns field, before any click.
            TypeKeys(k.typed);
            if (!k.typed.empty())
                Snapshot(modal, ("table_typed_" + std::to_string(k.typed.size())).c_str());
            for (POINT p : k.clicks)
                ClickAt(modal, p);
            // The close-box cases end through a close request, since their clicks do not close the
            // dialog.
            if (k.quitCode == 16)
                hl::CloseRequest(modal);
        });
        // Insert Table inside a cell still opens the Table Properties dialog, as the caption in
        // those cases shows.
        if (k.insertCommand)
            c.TableInsert();
        else
            c.TableProperties();
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].caption, k.caption);
        EXPECT_EQ(hl::ModalLog()[0].result, k.quitCode);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(Window()));
        // The size fields appear only when the caption is Insert Table.
        EXPECT_EQ(sizeShown, std::string(k.caption) == "Insert Table");
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), k.commands);
        // With no command, the document is byte for byte as before by its fingerprint.
        if (k.commands == 0) {
            EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        } else {
            // The table under the caret after the command; inserted tables are expected to hold
            // the caret.
            const BlQKTagTable* table = CaretTable();
            ASSERT_NE(table, nullptr);
            const TableProps& p = table->props;
            EXPECT_EQ(p.columns, k.table.columns);
            EXPECT_EQ(p.rows, k.table.rows);
            EXPECT_EQ(int(p.flags), int(k.table.flags));
            // The case's width is checked against cellGap.
            EXPECT_EQ(p.cellGap, k.table.width);
            EXPECT_EQ(StyleColourValue(p.GetBorderColor()), k.table.colour);
            EXPECT_TRUE(p.GetOuterMargins().Equals(k.table.outer));
            EXPECT_TRUE(p.GetCellPadding().Equals(k.table.cells));
            // One undo removes the whole insert or change.
            c.Undo();
            EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        }
        // The colour question: over the dialog, from the button's colour,
        // with the shared custom colours, fully open.
        const bool asked = k.clicks.size() > 1 && (k.clicks[0].x == kColourButton.x && k.clicks[0].y == kColourButton.y);
        ASSERT_EQ(hl::ColorDialogLog().size(), asked ? 1u : 0u);
        if (asked) {
            // The question starts from black, the border colour of the untouched tables in these
            // cases.
            EXPECT_EQ(hl::ColorDialogLog()[0].initial, 0x000000u);
            EXPECT_TRUE(hl::ColorDialogLog()[0].fullOpen);
            EXPECT_TRUE(hl::ColorDialogLog()[0].hasCustomColors);
        }
        EXPECT_TRUE(requirements.None());
    }
}

// Table Properties with the caret outside any cell opens no dialog, reports "CsTP0" once, and
// changes neither the document nor the undo stack.
TEST_F(PropertiesDialogsTest, TablePropertiesOutsideACellIsReportedAndDoesNothing) {
    TestDocumentContent content;
    content.tableAndPicture = true;
    Show(content);
    ControllerA& c = Build();
    CaretTo("word0x3");
    const u32 fingerprint = Doc().file.GetFingerprint();
    hl::ClearModal();
    c.TableProperties();
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(requirements.Codes(), std::vector<std::string>{"CsTP0"});
    EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
}

// The dialogs' controls, as a person sees them change: the vertical
// alignment that is on stays on when kicked, another one takes over; the
// border toggle flips; Columns and Rows are there only to insert.
TEST_F(PropertiesDialogsTest, TheTableDialogsTogglesShowOneVerticalAlignmentAndTheBorderFlag) {
    // A fresh window serves both runs of the dialog below.
    Show();
    Build();
    TableProps props;
    props.columns = 3;
    props.rows = 4;
    // Flag bits that the action's checks expect to appear as alignment 2, vertical middle and the
    // border on.
    props.flags = 0x01 | (2 << 1) | (1 << 3);
    props.SetOuterMargins(RectMargins{1, 2, 3, 4});
    props.SetCellPadding(RectMargins{5, 6, 7, 8});
    props.cellGap = 9;
    props.SetBorderColor(0x00FF00);
    // After each click: which vertical alignment is on, and the border button's state.
    struct Step {
        POINT click;
        std::vector<bool> vertical;  // top, middle, bottom on
        u8 borderOn;
    } const steps[] = {
        {{0, 0}, {false, true, false}, 1},
        {kVertical[1], {false, true, false}, 1},
        {kVertical[2], {false, false, true}, 1},
        {kVertical[2], {false, false, true}, 1},
        {kBorderToggle, {false, false, true}, 0},
        {kVertical[0], {true, false, false}, 0},
        {kBorderToggle, {true, false, false}, 1},
    };
    // The same steps run in change mode and in insert mode.
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "change");
        TableProps edited(props);
        hl::ClearModal();
        hl::PushAction([&](HWND modal) {
            hl::Pump();
            auto* d = dynamic_cast<DialogTablePropert*>(PropertiesDialog::FromHandle(modal));
            ASSERT_NE(d, nullptr);
            // Expected field values in field order: columns 3, rows 4, width 9, the four outer
            // margins 1 to 4, then the four cell paddings 5 to 8.
            const u32 values[] = {3, 4, 9, 1, 2, 3, 4, 5, 6, 7, 8};
            for (int f = 0; f < DialogTablePropert::kFieldCount; ++f)
                EXPECT_EQ(d->Spin(DialogTablePropert::Field(f)).field.Value(), values[f]) << f;
            EXPECT_EQ(d->ColourButton().colour, 0x00FF00u);
            // Matches the alignment value held in the flags above.
            EXPECT_EQ(d->alignment.GetSelected(), 2);
            EXPECT_EQ(d->Shown(DialogTablePropert::kColumns), insert);
            if (!insert)
                Snapshot(modal, "table_properties");
            for (const Step& s : steps) {
                // The first step, with x of 0, checks the opening state without clicking.
                if (s.click.x)
                    ClickAt(modal, s.click);
                EXPECT_EQ(d->vertical.Top().IsOn(), s.vertical[0]);
                EXPECT_EQ(d->vertical.Middle().IsOn(), s.vertical[1]);
                EXPECT_EQ(d->vertical.Bottom().IsOn(), s.vertical[2]);
                // The bottom button's own on-state must agree with the group's Bottom().
                EXPECT_EQ(d->VerticalButton(2).on, s.vertical[2] ? 1 : 0);
                EXPECT_EQ(d->BorderButton().on, s.borderOn);
            }
            if (insert)
                Snapshot(modal, "insert_table");
            ClickAt(modal, kTableOk);
        });
        // Running the dialog edits the copy; OK then marks it accepted.
        DialogTablePropert dialog(Doc().owner, edited, insert);
        EXPECT_TRUE(dialog.Accepted());
        // The flags written back after the steps and OK; columns, rows, margins and colour come
        // back unchanged.
        EXPECT_EQ(int(edited.flags), 0x01 | (2 << 1) | (0 << 3));
        EXPECT_EQ(edited.columns, 3);
        EXPECT_EQ(edited.rows, 4);
        EXPECT_TRUE(edited.GetOuterMargins().Equals(RectMargins{1, 2, 3, 4}));
        EXPECT_EQ(StyleColourValue(edited.GetBorderColor()), 0x00FF00u);
    }
}

// A clipped repaint of a spin field, as the frames repaint a part of the
// window, gives the field's full-paint pixels inside the clip and touches
// nothing outside it, in both dialogs' own look.
void CheckClippedFieldRepaints(GrCont& gc, ControlEditNumber& field) {
    // A fixed value gives the field known content, which is then captured as the full-paint
    // reference.
    field.SetValue(47);
    const Rectl r(field.left, field.top, field.right, field.bottom);
    // Reference pixels, stored row by row from the field's top-left corner, so (y - top) * width +
    // (x - left) finds a pixel again.
    std::vector<COLORREF> full;
    for (i32 y = r.top; y < r.bottom; ++y)
        for (i32 x = r.left; x < r.right; ++x)
            full.push_back(GetPixel(gc.DC(), x, y));
    // The field's midpoint, used to split it into the clips below.
    const i32 midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    // Left half, right half, one middle row, a rectangle reaching past the field's right and
    // bottom, and one around its top-left corner that lies mostly outside the field.
    const Rectl clips[] = {
        Rectl(r.left, r.top, midX, r.bottom), Rectl(midX, r.top, r.right, r.bottom),
        Rectl(r.left, midY, r.right, midY + 1), Rectl(midX - 3, midY - 3, midX + 20, midY + 40),
        Rectl(r.left - 5, r.top - 5, r.left + 3, r.top + 3),
    };
    // A colour the field does not paint, so any pixel the repaint touches outside its clip shows
    // as changed.
    SolidBrush stale{0x123456};
    for (const Rectl& clip : clips) {
        SCOPED_TRACE(::testing::Message() << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
        // Before each clip, covers the field and a 10-pixel border around it with the stale
        // colour.
        gc.FillRect(Rectl(r.left - 10, r.top - 10, r.right + 10, r.bottom + 10), stale);
        // Repaints only the clipped part; inside both the field and the clip the pixels must equal
        // the reference, and everywhere else in the covered area the stale colour must remain.
        field.PaintRect(clip);
        int differing = 0, outside = 0;
        for (i32 y = r.top - 10; y < r.bottom + 10; ++y)
            for (i32 x = r.left - 10; x < r.right + 10; ++x) {
                const bool inField = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                const COLORREF c = GetPixel(gc.DC(), x, y);
                if (inField && inClip)
                    differing += c != full[size_t((y - r.top) * r.Width() + (x - r.left))];
                else
                    outside += c != 0x123456;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(outside, 0);
    }
    DeleteObject(stale.brush);
}

// Every spin field of both dialogs stops at its value's largest number, and
// repaints a part of itself as it paints the whole.
TEST_F(PropertiesDialogsTest, EverySpinStopsAtTheLargestValueOfWhatItEditsAndRepaintsInParts) {
    // Opens each dialog once, checks every spin field's largest value and one field's clipped
    // repaint, then cancels.
    Show();
    Build();
    hl::PushAction([](HWND modal) {
        auto* d = dynamic_cast<DialogParagrPropert*>(PropertiesDialog::FromHandle(modal));
        ASSERT_NE(d, nullptr);
        // Every paragraph field allows up to 65535.
        for (int f = 0; f < DialogParagrPropert::kFieldCount; ++f)
            EXPECT_EQ(d->Spin(DialogParagrPropert::Field(f)).field.Largest(), 65535u) << f;
        CheckClippedFieldRepaints(*d, d->Spin(DialogParagrPropert::kLeft).field);
        ClickAt(modal, kParagraphCancel);
    });
    // A default style is enough here, since only the fields' limits and painting are checked.
    StyleParagr style;
    { DialogParagrPropert paragraph(Doc().owner, style); }
    // Queued after the paragraph dialog has closed, so it runs for the table dialog opened next.
    hl::PushAction([](HWND modal) {
        auto* d = dynamic_cast<DialogTablePropert*>(PropertiesDialog::FromHandle(modal));
        ASSERT_NE(d, nullptr);
        // Fields 0 and 1, columns and rows, stop at 32767, the largest i16; the rest stop at
        // 65535.
        for (int f = 0; f < DialogTablePropert::kFieldCount; ++f)
            EXPECT_EQ(d->Spin(DialogTablePropert::Field(f)).field.Largest(), f <= 1 ? 32767u : 65535u) << f;
        CheckClippedFieldRepaints(*d, d->Spin(DialogTablePropert::kWidth).field);
        ClickAt(modal, kTableCancel);
    });
    // Default properties in insert mode, so the columns and rows fields exist.
    TableProps props;
    { DialogTablePropert table(Doc().owner, props, true); }
}

}  // namespace
