// The mouse in the document: presses by transport state, the table border,
// double clicks, and a narrower pane during playback.
#include <string>
#include <vector>

#include "TableFixture.h"
#include "document/BlQK_LP48.h"
#include "document/BlQKSpace.h"
#include "platform/headless/Headless.h"
#include "win/user.h"
#include "widgets/Mouse.h"

namespace {

// A controller's transport as the model sees it: every call is logged with
// the caret's ordinal at that moment. Ending a recording inserts a sound
// block at the document's end and lays everything out again, as taking the
// recording into the document does.
class TransportHost : public FakeHost {
public:
    void StartPlayback() override {
        log.push_back("start@" + std::to_string(model->caret.Ordinal()));
        state = kPlaying;
    }
    void StopPlayback() override {
        log.push_back("stopPlayback");
        state = kIdle;
    }
    void StopRecording() override {
        log.push_back("stopRecording");
        state = kIdle;
        i16 samples[240] = {};
        doc->InsertBefore(new BlQK_LP48(samples, 240, doc), doc->last->prev);
        doc->first->UpdateChainPositions();
        model->RelayoutAll();
    }
    void MoveTableVertBorder(i32 dx) override { log.push_back("border " + std::to_string(dx)); }
    Scroll* model = nullptr;
    DataQK* doc = nullptr;
    std::vector<std::string> log;
};

class ScrollMouseTest : public TableTest {
public:
    // "one two" then three sound blocks; a 2 x 1 table of 60-px columns
    // (gap 2); "after".
    void Lay() {
        Paragraph();
        Text("one two");
        Sound(3);
        ParagraphEnd();
        AddTable(TableLook(), {60, 60}, {{{"a"}, {"b"}}});
        After();
        Show();
        transport.model = model.get();
        transport.doc = doc.get();
        model->SetHost(&transport);
        model->mainMouse = &mouse;
        model->ActivateCaret();
        model->ShowCaret();
    }
    static void Shift(bool down) { pel::headless::SetKeyState(VK_SHIFT, down); }
    // A fresh document; the old view leaves the list first.
    void Restart() {
        model->RemoveView(view.get());
        NewDocument();
    }
    TransportHost transport;
    Mouse mouse{nullptr, nullptr};
};

TEST_F(ScrollMouseTest, APressByTransportStateAndPlace) {
    // Ordinals: frame tag 0, paragraph tag 1, "one" 2-4, space 5, "two"
    // 6-8, blocks 9, 10, 11. A letter is 4 + code % 8 px wide: 'o' 11,
    // 'n' 10, 'e' 9, so x 11 stands before 'n' (3), x 21 before 'e' (4)
    // and x 30 after "one" (5).
    constexpr u32 kInTable = ~0u;
    struct Case {
        const char* name;
        i32 state;
        int before;  // first: 1 a click at x 11; 2 that and Shift+press at x 21,
                     // selecting [3, 4); 3 Shift+press at x 30 instead: [3, 5)
        bool shift;
        i32 x, y;  // 0 for y: inside the table's first cell row
        i32 moveX;  // a move along the line before the release; 0: none
        u32 caret;  // ordinal after the press; 0: unchanged; kInTable
        bool hidden;  // the caret after the press
        std::vector<std::string> log;
        bool borderDrag;
        u32 selBegin, selEnd;  // the selection after the release; 0, 0: none
        u32 caretAfter;  // ordinal after the release
    } cases[] = {
        {"a click after the first letter", IViewModelHost::kIdle, 0, false, 11, 5, 0, 3, false, {}, false, 0, 0, 3},
        {"a click left of the text, normalised", IViewModelHost::kIdle, 0, false, 0, 5, 0, 2, false, {}, false, 0, 0, 2},
        {"on the table's inner vertical border", IViewModelHost::kIdle, 0, false, 62, 0, 0, 0, true, {}, true, 0, 0, 0},
        {"while playing", IViewModelHost::kPlaying, 0, false, 11, 5, 0, 3, false, {"stopPlayback", "start@3"}, false, 0, 0, 3},
        {"while recording", IViewModelHost::kRecording, 0, false, 11, 5, 0, 3, false, {"stopRecording", "start@3"}, false, 0, 0, 3},
        {"a press and a move along the line", IViewModelHost::kIdle, 0, false, 11, 5, 30, 3, false, {}, false, 3, 5, 5},
        {"Shift+press after a click extends", IViewModelHost::kIdle, 1, true, 30, 5, 0, 5, false, {}, false, 3, 5, 5},
        {"Shift+press extends a selection further", IViewModelHost::kIdle, 2, true, 30, 5, 0, 5, false, {}, false, 3, 5, 5},
        {"a press inside the selection, released unmoved", IViewModelHost::kIdle, 3, false, 21, 5, 0, 5, true, {}, false, 0, 0, 4},
        {"on the table border with a selection", IViewModelHost::kIdle, 3, false, 62, 0, 0, kInTable, false, {}, false, 0, 0, kInTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Lay();
        model->caret.PlaceAtOrdinal(7);
        if (c.before) {
            model->MouseDown(11, 5);
            model->MouseUp(11, 5);
        }
        if (c.before >= 2) {
            const i32 to = c.before == 2 ? 21 : 30;
            Shift(true);
            model->MouseDown(to, 5);
            model->MouseUp(to, 5);
            Shift(false);
            ASSERT_TRUE(model->SelectionExists());
        }
        transport.state = c.state;
        const int shows = transport.styleShows;
        const i32 y = c.y ? c.y : TableOrigin().y + 6;
        Shift(c.shift);
        model->MouseDown(c.x, y);
        if (c.caret == kInTable) {
            EXPECT_TRUE(model->caret.position.InTable());
        } else {
            EXPECT_EQ(model->caret.Ordinal(), c.caret ? c.caret : 7u);
        }
        EXPECT_EQ(transport.log, c.log);
        EXPECT_EQ(mouse.receptor == &model->borderDrag, c.borderDrag);
        // The style display follows every press but one starting a drag.
        if (c.borderDrag) {
            EXPECT_EQ(transport.styleShows, shows);
        } else {
            EXPECT_GT(transport.styleShows, shows);
        }
        EXPECT_EQ(model->caret.Hidden(), c.hidden);
        if (c.state == IViewModelHost::kIdle) {
            EXPECT_EQ(model->buttonDown, 1);
        }
        if (c.moveX)
            model->MouseMove(c.moveX, y);
        const i32 upX = c.moveX ? c.moveX : c.x;
        model->MouseUp(upX, y);
        Shift(false);
        EXPECT_EQ(mouse.receptor, nullptr);
        EXPECT_EQ(model->buttonDown, 0);
        EXPECT_EQ(model->SelectionExists(), c.selEnd != 0);
        u32 begin = 0, end = 0;
        model->selection.selection.RangeOrdinals(begin, end);
        if (c.selEnd) {
            EXPECT_EQ(begin, c.selBegin);
            EXPECT_EQ(end, c.selEnd);
            // The caret waits hidden at the selection's moving end.
            EXPECT_TRUE(model->caret.Hidden());
        } else {
            // No selection: collapsed where the caret stands.
            EXPECT_EQ(begin, end);
            EXPECT_EQ(model->caret.Hidden(), c.borderDrag);
        }
        if (c.caretAfter == kInTable) {
            EXPECT_TRUE(model->caret.position.InTable());
        } else {
            EXPECT_EQ(model->caret.Ordinal(), c.caretAfter ? c.caretAfter : 7u);
        }
        transport.log.clear();
        transport.state = IViewModelHost::kIdle;
    }
}

// A press on the table's inner border (document x 62) starts a drag whose
// messages come in the window's coordinates, here the document's shifted by
// 20: the distance runs from the press to the release, whatever the moves
// between them.
TEST_F(ScrollMouseTest, ABorderDragCountsFromThePress) {
    struct Case {
        const char* name;
        std::vector<i32> moves;  // window x of each move after the press
        i32 release;
        const char* reported;
    } cases[] = {
        {"released where pressed", {}, 82, "border 0"},
        {"the first move already 4 to the right", {86, 90, 97}, 97, "border 15"},
        {"leftwards past the window's edge", {80, 40}, -8, "border -90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Lay();
        const i32 y = TableOrigin().y + 6;
        model->MouseDown(62, y, 62 + 20);
        ASSERT_EQ(mouse.receptor, &model->borderDrag);
        for (i32 x : c.moves)
            mouse.receptor->HandleMouse(WinMsg::AtPoint(WM_MOUSEMOVE, x, y, MK_LBUTTON));
        mouse.receptor->HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, c.release, y));
        EXPECT_EQ(transport.log, std::vector<std::string>{c.reported});
        EXPECT_EQ(mouse.receptor, nullptr);
        transport.log.clear();
    }
}

TEST_F(ScrollMouseTest, ADoubleClickPlaysASoundBlockOrPicksTheWord) {
    struct Case {
        const char* name;
        u32 caret;
        bool plays;
        u32 from, to;  // 0, 0: no word
    } cases[] = {
        {"on a sound block", 10, true, 0, 0},
        {"inside a word", 7, false, 6, 9},
        {"at a word's start", 2, false, 2, 5},
        {"on a space", 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Lay();
        model->caret.PlaceAtOrdinal(c.caret);
        ASSERT_EQ(model->caret.Ordinal(), c.caret);
        model->OnDoubleClick();
        EXPECT_EQ(model->doubleClick, 1);
        EXPECT_EQ(transport.log.size(), c.plays ? 1u : 0u);
        u32 from = 0, to = 0;
        EXPECT_EQ(model->WordToSelectAtCaret(&from, &to), c.to != 0);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        // Exactly the word is selected, and the release keeps it.
        for (const char* when : {"after the double click", "after the release"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(model->SelectionExists(), c.to != 0);
            u32 begin = 0, end = 0;
            model->selection.selection.RangeOrdinals(begin, end);
            if (c.to) {
                EXPECT_EQ(begin, c.from);
                EXPECT_EQ(end, c.to);
            } else {
                EXPECT_EQ(begin, end);
            }
            if (model->doubleClick)
                model->MouseUp(0, 5);
        }
        EXPECT_EQ(model->doubleClick, 0);
        transport.log.clear();
        transport.state = IViewModelHost::kIdle;
    }
    // While playing or recording a double click only stops.
    transport.state = IViewModelHost::kPlaying;
    model->OnDoubleClick();
    transport.state = IViewModelHost::kRecording;
    model->OnDoubleClick();
    EXPECT_EQ(transport.log, (std::vector<std::string>{"stopPlayback", "stopRecording"}));
}

TEST_F(ScrollMouseTest, AfterAStylePostTheFollowingWordIsPicked) {
    Paragraph();
    Text("one");
    Append(new BlQKTagSpace);
    StylePost(Face(12, 1));
    Text("two");
    ParagraphEnd();
    End();
    model->AddView(view.get());
    model->RelayoutAll();
    // Frame 0, paragraph 1, "one" 2-4, space 5, style post 6, "two" 7-9.
    Scroll_Iter& caret = model->caret;
    caret.SetToOrdinal(6);
    ASSERT_EQ(caret.Element(), At(4));
    u32 from = 0, to = 0;
    ASSERT_TRUE(model->WordToSelectAtCaret(&from, &to));
    EXPECT_EQ(from, 7u);
    EXPECT_EQ(to, 10u);
}

TEST_F(ScrollMouseTest, ANarrowerPaneRewrapsAndStopsPlaybackOnce) {
    Lay();
    transport.state = IViewModelHost::kPlaying;
    const int stops = transport.stops;
    const int lines = LineCount();
    view->pane.right = view->pane.left + 40;
    view->WidthChanged();
    EXPECT_EQ(transport.stops - stops, 1);
    EXPECT_EQ(model->WrapWidth(), 40);
    EXPECT_GT(LineCount(), lines);
}

TEST_F(ScrollMouseTest, MovesSetTheCursorOverTextAndBorders) {
    Lay();
    model->MouseMove(11, 5);
    model->MouseMove(11, 5);  // the same point again: nothing
    EXPECT_EQ(model->lastMousePoint.x, 11);
    model->MouseMove(62, TableOrigin().y + 6);
    EXPECT_EQ(model->lastMousePoint.x, 62);
    // While playing the point is kept but the hit position left alone.
    transport.state = IViewModelHost::kPlaying;
    const u32 hit = model->hitPosition.Ordinal();
    model->MouseMove(0, 5);
    EXPECT_EQ(model->hitPosition.Ordinal(), hit);
}

}  // namespace
