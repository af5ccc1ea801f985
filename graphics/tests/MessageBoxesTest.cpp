/*
 * Checks the message box helpers against the headless platform's modal log. Each case clears the
 * log, shows one box, and reads back the single record it left to compare caption, text and button
 * type. The question cases first queue an action that answers the box while it is shown.
 */
#include "graphics/MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/ProcessObjects.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

class MessageBoxes : public ::testing::Test {
protected:
    // Clears the modal log so boxes from earlier tests do not count toward Only.
    void SetUp() override { hl::ClearModal(); }
    // Expects exactly one box since the last clear and returns its record.
    const hl::ModalRecord& Only() {
        EXPECT_EQ(hl::ModalLog().size(), 1u);
        return hl::ModalLog().back();
    }
};

TEST_F(MessageBoxes, HelpersFixCaptionOwnerAndButtons) {
    HWND owner = reinterpret_cast<HWND>(0);  // no window: the helpers' "none"
    const std::string longText(1000, 'q');
    struct Case {
        const char* name;
        std::function<void()> show;
        std::string caption;
        std::string text;
    } cases[] = {
        {"ShowMessage", [] { ShowMessage("m1"); }, programTitle, "m1"},
        {"ShowMessageOwned", [owner] { ShowMessageOwned(owner, "m2"); }, programTitle, "m2"},
        {"ShowMessageCaption", [] { ShowMessageCaption("TimerServer", "Not Enough Cells"); }, "TimerServer",
         "Not Enough Cells"},
        {"ShowMessageOwnedCaption", [owner] { ShowMessageOwnedCaption(owner, "cap", "m4"); }, "cap", "m4"},
        {"ShowMessageWithCode", [] { ShowMessageWithCode("x", 0x1F); }, programTitle, "x1f"},
        {"ShowCodeCaption", [] { ShowCodeCaption(255, "t"); }, "err_ff", "t"},
        {"long text with code", [&longText] { ShowMessageWithCode(longText.c_str(), 0xABCDEF01); }, programTitle,
         longText + "abcdef01"},
    };
    // Codes are appended, to the text or to an "err_" caption, as lowercase hex with no prefix:
    // 0x1F gives "x1f" and 255 gives "err_ff". Text of 1000 characters keeps every one of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        c.show();
        const hl::ModalRecord& r = Only();
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.type, static_cast<UINT>(MB_OK));
    }
}

TEST_F(MessageBoxes, QuestionsAnswerWhatTheUserChose) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        i32 answer;
    } cases[] = {
        {"close box", [](HWND b) { hl::CloseRequest(b); }, IDCANCEL},
        {"yes", [](HWND b) { hl::Click(GetDlgItem(b, IDYES), 3, 3); }, IDYES},
        {"no", [](HWND b) { hl::Click(GetDlgItem(b, IDNO), 3, 3); }, IDNO},
        {"escape", [](HWND) { hl::KeyPress(VK_ESCAPE); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        // The queued action receives the box's window and acts on it while the question waits for
        // an answer.
        hl::PushAction(c.act);
        QuestionYesNoCancel q("Save changes?");
        // Closing the box and pressing Escape both answer IDCANCEL.
        EXPECT_EQ(q.Answer(), c.answer);
        const hl::ModalRecord& r = Only();
        EXPECT_EQ(r.type, static_cast<UINT>(0x2003));
        EXPECT_EQ(r.caption, programTitle);
        EXPECT_EQ(r.text, "Save changes?");
    }
}

}  // namespace
