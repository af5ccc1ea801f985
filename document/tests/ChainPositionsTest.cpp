// The positions of a long chain kept in blocks: after every kind of chain
// change and the renumbering, each element's position is the count of the
// positions before it, the fingerprint is that of a count, and the blocks
// hold together; an edit leaves the blocks it did not touch alone.
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "ChainTestSupport.h"
#include "document/BlQK_WordW.h"
#include "document/ChainPositions.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Fixture for chains of thousands of elements whose positions are kept in blocks.
class ChainPositionsTest : public ChainTest {
public:
    // Words of 1 to 7 letters and spaces, n elements in all.
    void Build(DataQK& d, int n, u32 seed = 1) {
        // The seed makes each chain repeatable. Odd indices are spaces and even indices are random
        // lowercase words.
        std::mt19937 rng(seed);
        for (int i = 0; i < n; ++i) {
            if (i % 2) {
                d.Append(Make("_")[0]);
                continue;
            }
            std::string w(1 + rng() % 7, 'a');
            for (char& c : w)
                c = char('a' + rng() % 26);
            d.Append(new BlQK_WordW(w.c_str()));
        }
    }

    // What differs from a count over the chain: positions, fingerprint,
    // the blocks themselves; "" when nothing does.
    static std::string Differences(const DataQK& d) {
        // Rebuilds the fingerprint from scratch. It is the duration checksum plus the size, plus,
        // for each element, its type code, its counted position and twice its length. A position
        // that differs from the running sum of lengths is reported with its index.
        u32 at = 0, fingerprint = d.Duration().Checksum() + u32(d.Size());
        int index = 0;
        for (const BlQK* e = d.first; e; e = e->next, ++index) {
            if (e->position != at)
                return "element " + std::to_string(index) + " at " + std::to_string(u32(e->position)) +
                       ", counted " + std::to_string(at);
            fingerprint += e->GetTypeCode() + at + 2 * e->GetLength();
            at += e->GetLength();
        }
        if (d.GetFingerprint() != fingerprint)
            return "the fingerprint differs from a count";
        // The blocks check returns "" when they hold together.
        return d.Positions() ? d.Positions()->Check(d.first) : "no blocks";
    }

    static BlQK* At(const DataQK& d, int index) {
        BlQK* e = d.first;
        for (; e && index > 0; --index)
            e = e->next;
        return e;
    }
    // Returns the first word at or after the index, or null past the end.
    static BlQK_WordW* WordAt(const DataQK& d, int index) {
        BlQK* e = At(d, index);
        while (e && e->GetTypeCode() != BlQKType::kWord)
            e = e->next;
        return static_cast<BlQK_WordW*>(e);
    }
};

