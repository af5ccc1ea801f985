// The view model's helpers over runs of screen lines, and the check that
// the lines follow each other.
#include "DeletionFixture.h"
#include "view/CaretA.h"
#include "view/FindState.h"
#include "view/IScrLine.h"
#include "widgets/IActivated.h"

namespace {

class LineRunTest : public DeletionFixture {
public:
    // Five one-line paragraphs in the test face: each line 16 px high.
    void FiveLines() {
        build.Frame();
        for (const char* text : {"aa", "bb", "cc", "dd", "ee"})
            build.Paragraph(), build.Text(text), build.ParagraphEnd();
        Show();
    }
    IScrLine* Line(int n) const {
        IScrLine* l = context->model.lines.first;
        while (n-- > 0 && l)
            l = l->next;
        return l;
    }
    // The lines in list order by the index they had at the start, walked
    // both ways.
    std::string Order(IScrLine* const (&original)[5]) const {
        std::string forward, backward;
        auto index = [&](const IScrLine* l) {
            for (int i = 0; i < 5; ++i)
                if (original[i] == l)
                    return char('0' + i);
            return '?';
        };
        for (const IScrLine* l = context->model.lines.first; l; l = l->next)
            forward += index(l);
        for (const IScrLine* l = context->model.lines.last; l; l = l->prev)
            backward.insert(backward.begin(), index(l));
        EXPECT_EQ(forward, backward);
        return forward;
    }
};

TEST_F(LineRunTest, RunsMoveAsAWholeAndTheCheckFindsTheSeams) {
    FiveLines();
    IScrLine* const lines[5] = {Line(0), Line(1), Line(2), Line(3), Line(4)};
    Scroll& m = Model();
    EXPECT_EQ(m.SumLineHeights(lines[1], lines[3]), 3 * 16);
    EXPECT_EQ(m.SumLineHeights(lines[3], lines[1]), 2 * 16);  // to the end: lines 3 and 4
    EXPECT_TRUE(m.CheckLineList());
    EXPECT_TRUE(requirements.None());

    struct Step {
        const char* what;
        std::function<void(Scroll&)> run;
        const char* order;
        bool follows;
    };
    const std::vector<Step> steps = {
        {"unlink 1..2", [&](Scroll& s) { s.UnlinkLineRun(lines[1], lines[2]); }, "034", false},
        {"link it before 4", [&](Scroll& s) { s.LinkLineRunBefore(lines[4], lines[1], lines[2]); }, "03124", false},
        {"move it after 0", [&](Scroll& s) { s.MoveLineRunAfter(lines[0], lines[1], lines[2]); }, "01234", true},
        {"move 0 to the end", [&](Scroll& s) { s.MoveLineRunBefore(nullptr, lines[0], lines[0]); }, "12340", false},
        {"move 0 to the start", [&](Scroll& s) { s.MoveLineRunAfter(nullptr, lines[0], lines[0]); }, "01234", true},
        {"move 3..4 to the start", [&](Scroll& s) { s.MoveLineRunAfter(nullptr, lines[3], lines[4]); }, "34012", false},
        {"move 3..4 back to the end", [&](Scroll& s) { s.MoveLineRunBefore(nullptr, lines[3], lines[4]); }, "01234",
         true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run(m);
        EXPECT_EQ(Order(lines), s.order);
        EXPECT_EQ(m.CheckLineList(), s.follows);
        EXPECT_EQ(requirements.Count("ScSL"), s.follows ? 0u : 1u);
        requirements.Clear();
    }
    // A run taken out keeps its inner links and loses its outer ones.
    m.UnlinkLineRun(lines[1], lines[3]);
    EXPECT_EQ(lines[1]->prev, nullptr);
    EXPECT_EQ(lines[1]->next, lines[2]);
    EXPECT_EQ(lines[3]->next, nullptr);
    m.LinkLineRunAfter(lines[0], lines[1], lines[3]);
    EXPECT_TRUE(m.CheckLineList());
}

TEST_F(LineRunTest, AnEmptyLineListIsReported) {
    build.OneParagraphDocument("ab");
    Show();
    // A second view model, never laid out; the globals it takes over are
    // put back.
    CaretA* caret = globalCaret;
    IActivated* activity = globalCaretActivity;
    FindState* find = globalFindState;
    {
        Scroll empty(&doc, BlQKType::kFrameEnd, world.gc.get(), nullptr);
        EXPECT_FALSE(empty.CheckLineList());
        EXPECT_EQ(requirements.Count("ScSL"), 1u);
    }
    globalCaret = caret;
    globalCaretActivity = activity;
    globalFindState = find;
    requirements.Clear();
    EXPECT_TRUE(Model().CheckLineList());
    EXPECT_TRUE(requirements.None());
}

}  // namespace
