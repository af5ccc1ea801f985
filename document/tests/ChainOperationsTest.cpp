/*
 * Checks DataQK's chain edits through token strings built with the shared test support. The
 * table-driven test fills a chain, runs one operation, renumbers from the first element and then
 * compares several things: the tokens, the operation's answer, the links and size sum, each
 * element's position consistency and the requirement recorder. The remaining tests pin down which
 * operations renumber positions themselves and how runs move between contents. They also cover how
 * sound blocks follow their owner and how TakeOver empties its source. Further tests cover how
 * fragments and copies get style posts, how ordinals locate elements and that SpliceBefore relinks
 * without touching the size account.
 */
#include <functional>

#include "ChainTestSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

using ChainOperationsTest = ChainTest;

// One chain, one operation, the chain afterwards (renumbered by the caller
// as the commands do) and the operation's answer where it has one.
struct ChainCase {
    const char* name;
    const char* chain;
    // Runs the edit and returns its answer. Cases whose operation has no answer return 0.
    std::function<u32(ChainTest&, DataQK&)> op;
    const char* after;
    u32 answer;
};

TEST_F(ChainOperationsTest, EditsKeepLinksAndSizeExact) {
    // The cases show DeleteRange removing the half-open range [first, end), so DeleteRange(e, e)
    // removes nothing. In SplitElement("hello", 2), the tail "llo" starts at position 2.
    // JoinWithNext returns 2 in both word joins. Next to a space it returns 0 and leaves the chain
    // unchanged.
    const ChainCase cases[] = {
        {"InsertBefore null into empty", "", [](ChainTest& t, DataQK& d) { d.InsertBefore(t.Make("ab")[0], nullptr); return 0u; }, "ab", 0},
        {"InsertBefore the first", "b |", [](ChainTest& t, DataQK& d) { d.InsertBefore(t.Make("a")[0], d.first); return 0u; }, "a b |", 0},
        {"InsertBefore the middle", "a |", [](ChainTest& t, DataQK& d) { d.InsertBefore(t.Make("_")[0], d.last); return 0u; }, "a _ |", 0},
        {"InsertAfter the last", "a", [](ChainTest& t, DataQK& d) { d.InsertAfter(d.last, t.Make("|")[0]); return 0u; }, "a |", 0},
        {"InsertAfter the middle", "a |", [](ChainTest& t, DataQK& d) { d.InsertAfter(d.first, t.Make("_")[0]); return 0u; }, "a _ |", 0},
        {"Unlink the first", "a _ |", [](ChainTest&, DataQK& d) { delete d.Unlink(d.first); return 0u; }, "_ |", 0},
        {"UnlinkAndDelete the last", "a _ |", [](ChainTest&, DataQK& d) { d.UnlinkAndDelete(d.last); return 0u; }, "a _", 0},
        {"RemoveLast", "a |", [](ChainTest&, DataQK& d) { d.RemoveLast(); return 0u; }, "a", 0},
        {"DeleteRange(e, e) does nothing", "a _ b |", [](ChainTest&, DataQK& d) { d.DeleteRange(At(d, 1), At(d, 1)); return 0u; }, "a _ b |", 0},
        {"DeleteRange inside", "a _ b _ c |", [](ChainTest&, DataQK& d) { d.DeleteRange(At(d, 1), At(d, 3)); return 0u; }, "a _ c |", 0},
        {"DeleteRange from the first", "a _ b |", [](ChainTest&, DataQK& d) { d.DeleteRange(d.first, d.last); return 0u; }, "|", 0},
        {"SplitElement", "hello |", [](ChainTest&, DataQK& d) { d.SplitElement(d.first, 2); return u32(d.first->next->position); }, "he llo |", 2},
        {"SplitElement of the last", "hello", [](ChainTest&, DataQK& d) { d.SplitElement(d.first, 4); return u32(d.last->GetLength()); }, "hell o", 1},
        {"split then join", "hello |", [](ChainTest&, DataQK& d) { d.SplitElement(d.first, 2); return d.JoinWithNext(d.first); }, "hello |", 2},
        {"join the last two words", "ab cde", [](ChainTest&, DataQK& d) { return d.JoinWithNext(d.first); }, "abcde", 2},
        {"JoinWithNext before a space", "ab _ cd", [](ChainTest&, DataQK& d) { return d.JoinWithNext(d.first); }, "ab _ cd", 0},
        {"SplitAndInsertBefore", "hello |", [](ChainTest& t, DataQK& d) { d.SplitAndInsertBefore(d.first, 3, t.Make("_")[0]); return 0u; }, "hel _ lo |", 0},
        {"SplitAndInsertBefore at the end", "ab |", [](ChainTest& t, DataQK& d) { d.SplitAndInsertBefore(d.first, 2, t.Make("_")[0]); return 0u; }, "ab _ |", 0},
        {"DeleteElementAndJoin", "ab _ cd |", [](ChainTest&, DataQK& d) { d.DeleteElementAndJoin(At(d, 1)); return 0u; }, "abcd |", 0},
        {"InsertCharInWord", "hllo |", [](ChainTest&, DataQK& d) { d.InsertCharInWord(static_cast<BlQK_WordW*>(d.first), 1, u'e'); return d.first->GetLength(); }, "hello |", 5},
        {"RemoveCharFromWord", "helloo |", [](ChainTest&, DataQK& d) { d.RemoveCharFromWord(static_cast<BlQK_WordW*>(d.first), 5); return d.first->GetLength(); }, "hello |", 5},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        RequirementRecorder rec;
        DataQK d;
        Fill(d, c.chain);
        // Several operations leave positions stale, so each case renumbers once afterwards, as the
        // commands do. An emptied chain has no first element to renumber from.
        u32 answer = c.op(*this, d);
        if (d.first)
            d.first->UpdatePositionsFrom();
        EXPECT_EQ(Describe(d), c.after);
        EXPECT_EQ(answer, c.answer);
        ExpectSound(d);
        for (BlQK* e = d.first; e; e = e->next)
            EXPECT_TRUE(e->IsPositionConsistent());
        // On failure, prints the first reported requirement code.
        EXPECT_TRUE(rec.None()) << rec.Codes()[0];
    }
}

