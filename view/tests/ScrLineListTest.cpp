/*
 * Tests the list that owns screen lines: inserting at either side of a line and at both ends,
 * deleting ranges, spans, single lines and the last line, and checking a text line's record size.
 * The Line stub has zero measures and empty painting and style calls, and appends its name to a
 * shared string when destroyed, so each test can see which lines the list deleted and in what
 * order. Order walks the list from first and checks that every prev, next, first and last link
 * agrees with that walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/ScrLine.h"
#include "view/ScrLineList.h"

namespace {

struct Line : IScrLine {
    Line(std::string& log, char name) : log(log), name(name) {}
    bool IsTable() const override { return false; }
    i32 Width() const override { return 0; }
    i32 ContentWidth() const override { return 0; }
    i32 Height() const override { return 0; }
    i32 ContentHeight() const override { return 0; }
    void Paint(POINT) override {}
    void AdvanceStyle(CharStyle&) const override {}
    void AdvanceStyleIndex(CharStyleIndex&) const override {}
    void ReplayStyles(CharStyleStack&) const override {}
    void RewindStyles(CharStyleStack&) const override {}
    const CharStyle* StartCharStyle() const override { return nullptr; }
    // Destruction is the only observable effect, so the deleted string lists destroyed lines in
    // the order the list freed them.
    ~Line() override { log += name; }
    std::string& log;
    char name;
};

// Builds lines a, b, c, ... in order.
class ScrLineListTest : public ::testing::Test {
protected:
    Line* Add(char name) {
        Line* l = new Line(deleted, name);
        // A null position appends at the end, as 'e' landing after "bcd" in the insertion test
        // shows.
        list.InsertBefore(l, nullptr);
        return l;
    }
    void Build(const char* names) {
        for (const char* p = names; *p; ++p)
            lines.push_back(Add(*p));
    }
    std::string Order() {
        std::string s;
        for (IScrLine* l = list.first; l; l = l->next) {
            s += static_cast<Line*>(l)->name;
            if (l->next) {
                EXPECT_EQ(l->next->prev, l);
            } else {
                EXPECT_EQ(list.last, l);
            }
        }
        if (list.first) {
            EXPECT_EQ(list.first->prev, nullptr);
        } else {
            EXPECT_EQ(list.last, nullptr);
        }
        return s;
    }
    std::string deleted;
    ScrLineList list;
    std::vector<Line*> lines;
};

TEST_F(ScrLineListTest, InsertsAtBothSidesAndEnds) {
    Build("bd");
    // A null anchor for InsertAfter puts the line at the front, so "bd" becomes "abd" and then
    // "abcd" once 'c' follows lines[0].
    list.InsertAfter(nullptr, new Line(deleted, 'a'));
    list.InsertAfter(lines[0], new Line(deleted, 'c'));
    list.InsertBefore(new Line(deleted, 'e'), nullptr);
    list.InsertBefore(new Line(deleted, 'x'), list.first);
    list.InsertAfter(list.last, new Line(deleted, 'f'));
    EXPECT_EQ(Order(), "xabcdef");
}

TEST_F(ScrLineListTest, DeletesRangesAndSpans) {
    struct Case {
        int from;  // index into "abcde", -1 null
        int to;
        bool span;
        const char* left;
        const char* deletedNames;
    };
    // A range stops before its to line, while a span also deletes it; a null from means the first
    // line and a null to means the end. For example, 1..3 as a range deletes "bc" and leaves
    // "ade", but as a span it deletes "bcd" and leaves "ae".
    const Case cases[] = {
        {-1, -1, false, "", "abcde"}, {1, 3, false, "ade", "bc"}, {2, 2, false, "abcde", ""},
        {3, -1, false, "abc", "de"},  {-1, 1, false, "bcde", "a"}, {2, 2, true, "abde", "c"},
        {-1, -1, true, "", "abcde"},  {1, 3, true, "ae", "bcd"},   {3, -1, true, "abc", "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << (c.span ? " span" : " range"));
        // Empties the list left by the previous case; the names this logs are cleared after Build.
        list.DeleteRange(nullptr, nullptr);
        lines.clear();
        Build("abcde");
        deleted.clear();
        Line* from = c.from < 0 ? nullptr : lines[c.from];
        Line* to = c.to < 0 ? nullptr : lines[c.to];
        if (c.span)
            list.DeleteSpan(from, to);
        else
            list.DeleteRange(from, to);
        EXPECT_EQ(Order(), c.left);
        EXPECT_EQ(deleted, c.deletedNames);
    }
}

TEST_F(ScrLineListTest, DeleteOneAndFromTheEnd) {
    Build("abc");
    list.Delete(lines[0]);
    EXPECT_EQ(Order(), "bc");
    list.Delete(lines[2]);
    EXPECT_EQ(Order(), "b");
    // The first call removes 'b', the only line left, and returns false. The second call finds the
    // list empty and also returns false.
    EXPECT_FALSE(list.DeleteLast());
    EXPECT_FALSE(list.DeleteLast());
    EXPECT_EQ(deleted, "acb");
    Build("xy");
    // Removes 'y' and returns true because 'x' remains.
    EXPECT_TRUE(list.DeleteLast());
    EXPECT_EQ(Order(), "x");
}

// A text line's record holds its links and ends (56 bytes with the table
// pointer), two style indexes, seven 32-bit measures and two pointers, and
// nothing between them.
TEST(ScrLineRecord, HoldsItsFieldsWithoutPadding) {
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "record sizes are counted for 64-bit pointers";
    EXPECT_EQ(sizeof(IScrLine), 56u);
    // 56 + 4 + 28 + 16 = 104 bytes.
    EXPECT_EQ(sizeof(ScrLine), 56u + 2 * 2 + 7 * 4 + 2 * 8);
}

}  // namespace
