/*
 * Checks that the owning lists delete what they hold exactly once, counting each deletion in a
 * destructor: two saved cells with fragments, one with a null fragment, and two paragraph agents.
 */
#include <gtest/gtest.h>

#include "editing/ChangeParagrAgent.h"
#include "editing/SubtableSaveEl.h"
#include "foundation/ListAT.h"

namespace {

int fragmentsDeleted = 0;
int agentsDeleted = 0;

// Stands in for the document fragment: deleted through a virtual destructor.
struct FragmentBase {
    virtual ~FragmentBase() = default;
};
struct Fragment : FragmentBase {
    ~Fragment() override { ++fragmentsDeleted; }
};

struct Agent : ChangeParagrAgent {
    ~Agent() override { ++agentsDeleted; }
    void Apply(StyleParagr&) override {}
    void Revert(StyleParagr&) override {}
};

TEST(OwnedItems, OwningListsDeleteSavedCellsAndAgentsOnce) {
    fragmentsDeleted = agentsDeleted = 0;
    {
        ListATOwn<SubtableSaveElOf<FragmentBase>> cells;
        cells.AppendItem(new SubtableSaveElOf<FragmentBase>(new Fragment, 2, 1));
        // A null fragment adds no deletion, so the final count stays at two.
        cells.AppendItem(new SubtableSaveElOf<FragmentBase>(nullptr, 0, 0));  // a cell only moved
        cells.AppendItem(new SubtableSaveElOf<FragmentBase>(new Fragment, 3, 0));
        EXPECT_EQ(cells.first->item->gridIndex, 2u);
        EXPECT_EQ(cells.first->item->formerExtent, 1u);
        ListATOwn<ChangeParagrAgent> agents;
        agents.AppendItem(new Agent);
        agents.AppendItem(new Agent);
        // RemoveFirst deletes the first saved cell and its fragment at once; the rest go when the
        // lists leave scope.
        EXPECT_TRUE(cells.RemoveFirst());
        EXPECT_EQ(fragmentsDeleted, 1);
    }
    EXPECT_EQ(fragmentsDeleted, 2);
    EXPECT_EQ(agentsDeleted, 2);
}

}  // namespace