TEST_F(ChainOperationsTest, PositionsAreRenumberedOnlyWhereSaid) {
    DataQK d;
    Fill(d, "hello _ |");
    // "hello" spans 5 positions and the space 1, so the paragraph end sits at 6.
    EXPECT_EQ(Positions(d), "0 5 6");  // Append numbers what it appends

    // InsertBefore leaves the new element and everything after it stale.
    BlQK* w = Make("ab")[0];
    // A deliberately wrong position shows that InsertBefore does not renumber the inserted
    // element.
    w->position = 77;
    d.InsertBefore(w, d.last);
    EXPECT_EQ(Positions(d), "0 5 77 6");
    BlQK* tail = Make("x")[0];
    tail->position = 99;
    d.InsertBefore(tail, nullptr);
    EXPECT_EQ(Positions(d), "0 5 77 6 99");
    d.first->UpdatePositionsFrom();
    // After renumbering, "ab" at 6 is two units long, so the paragraph end moves to 8 and "x" to
    // 9.
    EXPECT_EQ(Positions(d), "0 5 6 8 9");

    // SplitElement numbers the tail only.
    d.SplitElement(d.first, 2);
    // Only the new tail "llo" is given position 2. Everything else was already right, so
    // renumbering changes nothing.
    EXPECT_EQ(Positions(d), "0 2 5 6 8 9");
    d.first->UpdatePositionsFrom();
    EXPECT_EQ(Positions(d), "0 2 5 6 8 9");
}

TEST_F(ChainOperationsTest, FirstElementRecomputesToZero) {
    DataQK d;
    Fill(d, "a");
    d.first->position = 0;
    EXPECT_TRUE(d.first->RecomputePosition());  // a first element always reports a change
    // A first element at any position other than 0 is reset to 0 by RecomputePosition.
    d.first->position = 12;
    EXPECT_TRUE(d.first->RecomputePosition());
    EXPECT_EQ(d.first->position, 0u);
    EXPECT_TRUE(d.first->IsPositionConsistent());
    d.first->position = 3;
    EXPECT_FALSE(d.first->IsPositionConsistent());
}

