/*
 * Checks the foundation's linked lists, a value queue and a stack by building them, walking them
 * and comparing their contents and the order in which items are destroyed. Tracked items append
 * their id to a shared log when destroyed, so each test reads from the log which items a list
 * deleted and in what order. TrackedDerived logs the negated id first, which shows that deletion
 * goes through the virtual destructor. Ids walks a list forward and checks each back link and that
 * the final node is the list's last, so every content check also checks the links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ListAT.h"
#include "foundation/ListU16.h"
#include "foundation/ListpT.h"
#include "foundation/StackT.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Items that write their id into a shared log when they are destroyed.
struct Tracked {
    // Holds the log by reference, so the log must outlive every item.
    explicit Tracked(std::vector<int>& log, int id) : log(log), id(id) {}
    virtual ~Tracked() { log.push_back(id); }
    std::vector<int>& log;
    int id;
};
struct TrackedDerived : Tracked {
    using Tracked::Tracked;
    ~TrackedDerived() override { log.push_back(-id); }
};

// An item that is its own node, as the document elements are.
struct LinkedItem : Tracked {
    using Tracked::Tracked;
    LinkedItem* prev = nullptr;
    LinkedItem* next = nullptr;
};

// Serves lists whose nodes wrap an item (they have an item member) and lists whose items are their
// own nodes; the requires-expression picks the field at compile time.
template <typename N>
std::vector<int> Ids(const ListATr<N>& list) {
    std::vector<int> ids;
    for (N* n = list.first; n; n = n->next) {
        if constexpr (requires { n->item; })
            ids.push_back(n->item->id);
        else
            ids.push_back(n->id);
        if (n->next) {
            EXPECT_EQ(n->next->prev, n);
        } else {
            EXPECT_EQ(list.last, n);
        }
    }
    return ids;
}

TEST(ListATOwn, DeletesEachItemExactlyOnce) {
    std::vector<int> log;
    {
        ListATOwn<Tracked> list;
        for (int id = 1; id <= 5; ++id)
            list.AppendItem(id % 2 ? new TrackedDerived(log, id) : new Tracked(log, id));
        EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(list.RemoveFirst());
        EXPECT_TRUE(list.RemoveLast());
        EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, 4}));
        // Removing deletes at once: first item 1, then item 5, each logging -id and then id.
        EXPECT_EQ(log, (std::vector<int>{-1, 1, -5, 5}));  // through the virtual destructor
    }
    // Item 3 is derived, hence -3 before 3.
    EXPECT_EQ(log, (std::vector<int>{-1, 1, -5, 5, 4, -3, 3, 2}));  // the rest, last to first

    ListATOwn<Tracked> one;
    EXPECT_FALSE(one.RemoveFirst());
    one.AppendItem(new Tracked(log, 9));
    // The result tells whether items remain. Removing the only item returns false, yet item 9 is
    // still deleted, as the log count below shows.
    EXPECT_FALSE(one.RemoveFirst());
    EXPECT_TRUE(one.IsEmpty());
    EXPECT_EQ(one.last, nullptr);
    EXPECT_FALSE(one.RemoveLast());
    one.AppendItem(new Tracked(log, 10));
    // DeleteAll deletes item 10, the log's tenth entry: eight from the first list, then 9 and 10.
    one.DeleteAll();
    EXPECT_TRUE(one.IsEmpty());
    EXPECT_EQ(log.back(), 10);
    EXPECT_EQ(log.size(), 10u);
}

TEST(ListAT, NonOwningListLeavesItemsAliveAndIterates) {
    std::vector<int> log;
    std::vector<Tracked> frames;
    // Reserving keeps the vector from reallocating, so pointers to its elements stay valid while
    // the list holds them.
    frames.reserve(3);
    for (int id = 1; id <= 3; ++id)
        frames.emplace_back(log, id);
    {
        ListAT<Tracked, ListNode<Tracked>> list;
        for (Tracked& f : frames)
            list.AppendItem(&f);
        // The iterator starts on the first item, so Item is read before the first Next, and Next
        // returns false once it is past the last item.
        ListAT_Iter<Tracked, ListNode<Tracked>> it(list);
        std::vector<int> seen{it.Item()->id};
        while (it.Next())
            seen.push_back(it.Item()->id);
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(it.start, list.first);
        // Removing from a non-owning list only unlinks. The frames are destroyed by the vector
        // after the log check, so the log stays empty.
        EXPECT_TRUE(list.RemoveLast());
        EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    }
    EXPECT_TRUE(log.empty());

    ListATOwn<Tracked> owned;
    owned.AppendItem(new Tracked(log, 7));
    ListATOwn_Iter<Tracked> single(owned);
    EXPECT_EQ(single.Item()->id, 7);
    // With one item the iterator is on it from the start, and Next at once reports false.
    EXPECT_FALSE(single.Next());
}

TEST(ListATr, ItemsThatAreTheirOwnNodes) {
    std::vector<int> log;
    {
        ListATr<LinkedItem> list;
        LinkedItem* items[4];
        for (int id = 0; id < 4; ++id)
            list.Append(items[id] = new LinkedItem(log, id));
        // Unlinked items are not deleted, and their links are cleared, as items[1]->prev shows.
        list.Unlink(items[1]);  // taken out, not deleted
        list.Unlink(items[0]);
        list.Unlink(items[3]);
        EXPECT_EQ(Ids(list), (std::vector<int>{2}));
        EXPECT_EQ(items[1]->prev, nullptr);
        list.Append(items[3]);
        list.Append(items[1]);
        EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, 1}));
        // Item 0 is no longer in the list, so the test deletes it. The list then deletes its items
        // from last to first: 1, 3, 2.
        delete items[0];
    }
    EXPECT_EQ(log, (std::vector<int>{0, 1, 3, 2}));
}

TEST(ListpT, CursorWalksFromOldestToNewest) {
    int items[3] = {10, 20, 30};
    ListpT<int> list;
    // An empty list reports false for First and Next and gives a null Current.
    EXPECT_FALSE(list.First());
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.Current(), nullptr);
    for (int& i : items)
        list.Append(&i);
    ASSERT_TRUE(list.First());
    std::vector<int> seen{*list.Current()};
    while (list.Next())
        seen.push_back(*list.Current());
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
    // Clear drops the nodes and the cursor but leaves the pointed-to ints untouched.
    list.Clear();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(items[0], 10);
}

TEST(ListpTIndex, SeekMovesBothWaysAndStopsAtTheEnds) {
    int items[3] = {10, 20, 30};
    ListpTIndex<int> list;
    // index is -1 while the list is empty, and a seek on an empty list returns null.
    EXPECT_EQ(list.index, -1);
    EXPECT_EQ(list.Seek(0), nullptr);
    for (int& i : items)
        list.Append(&i);
    EXPECT_EQ(list.count, 3u);
    // After appending, the cursor is on the first item, at index 0.
    EXPECT_EQ(list.index, 0);
    struct Case {
        i32 position;
        int* item;
        i32 indexAfter;
    };
    // Out-of-range seeks return null and leave the cursor at the nearest end. Seeking 5 from index
    // 1 stops at 2, and seeking -1 from 2 stops at 0.
    const Case cases[] = {
        {2, &items[2], 2}, {0, &items[0], 0}, {1, &items[1], 1}, {5, nullptr, 2}, {-1, nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.Seek(c.position), c.item) << c.position;
        EXPECT_EQ(list.index, c.indexAfter) << c.position;
        EXPECT_EQ(list.Current(), &items[c.indexAfter]);
    }
    list.Clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.index, -1);
}

TEST(ListU16, QueueOfValues) {
    ListU16 list;
    EXPECT_FALSE(list.RemoveFirst());
    for (u16 v : {7, 8, 9})
        list.Append(v);
    std::vector<u16> taken;
    bool more = true;
    // FirstValue is read before RemoveFirst. RemoveFirst returns false when it takes the last
    // value, which ends the loop after 9.
    while (more) {
        taken.push_back(list.FirstValue());
        more = list.RemoveFirst();
    }
    EXPECT_EQ(taken, (std::vector<u16>{7, 8, 9}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.last, nullptr);
    list.Append(1);  // left for the destructor
}

TEST(StackT, CopiesKeepTheOrderAndEmptyPopsAreReported) {
    RequirementRecorder recorder;
    StackT<u16> stack;
    for (u16 v : {1, 2, 3})
        stack.Push(v);
    StackT<u16> copy(stack);
    StackT<u16> assigned;
    assigned.Push(99);
    // The assignment replaces the 99, so the copy and the assigned stack both hold 1, 2, 3 in push
    // order and pop 3, 2, 1.
    assigned = stack;
    for (StackT<u16>* s : {&stack, &copy, &assigned}) {
        std::vector<u16> popped;
        while (!s->IsEmpty())
            popped.push_back(s->Pop());
        EXPECT_EQ(popped, (std::vector<u16>{3, 2, 1}));
    }
    EXPECT_TRUE(recorder.None());
    // Popping an empty stack returns 0 and raises requirement SAI0 once; the recorder held none
    // until then.
    EXPECT_EQ(stack.Pop(), 0u);
    EXPECT_EQ(recorder.Count("SAI0"), 1u);

    StackT<u32> tags;
    // Drop reports false on an empty stack; otherwise it discards the top and leaves the earlier
    // value on top.
    EXPECT_FALSE(tags.Drop());
    tags.Push(0xDEADBEEF);
    tags.Push(5);
    EXPECT_TRUE(tags.Drop());
    EXPECT_EQ(tags.Top(), 0xDEADBEEFu);
}

}  // namespace