TEST_F(ChainPositionsTest, EveryKindOfChangeRenumbersToACount) {
    struct Case {
        const char* change;
        std::function<void(ChainPositionsTest&, DataQK&)> run;
    };
    const std::vector<Case> cases = {
        {"a letter typed near the start", [](ChainPositionsTest&, DataQK& d) { d.InsertCharInWord(WordAt(d, 2), 1, 'x'); }},
        {"a letter typed near the end", [](ChainPositionsTest&, DataQK& d) { d.InsertCharInWord(WordAt(d, 5990), 0, 'x'); }},
        {"a letter taken out", [](ChainPositionsTest&, DataQK& d) { d.RemoveCharFromWord(WordAt(d, 3000), 0); }},
        {"a word split", [](ChainPositionsTest&, DataQK& d) {
             BlQK_WordW* w = WordAt(d, 10);
             d.InsertCharInWord(w, 0, 'y');
             d.SplitElement(w, 1);
         }},
        {"two words joined", [](ChainPositionsTest&, DataQK& d) {
             // Deletes the space after the word so JoinWithNext meets the following word.
             BlQK* w = WordAt(d, 100);
             delete d.Unlink(w->next);
             d.JoinWithNext(w);
         }},
        {"the first element deleted", [](ChainPositionsTest&, DataQK& d) { d.UnlinkAndDelete(d.first); }},
        {"the last element deleted", [](ChainPositionsTest&, DataQK& d) { d.UnlinkAndDelete(d.last); }},
        {"one element inserted first", [](ChainPositionsTest& t, DataQK& d) { d.InsertBefore(t.Make("_")[0], d.first); }},
        {"a long run deleted", [](ChainPositionsTest&, DataQK& d) { d.DeleteRange(At(d, 500), At(d, 4500)); }},
        {"a long run inserted", [](ChainPositionsTest& t, DataQK& d) {
             DataQK fragment;
             t.Build(fragment, 5000, 7);
             d.TakeOver(fragment, At(d, 1000));
         }},
        {"a run moved out and back", [](ChainPositionsTest&, DataQK& d) {
             DataQK fragment;
             d.MoveRunTo(fragment, At(d, 2000), At(d, 4100));
             // The source is renumbered before the run goes back in. The fragment is taken over
             // before element 10, which lies before the gap.
             d.first->UpdatePositionsFrom();
             d.TakeOver(fragment, At(d, 10));
         }},
        {"a run moved inside the chain", [](ChainPositionsTest&, DataQK& d) { At(d, 5000)->SpliceBefore(At(d, 20), At(d, 3100)); }},
        {"the chain emptied and filled again", [](ChainPositionsTest& t, DataQK& d) {
             d.Clear();
             t.Build(d, 3000, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        RequirementRecorder requirements;
        DataQK d;
        Build(d, 6000);
        // The blocks are built and checked before the change, so a failure after it is the
        // change's own.
        d.KeepPositionsInBlocks();
        ASSERT_EQ(Differences(d), "");
        c.run(*this, d);
        // One renumbering from the first element must repair every kind of change.
        d.first->UpdatePositionsFrom();
        EXPECT_EQ(Differences(d), "");
        EXPECT_TRUE(requirements.None());
    }
}

TEST_F(ChainPositionsTest, RandomChangesKeepCounting) {
    RequirementRecorder requirements;
    DataQK d;
    Build(d, 8000, 11);
    d.KeepPositionsInBlocks();
    std::mt19937 rng(5);
    // Stays within the first 7000 elements, which the top-up below always keeps present.
    auto anywhere = [&] { return At(d, int(rng() % 7000)); };
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        // Enough elements for every change below, some of them in front.
        int count = 0;
        for (const BlQK* e = d.first; e; e = e->next)
            ++count;
        // Tops the chain back up to 8000 elements, inserting at a random place. This keeps every
        // index used below, up to 6999, in range.
        if (count < 8000) {
            DataQK more;
            Build(more, 8000 - count, u32(step) + 100);
            d.TakeOver(more, At(d, int(rng() % u32(count))));
        }
        switch (rng() % 6) {
        case 0:
            if (BlQK_WordW* w = WordAt(d, int(rng() % 7000)))
                d.InsertCharInWord(w, 0, 'q');
            break;
        case 1:
            d.InsertBefore(Make("_")[0], anywhere());
            break;
        case 2:
            // The first element is never deleted here.
            if (BlQK* e = anywhere(); e && e != d.first)
                d.UnlinkAndDelete(e);
            break;
        case 3: {
            DataQK fragment;
            Build(fragment, int(rng() % 3000), u32(step));
            d.TakeOver(fragment, anywhere());
            break;
        }
        case 4: {
            // The start lies in 100-3099 and the end in 3200-4699, so the start always precedes
            // the end.
            BlQK* from = At(d, 100 + int(rng() % 3000));
            d.DeleteRange(from, At(d, 3200 + int(rng() % 1500)));
            break;
        }
        default:
            // The run [1-2000, 2500) always lies before its target in 6000-6999.
            At(d, 6000 + int(rng() % 1000))->SpliceBefore(At(d, 1 + int(rng() % 2000)), At(d, 2500));
            break;
        }
        // A changed chain reads as before until it is renumbered: the last
        // element still answers its old position, the fingerprint what a
        // walk over the positions as they stand gives.
        u32 stale = d.GetFingerprint() - d.Duration().Checksum() - u32(d.Size());
        for (const BlQK* e = d.first; e; e = e->next)
            stale -= e->GetTypeCode() + e->position + 2 * e->GetLength();
        EXPECT_EQ(stale, 0u);
        d.first->UpdatePositionsFrom();
        ASSERT_EQ(Differences(d), "");
    }
    EXPECT_TRUE(requirements.None());
}

TEST_F(ChainPositionsTest, AnEditLeavesTheBlocksItDidNotTouchAlone) {
    DataQK d;
    Build(d, 20000);
    d.KeepPositionsInBlocks();
    // Records where the last element sits in the blocks: its block, that block's version and its
    // place in the block.
    const BlQK* far = d.last;
    const u32 farBlock = far->position.Block();
    const u64 farVersion = ChainPositions::VersionOf(farBlock);
    const u32 farPlace = far->position.InBlock();
    const u32 before = far->position;
    // Typing one letter into the first word adds one position before the far element.
    d.InsertCharInWord(WordAt(d, 0), 0, 'x');
    // Until the renumbering the far element answers where it was.
    EXPECT_EQ(u32(far->position), before);
    d.first->UpdatePositionsFrom();
    // After renumbering, the element is one further on. It stays in the same block at the same
    // place, and that block's version is unchanged.
    EXPECT_EQ(u32(far->position), before + 1);
    EXPECT_EQ(far->position.Block(), farBlock);
    EXPECT_EQ(far->position.InBlock(), farPlace);
    EXPECT_EQ(ChainPositions::VersionOf(farBlock), farVersion);
    EXPECT_EQ(Differences(d), "");
}

// A run linked into the chain answers the ordinals it answered before, in
// whatever block it joins, until the renumbering gives it its new ones.
TEST_F(ChainPositionsTest, ALinkedRunAnswersItsOrdinalsUntilTheRenumbering) {
    using Answers = std::vector<std::pair<const BlQK*, u32>>;
    // Pairs each element of [first, end) with the position it answers.
    auto answers = [](const BlQK* first, const BlQK* end) {
        Answers a;
        for (const BlQK* e = first; e != end; e = e->next)
            a.emplace_back(e, u32(e->position));
        return a;
    };
    // A fragment numbered from an ordinal of its own, taken over before the
    // element of that index (-1: at the end).
    auto takeOver = [answers](int before) {
        // The 40-element fragment is renumbered from 777. This makes its answers differ from any
        // place it could take in the chain.
        return [answers, before](ChainPositionsTest& t, DataQK& d) {
            DataQK fragment;
            t.Build(fragment, 40, 7);
            fragment.first->position = 777;
            fragment.first->UpdatePositionsFrom();
            const Answers a = answers(fragment.first, nullptr);
            d.TakeOver(fragment, before < 0 ? nullptr : At(d, before));
            return a;
        };
    };
    const struct {
        const char* link;
        // Links a run into d; what its elements answered before.
        std::function<Answers(ChainPositionsTest&, DataQK&)> run;
    } cases[] = {
        {"a fragment taken over far from the start", takeOver(4000)},
        {"a fragment taken over at the end", takeOver(-1)},
        {"a fragment taken over at the start", takeOver(0)},
        {"a run moved out and back further on",
         [answers](ChainPositionsTest&, DataQK& d) {
             DataQK fragment;
             // Elements 2000-2099 go out and come back before what is now element 5000.
             d.MoveRunTo(fragment, At(d, 2000), At(d, 2100));
             const Answers a = answers(fragment.first, nullptr);
             d.TakeOver(fragment, At(d, 5000));
             return a;
         }},
        {"a run moved back inside the chain",
         [answers](ChainPositionsTest&, DataQK& d) {
             // The run [5000, 5100) is spliced before element 3000 without leaving the chain.
             BlQK* first = At(d, 5000);
             BlQK* end = At(d, 5100);
             const Answers a = answers(first, end);
             At(d, 3000)->SpliceBefore(first, end);
             return a;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        RequirementRecorder requirements;
        DataQK d;
        Build(d, 6000);
        d.KeepPositionsInBlocks();
        const Answers before = c.run(*this, d);
        ASSERT_FALSE(before.empty());
        int wrong = 0;
        for (const auto& [e, ordinal] : before) {
            // Block 0 marks an element that joined no block.
            EXPECT_NE(e->position.Block(), 0u) << "an element of the run joined no block";
            wrong += u32(e->position) != ordinal;
        }
        EXPECT_EQ(wrong, 0) << "elements of the run answer other ordinals before the renumbering";
        d.first->UpdatePositionsFrom();
        EXPECT_EQ(Differences(d), "");
        EXPECT_TRUE(requirements.None());
    }
}

}  // namespace