TEST_F(ChainOperationsTest, MoveRunToNumbersTheRunWhereItLands) {
    DataQK src, empty, holding;
    Fill(src, "P ab _ cd | P x |");
    Fill(holding, "xyz");
    // Into an empty content: numbered from 0.
    src.MoveRunTo(empty, At(src, 1), At(src, 4));
    // The moved run is [element 1, element 4): "ab _ cd". It is numbered 0, 2, 3 from its lengths.
    EXPECT_EQ(Describe(empty), "ab _ cd");
    EXPECT_EQ(Positions(empty), "0 2 3");
    // The source behind the gap stays stale until the caller renumbers.
    EXPECT_EQ(Describe(src), "P | P x |");
    // The paragraph end keeps position 6. That is 1 for "P" plus 2 + 1 + 2 for the run now gone.
    EXPECT_EQ(Positions(src), "0 6 7 8 9");
    // Into a content holding a three-unit word: from 3.
    src.MoveRunTo(holding, At(src, 3), src.last);
    // Element 3 of the shortened source is "x". It lands after the 3-unit "xyz", at 3.
    EXPECT_EQ(Describe(holding), "xyz x");
    EXPECT_EQ(Positions(holding), "0 3");
    ExpectSound(src);
    ExpectSound(empty);
    ExpectSound(holding);
}

TEST_F(ChainOperationsTest, MovedSoundBlocksReportToTheirNewOwner) {
    DataQK src;
    Fill(src, "P # # # |");
    auto* moved = static_cast<TestSoundBlock*>(At(src, 2));
    auto* stays = static_cast<TestSoundBlock*>(At(src, 1));
    {
        DataQK dest;
        src.MoveRunTo(dest, At(src, 2), src.last);
        // Moving a sound block re-points its owner to the receiving content. The block left behind
        // keeps its old owner.
        EXPECT_EQ(moved->owner, &dest);
        EXPECT_EQ(stays->owner, &src);
        EXPECT_EQ(dest.Duration().Numerator(0), 6);
        EXPECT_EQ(src.Duration().Numerator(1), 3);
        moved->Grow(40);
        // Each sound block here stores 19. Growing the moved block by 40 is charged to dest, the
        // block's new owner.
        EXPECT_EQ(dest.Size(), 2 * 19 + 40);
        ExpectSound(dest);
        // Back again by a copy-free move of the whole fragment.
        src.TakeOver(dest, src.last);
        // TakeOver hands the block back to src before dest goes out of scope.
        EXPECT_EQ(moved->owner, &src);
    }
    // The fragment is gone; a later report reaches the content the block is in.
    moved->Grow(2);
    // The block now reports to src. src's size and duration therefore account for the growth,
    // though dest is destroyed.
    ExpectSound(src);
    EXPECT_EQ(src.Duration().Numerator(1), 9);
}

TEST_F(ChainOperationsTest, TakeOverEmptiesTheSource) {
    DataQK doc, fragment;
    Fill(doc, "F P a | E");
    Fill(fragment, "b # _ #");
    i32 expected = doc.Size() + fragment.Size();
    // Inserts the whole fragment before element 3, the paragraph end. The document's size becomes
    // the sum of both sizes.
    doc.TakeOver(fragment, At(doc, 3));
    EXPECT_TRUE(fragment.IsEmpty());
    EXPECT_EQ(fragment.Size(), 0);
    EXPECT_EQ(fragment.PlaySeconds(), 0);
    EXPECT_EQ(fragment.Duration().Count(), 0);
    EXPECT_EQ(Describe(doc), "F P a b # _ # | E");
    EXPECT_EQ(doc.Size(), expected);
    ExpectSound(doc);
    for (BlQK* e = doc.first; e; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kLp48) {
            EXPECT_EQ(static_cast<TestSoundBlock*>(e)->owner, &doc);
        }
    }
    // At the end, and into an empty content.
    DataQK tail, fresh;
    // A null position appends at the end. Taking over into an empty content fills it in order.
    Fill(tail, "c");
    doc.TakeOver(tail, nullptr);
    EXPECT_EQ(doc.last->GetTypeCode(), BlQKType::kWord);
    fresh.TakeOver(doc, nullptr);
    EXPECT_EQ(Describe(fresh), "F P a b # _ # | E c");
    ExpectSound(fresh);
}

