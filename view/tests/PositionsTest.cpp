// Positions inside lines and across the document, ordinals, and the repair
// of line extents after the document split or joined a word.
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "document/ChainPositions.h"
#include "document/DataQK.h"
#include "document/BlQK_WordW.h"
#include "view/LineCursor.h"
#include "view/LineHelpers.h"
#include "view/LineSums.h"
#include "view/Scroll.h"
#include "view/Scroll_Iter.h"

namespace {

class PositionsTest : public ViewTest {
public:
    std::string Hs(int n) const { return std::string(size_t(n), 'h'); }
    // Every line as element index and offset of its start and end.
    std::string Places() const {
        std::string s;
        for (IScrLine* l = model->lines.first; l; l = l->next) {
            s += "[" + Index(l->startElement) + "." + std::to_string(l->startOffset) + " " + Index(l->endElement) +
                 "." + std::to_string(l->endOffset) + "]";
        }
        return s;
    }
    std::string Index(BlQK* e) const {
        int i = 0;
        for (BlQK* p = doc->first; p; p = p->next, ++i)
            if (p == e)
                return std::to_string(i);
        return "?";
    }
    // Three paragraphs; the second holds a word broken over two lines.
    // Elements: 0 F, 1 P, 2 hh, 3 _, 4 hhhh, 5 |, 6 P, 7 h*30, 8 |,
    // 9 P, 10 abcdef, 11 s, 12 s, 13 |, 14 E.
    void Build() {
        Paragraph();
        Text("hh hhhh");
        ParagraphEnd();
        Paragraph();
        Text(Hs(30));
        ParagraphEnd();
        Paragraph();
        Text("abcdef");
        StylePost(face);
        StylePost(face);
        ParagraphEnd();
        LayOut(60);
    }
};

TEST_F(PositionsTest, OrdinalsPlaceIteratorsOnLines) {
    Build();
    RequirementRecorder codes;
    // Lines: [1 .. 5] [6 .. (7,15)] [(7,15) .. (7,30)] [8] [9 .. 13]
    ASSERT_EQ(Places(), "[1.0 5.1][6.0 7.15][7.15 7.30][8.0 8.1][9.0 13.1]");
    EXPECT_EQ(At(1)->position, 1u);
    Scroll_Iter it(model.get());
    it.SetToDocumentStart(model.get());
    EXPECT_EQ(it.Ordinal(), 1u);

    struct Case {
        const char* name;
        u32 ordinal;
        int line;
        u32 expected;
        bool atLineStart;
        bool atLineEnd;
    } cases[] = {
        {"0: the first line's start", 0, 0, 1, true, false},
        {"the first paragraph tag", 1, 0, 1, true, false},
        {"a line's end lands at the next line's start", Line(0)->EndOrdinal(), 1, Line(1)->StartOrdinal(), true,
         false},
        {"a broken word's boundary starts the later line", Line(1)->EndOrdinal(), 2, Line(1)->EndOrdinal(), true,
         false},
        {"inside the broken word", Line(1)->StartOrdinal() + 5, 1, Line(1)->StartOrdinal() + 5, false, false},
        {"the last line's end", Line(4)->EndOrdinal(), 4, Line(4)->EndOrdinal(), false, true},
        {"beyond the document: the last line's end", 100000, 4, Line(4)->EndOrdinal(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the end and from the start: the walk direction does not matter.
        for (u32 from : {0u, 100000u}) {
            it.SetToOrdinal(from);
            it.SetToOrdinal(c.ordinal);
            EXPECT_EQ(it.Line(), Line(c.line));
            EXPECT_EQ(it.Ordinal(), c.expected);
            EXPECT_EQ(it.LineIter()->AtLineStart(), c.atLineStart);
            EXPECT_EQ(it.LineIter()->AtLineEnd(), c.atLineEnd);
        }
    }
    // The broken word ends one line and starts the next at the same (word, 15).
    EXPECT_EQ(Line(1)->endElement, Line(2)->startElement);
    EXPECT_EQ(Line(1)->endOffset, 15u);
    EXPECT_EQ(Line(2)->startOffset, 15u);
    EXPECT_TRUE(codes.None());
}

TEST_F(PositionsTest, UnitStepsCrossLinesWithoutRestingAtLineEnds) {
    Build();
    RequirementRecorder codes;
    Scroll_Iter it(model.get());
    it.SetToDocumentStart(model.get());
    u32 previous = it.Ordinal();
    int steps = 0;
    while (it.StepForward()) {
        ++steps;
        EXPECT_GT(it.Ordinal(), previous);
        previous = it.Ordinal();
        if (it.Line() != model->lines.last) {
            EXPECT_FALSE(it.LineIter()->AtLineEnd()) << "ordinal " << it.Ordinal();
        }
    }
    // Resting at the last line's end; one more step stays.
    EXPECT_EQ(it.Line(), model->lines.last);
    EXPECT_TRUE(it.LineIter()->AtLineEnd());
    EXPECT_EQ(it.Ordinal(), Line(4)->EndOrdinal());
    EXPECT_FALSE(it.StepForward());
    EXPECT_EQ(it.Ordinal(), Line(4)->EndOrdinal());
    // Every unit from the first paragraph tag to the end, one step each (a
    // line end shares its ordinal with the next line's start); the step onto
    // the last line's end answers false.
    EXPECT_EQ(u32(steps), Line(4)->EndOrdinal() - 1 - 1);

    // Back from a line start: one unit before the previous line's end.
    struct Back {
        int line;
        u32 expected;
        int expectedLine;
    } backs[] = {
        {2, Line(1)->EndOrdinal() - 1, 1},  // inside the broken word
        {1, Line(0)->EndOrdinal() - 1, 0},  // before the paragraph end
        {3, Line(2)->EndOrdinal() - 1, 2},
    };
    for (const Back& b : backs) {
        it.SetToOrdinal(Line(b.line)->StartOrdinal());
        ASSERT_EQ(it.Line(), Line(b.line));
        ASSERT_TRUE(it.StepBack());
        EXPECT_EQ(it.Line(), Line(b.expectedLine));
        EXPECT_EQ(it.Ordinal(), b.expected);
    }
    it.SetToOrdinal(0);
    EXPECT_FALSE(it.StepBack());
    EXPECT_EQ(it.Ordinal(), 1u);
    EXPECT_TRUE(codes.None());
}

TEST_F(PositionsTest, PointsPlacesAndParagraphEnds) {
    Build();
    RequirementRecorder codes;
    Scroll_Iter it(model.get());
    it.SetToDocumentStart(model.get());
    it.SetToOrdinal(Line(4)->StartOrdinal());
    const POINT origin = it.LineOrigin();
    // "abcdef": a 5, b 6, c 7 px: the third character spans [11, 18).
    for (i32 dx : {11, 12, 17}) {
        it.SetToPoint(origin.x + dx, origin.y + 3);
        EXPECT_EQ(it.Element(), At(10)) << dx;
        EXPECT_EQ(it.Offset(), 2u) << dx;
        EXPECT_EQ(it.Point().x, origin.x + 11);
    }
    it.SetToPoint(origin.x + 18, origin.y + 3);
    EXPECT_EQ(it.Offset(), 3u);
    // Beyond the content: the line end; left of the line: its start; below
    // the last line: the last line.
    it.SetToPoint(1000, origin.y + 3);
    EXPECT_TRUE(it.LineIter()->AtLineEnd());
    it.SetToPoint(-5, 100000);
    EXPECT_EQ(it.Line(), Line(4));
    EXPECT_TRUE(it.LineIter()->AtLineStart());
    it.SetToPoint(3, -50);
    EXPECT_EQ(it.Line(), Line(0));

    // The caret at a paragraph's end stands before trailing style posts.
    it.SetToOrdinal(Line(4)->StartOrdinal());
    it.ToLineEnd();
    EXPECT_EQ(it.Element(), At(11));
    EXPECT_EQ(it.Offset(), 0u);
    EXPECT_EQ(it.Point().x, origin.x + 5 + 6 + 7 + 8 + 9 + 10);
    EXPECT_TRUE(codes.None());
}

TEST_F(PositionsTest, AnEmptyParagraphsEndStopsAfterItsTag) {
    Paragraph();
    StylePost(face);
    ParagraphEnd();
    LayOut(100);
    Scroll_Iter it(model.get());
    it.SetToDocumentStart(model.get());
    it.ToLineEnd();
    EXPECT_EQ(it.Ordinal(), 2u);  // right after the paragraph tag
    EXPECT_EQ(it.Element(), At(2));
    it.ToDocumentStart();
    EXPECT_EQ(it.Element(), At(3));  // the paragraph end: the first content
}

// Far ahead, an ordinal is reached over whole groups of lines at once; the
// line and its origin are those that a walk line by line from the first
// line finds: from the start and from inside the document, with the groups
// counted, right after an edit changed some of them and once they are
// counted again.
TEST_F(PositionsTest, SeatingFarAheadOverGroupsOfLinesMatchesAWalkLineByLine) {
    const CharStyle big = Face(20);
    const CharStyle small = Face(9);
    // Paragraphs of one to three lines of three heights, some with sound:
    // several groups of lines.
    for (int p = 0; p < 400; ++p) {
        Paragraph();
        if (p % 7 == 3)
            StylePost(big);
        if (p % 11 == 5)
            StylePost(small);
        Text(Hs(3 + (p * 37) % 40) + " " + Hs(1 + p % 9));
        if (p % 13 == 0)
            Sound(2);
        ParagraphEnd();
    }
    LayOut(60);
    // Numbered as the editor numbers the chain it opened, and laid out so.
    doc->first->UpdatePositionsFrom();
    model->RelayoutAll();
    RequirementRecorder codes;
    std::vector<IScrLine*> lines;
    for (IScrLine* l = model->lines.first; l; l = l->next)
        lines.push_back(l);
    ASSERT_GT(lines.size(), 4 * LineSums::kGroupLines);
    Scroll_Iter it(model.get());
    it.SetToDocumentStart(model.get());
    const i32 top = it.LineOrigin().y;
    // The line that holds the ordinal and the top of that line, walked.
    auto walk = [&](u32 n, IScrLine** line, i32* y) {
        *line = model->lines.first;
        *y = top;
        while ((*line)->EndOrdinal() <= n && (*line)->next) {
            *y += (*line)->Height();
            *line = (*line)->next;
        }
    };
    auto compare = [&](const char* state) {
        SCOPED_TRACE(state);
        lines.clear();
        for (IScrLine* l = model->lines.first; l; l = l->next)
            lines.push_back(l);
        for (size_t from : {size_t(0), size_t(3), lines.size() / 3}) {
            for (size_t k = from; k < lines.size(); ++k) {
                for (u32 n : {lines[k]->StartOrdinal(), lines[k]->StartOrdinal() + 1}) {
                    SCOPED_TRACE("from line " + std::to_string(from) + " to " + std::to_string(n));
                    it.SetToDocumentStart(model.get());
                    it.SetToOrdinal(lines[from]->StartOrdinal());
                    it.SetToOrdinal(n);
                    IScrLine* line = nullptr;
                    i32 y = 0;
                    walk(n, &line, &y);
                    ASSERT_EQ(it.Line(), line);
                    ASSERT_EQ(it.LineOrigin().y, y);
                }
            }
        }
    };
    // The groups are skipped at all: from the first line towards the last,
    // whole groups are passed, to a line and its top as walked.
    auto skips = [&] {
        LineCursor cursor;
        cursor.Init(model->lines.first, POINT{0, top});
        model->SkipLinesTowards(model->lines.last->StartOrdinal(), cursor);
        EXPECT_NE(cursor.line, model->lines.first);
        IScrLine* line = nullptr;
        i32 y = 0;
        walk(cursor.line->StartOrdinal(), &line, &y);
        EXPECT_EQ(cursor.line, line);
        EXPECT_EQ(cursor.origin.y, y);
    };
    ASSERT_TRUE(doc->Positions() && doc->Positions()->Exact());
    compare("counted");
    skips();
    // A word in the middle, broken over two lines, is split where they meet:
    // its lines are taken out and laid out again.
    IScrLine* broken = nullptr;
    for (size_t k = lines.size() / 2; k + 1 < lines.size() && !broken; ++k)
        if (lines[k]->endElement == lines[k + 1]->startElement && lines[k]->endOffset > 0)
            broken = lines[k];
    ASSERT_NE(broken, nullptr);
    BlQK* word = broken->endElement;
    doc->SplitElement(word, broken->endOffset);
    word->UpdatePositionsFrom();
    ReplaceAfterSplit(broken, word);
    compare("right after an edit");
    model->KeptLayoutSignature();
    compare("counted again");
    skips();
    EXPECT_TRUE(codes.None());
}

TEST_F(PositionsTest, LineExtentsAfterASplitOrAJoinMatchAFreshLayout) {
    // Two words side by side, each filling a 60 px line.
    Paragraph();
    Text(Hs(15));
    Text(Hs(15));
    ParagraphEnd();
    Paragraph();
    Text(Hs(30));
    ParagraphEnd();
    LayOut(60);
    ASSERT_EQ(Places(), "[1.0 2.15][3.0 3.15][4.0 4.1][5.0 6.15][6.15 6.30][7.0 7.1]");

    // The broken word is split where its lines meet.
    BlQK* word = At(6);
    doc->SplitElement(word, 15);
    word->UpdatePositionsFrom();
    ReplaceAfterSplit(Line(3), word);
    const std::string repaired = Places();
    model->RelayoutAll();
    EXPECT_EQ(repaired, Places());
    EXPECT_EQ(repaired, "[1.0 2.15][3.0 3.15][4.0 4.1][5.0 6.15][7.0 7.15][8.0 8.1]");

    // The two words side by side are joined into one broken word.
    BlQK* first = At(2);
    BlQK* second = At(3);
    const u32 shift = doc->JoinWithNext(first);
    ASSERT_EQ(shift, 15u);
    first->UpdatePositionsFrom();
    ReplaceAfterJoin(Line(0), first, second, shift);
    const std::string joined = Places();
    model->RelayoutAll();
    EXPECT_EQ(joined, Places());
    EXPECT_EQ(joined, "[1.0 2.15][2.15 2.30][3.0 3.1][4.0 5.15][6.0 6.15][7.0 7.1]");
}

}  // namespace