TEST_F(ChainOperationsTest, InsertFragmentKeepsTheSurroundingStyle) {
    struct Case {
        const char* name;
        const char* fragment;
        int wanted;
        const char* after;
    } cases[] = {
        // A leading style post equal to the wanted style goes.
        {"leading post dropped", "s1 ab", 1, "P x ab _ y |"},
        // A fragment ending in another style gets the wanted one back.
        {"end style restored", "ab s2 cd", 1, "P x ab s2 cd s1 _ y |"},
        {"leading kept, end restored", "s2 ab", 1, "P x s2 ab s1 _ y |"},
        {"nothing to restore", "ab", 0, "P x ab _ y |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataQK doc, fragment;
        Fill(doc, "P x _ y |");
        Fill(fragment, c.fragment);
        // A style post s<n> is put before "x", so the insertion point shifts from element 2 to
        // element 3. The expected string gets the same post after "P ".
        if (c.wanted != 0) {
            // The text at the insertion point is in the wanted style.
            doc.InsertBefore(Make("s" + std::to_string(c.wanted))[0], At(doc, 1));
        }
        doc.InsertFragmentBefore(At(doc, c.wanted != 0 ? 3 : 2), Style(c.wanted), fragment);
        std::string want = c.after;
        if (c.wanted != 0)
            want.insert(2, "s" + std::to_string(c.wanted) + " ");
        EXPECT_EQ(Describe(doc), want);
        EXPECT_TRUE(fragment.IsEmpty());
        ExpectSound(doc);
    }
}

TEST_F(ChainOperationsTest, InsertFragmentBeforeAStyleTagAddsNoPost) {
    DataQK doc, fragment;
    Fill(doc, "P x s2 y |");
    Fill(fragment, "ab s1 cd");
    doc.InsertFragmentBefore(At(doc, 2), Style(0), fragment);
    // The fragment ends in s1, but s2 follows the insertion point, so no s0 post is added to
    // restore the wanted style.
    EXPECT_EQ(Describe(doc), "P x ab s1 cd s2 y |");
    // An empty fragment where the wanted style differs from the default:
    // a style post holding it just before is enough, else one is added.
    DataQK doc2, doc3, empty;
    // s1 just before the insertion point already gives the wanted style, so nothing is added. doc3
    // has no such post and gets one.
    Fill(doc2, "P s1 _ y |");
    doc2.InsertFragmentBefore(At(doc2, 2), Style(1), empty);
    EXPECT_EQ(Describe(doc2), "P s1 _ y |");
    Fill(doc3, "P x _ y |");
    doc3.InsertFragmentBefore(At(doc3, 2), Style(1), empty);
    EXPECT_EQ(Describe(doc3), "P x s1 _ y |");
}

TEST_F(ChainOperationsTest, CopiesOfRangesAndRuns) {
    DataQK src;
    Fill(src, "P hello _ world |");
    struct Case {
        // Each end is an element and an offset within it. Offset 0 at the end element excludes
        // that element.
        ElemPos from, to;
        const char* copy;
    } cases[] = {
        {{At(src, 1), 1}, {At(src, 1), 4}, "ell"},
        {{At(src, 1), 3}, {At(src, 3), 2}, "lo _ wo"},
        {{At(src, 1), 0}, {At(src, 4), 0}, "hello _ world"},
        {{At(src, 0), 0}, {At(src, 3), 5}, "P hello _ world"},
    };
    for (const Case& c : cases) {
        DataQK dest;
        dest.AppendCopyOfRange(c.from, c.to);
        EXPECT_EQ(Describe(dest), c.copy);
        ExpectSound(dest);
        for (BlQK* e = dest.first; e; e = e->next)
            EXPECT_TRUE(e->IsPositionConsistent());
    }
    EXPECT_EQ(Describe(src), "P hello _ world |");

    // With a style: a style post first unless a style tag already follows.
    DataQK styled, tagged;
    // Copying from offset 2 of "hello" up to "world" gives "llo _". A leading s1 post is added
    // because no style tag follows.
    styled.AppendCopyOfRangeWithStyle({At(src, 1), 2}, Style(1), {At(src, 3), 0});
    EXPECT_EQ(Describe(styled), "s1 llo _");
    tagged.AppendCopyOfRangeWithStyle({At(src, 0), 0}, Style(1), {At(src, 2), 0});
    // The copy starts at the paragraph tag, so no style post is put in front.
    EXPECT_EQ(Describe(tagged), "P hello");

    // A frame end gives no copy: reported and skipped.
    DataQK framed, copy;
    Fill(framed, "F a E");
    RequirementRecorder rec;
    // The frame end "E" is not copied: "DQKcT" is reported and the copy carries on without it.
    copy.AppendCopyOfRun(framed.first, nullptr);
    EXPECT_TRUE(rec.Fired("DQKcT"));
    EXPECT_EQ(Describe(copy), "F a");
}

TEST_F(ChainOperationsTest, MovesWithStyles) {
    DataQK src, dest;
    Fill(src, "P a _ b _ c |");
    // The run "b _" is moved with style 1 put in front of it. Style 2 is put back before "c",
    // where the source continues.
    src.MoveRunWithStyles(dest, At(src, 3), Style(1), At(src, 5), Style(2));
    EXPECT_EQ(Describe(dest), "s1 b _");
    EXPECT_EQ(Describe(src), "P a _ s2 c |");
    ExpectSound(src);
    ExpectSound(dest);

    DataQK src2, dest2, dest3;
    Fill(src2, "P a _ b _ c |");
    // With equal styles at both ends, removing "a _" leaves no post behind. Unequal ones leave s2
    // before "c".
    src2.MoveRangeKeepingStyle(dest2, At(src2, 1), Style(1), At(src2, 3), Style(1));
    EXPECT_EQ(Describe(src2), "P b _ c |");
    src2.MoveRangeKeepingStyle(dest3, At(src2, 1), Style(1), At(src2, 3), Style(2));
    EXPECT_EQ(Describe(src2), "P s2 c |");
}

TEST_F(ChainOperationsTest, MovesAndCopiesByOrdinals) {
    DataQK src, moved, copied;
    Fill(src, "P hello _ world |");  // ordinals: P 0, hello 1-5, _ 6, world 7-11, | 12
    // Ordinal 3 is the second "l" of "hello", at offset 2.
    EXPECT_EQ(src.Locate(3).element, At(src, 1));
    EXPECT_EQ(src.Locate(3).offset, 2u);
    EXPECT_EQ(src.Locate(12, At(src, 3)).element, src.last);
    // Ordinal 13, one past the paragraph end, still maps to the last element. Ordinal 14 maps to
    // nothing.
    EXPECT_EQ(src.Locate(13).element, src.last);
    EXPECT_EQ(src.Locate(14).element, nullptr);
    // The range is [4, 9): "lo", the space and "wo". Moving the same range leaves "hel" and "rld"
    // joined.
    src.CopyOrdinalRangeTo(copied, 4, 9);
    EXPECT_EQ(Describe(copied), "lo _ wo");
    src.MoveOrdinalRangeTo(moved, 4, 9);
    EXPECT_EQ(Describe(moved), "lo _ wo");
    EXPECT_EQ(Describe(src), "P helrld |");
    ExpectSound(src);
    ExpectSound(moved);

    RequirementRecorder rec;
    src.MoveRangeTo(moved, {At(src, 1), 1}, {At(src, 1), 2});
    // A move within a single word, from offset 1 to 2, reports "DQKmTD0".
    EXPECT_TRUE(rec.Fired("DQKmTD0"));
}

TEST_F(ChainOperationsTest, StyleQueries) {
    DataQK d;
    Fill(d, "P s1 a s2 _ |");
    // The indices here are: P 0, s1 1, a 2, s2 3, space 4, paragraph end 5.
    EXPECT_TRUE(DataQK::StyleTagFollows(d.first));
    EXPECT_FALSE(DataQK::StyleTagFollows(At(d, 2)));
    EXPECT_FALSE(DataQK::StyleTagFollows(nullptr));
    EXPECT_EQ(DataQK::FirstStylePostBeforeContent(d.first), At(d, 1));
    EXPECT_EQ(DataQK::FirstStylePostBeforeContent(At(d, 2)), nullptr);
    EXPECT_TRUE(DataQK::ParagraphHasContent(d.first));
    EXPECT_FALSE(DataQK::ParagraphHasContent(d.last));
    // The end style is that of the last style post, s2. A chain without posts answers the default
    // index 0.
    EXPECT_EQ(DataQK::GetEndStyle(d), StyleIndex(2));
    DataQK plain;
    Fill(plain, "a _ b");
    EXPECT_EQ(DataQK::GetEndStyle(plain), StyleIndex(0));
}

TEST_F(ChainOperationsTest, SpliceBeforeRelinksWithoutAccounting) {
    DataQK d;
    Fill(d, "P a | P b c |");
    i32 size = d.Size();
    // Moves the run [element 4, element 6), "b c", in front of "a". The size is unchanged, since
    // the run stays in the same content.
    At(d, 1)->SpliceBefore(At(d, 4), At(d, 6));  // "b c" before "a"
    EXPECT_EQ(Describe(d), "P b c a | P |");
    EXPECT_EQ(d.Size(), size);
    ExpectSound(d);
    std::string before = Describe(d);
    // An empty range [x, x) relinks nothing.
    At(d, 1)->SpliceBefore(At(d, 2), At(d, 2));
    EXPECT_EQ(Describe(d), before);
}

}  // namespace
