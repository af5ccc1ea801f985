// Interning pools and index maps: growth, searching, the record limit and
// what a bad index gets.
#include "StyleTestSupport.h"

#include "document/StyleIndexMap.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Only the left field is nonzero, so each distinct v gives a distinct record and the pool never
// merges two of them.
RectMargins Margins(u16 v) { return RectMargins{v, 0, 0, 0}; }

// count records of RectMargins {i, 0, 0, 0} as the stream form of a pool.
std::vector<u8> MarginsPoolBytes(u32 count) {
    // The count is written as two bytes, low byte first, and each record as eight bytes with i in
    // the first two, low byte first. For example, i = 258 gives 02 01 followed by six zeros.
    std::vector<u8> b = {static_cast<u8>(count & 0xFF), static_cast<u8>(count >> 8)};
    for (u32 i = 0; i < count; ++i) {
        const u8 rec[8] = {static_cast<u8>(i & 0xFF), static_cast<u8>(i >> 8), 0, 0, 0, 0, 0, 0};
        b.insert(b.end(), rec, rec + 8);
    }
    return b;
}

// The pool holds 10, 11, 12 and 13 at indexes 0 to 3. Twelve is found at index 2 without adding a
// record, while the new value 99 is appended at index 4.
TEST(StylePool, FindOrAddReturnsTheFirstEqualRecord) {
    StylePool<RectMargins> pool;
    for (u16 v : {10, 11, 12, 13}) pool.FindOrAdd(Margins(v));
    EXPECT_EQ(2, pool.FindOrAdd(Margins(12)));
    EXPECT_EQ(4, pool.Count());
    EXPECT_EQ(4, pool.FindOrAdd(Margins(99)));
    EXPECT_EQ(5, pool.Count());
    EXPECT_EQ(99, pool.Get(4).left);
}

// Capacity is rounded up to a multiple of four: five additions give 8 and nine additions give 12.
TEST(StylePool, GrowsByFourSlots) {
    const struct {
        int additions;
        u16 capacity;
    } cases[] = {{1, 4}, {4, 4}, {5, 8}, {9, 12}};
    for (const auto& c : cases) {
        StylePool<RectMargins> pool;
        for (int i = 0; i < c.additions; ++i) pool.FindOrAdd(Margins(static_cast<u16>(i)));
        EXPECT_EQ(c.capacity, pool.Capacity()) << c.additions << " additions";
        EXPECT_EQ(c.additions, pool.Count());
    }
}

// Records that differ only in useInverse share index 0, and a different colour value takes the
// next index.
TEST(StylePool, ColoursInternByValueWhateverTheInverseFlag) {
    StylePool<ColourWithInverse> pool;
    ColourWithInverse plain(0x123456);
    ColourWithInverse inverted(0x123456);
    inverted.useInverse = 1;
    EXPECT_EQ(0, pool.FindOrAdd(plain));
    EXPECT_EQ(0, pool.FindOrAdd(inverted));
    EXPECT_EQ(1, pool.FindOrAdd(ColourWithInverse(0x123457)));
}

// Index 1 is past the single record, so Get answers with a default record and one "DBFF_0" report.
// The pool stays unchanged, and the later valid Get adds no second report.
TEST(StylePool, BadIndexIsReportedAndAnsweredWithADefaultRecord) {
    StylePool<RectMargins> pool;
    pool.FindOrAdd(RectMargins{1, 2, 3, 4});
    RequirementRecorder recorder;
    const RectMargins& got = pool.Get(1);
    EXPECT_TRUE(got.Equals(RectMargins{}));
    EXPECT_EQ(1u, recorder.Count("DBFF_0"));
    EXPECT_EQ(1, pool.Count());
    EXPECT_TRUE(pool.Get(0).Equals(RectMargins{1, 2, 3, 4}));
    EXPECT_EQ(1u, recorder.Count("DBFF_0"));
}

// Read replaces the five earlier records, and its capacity is exactly the three read instead of
// being rounded up to four.
TEST(StylePool, ReadBackHasCapacityEqualToCount) {
    StylePool<RectMargins> pool;
    for (u16 v = 0; v < 5; ++v) pool.FindOrAdd(Margins(v));
    BytesReader in(MarginsPoolBytes(3));
    ASSERT_TRUE(pool.Read(in));
    EXPECT_EQ(3, pool.Count());
    EXPECT_EQ(3, pool.Capacity());
    EXPECT_EQ(2, pool.Get(2).left);
}

// The pool takes at most 65535 records; the growth near the limit is computed
// without wrapping and a further record is refused.
TEST(StylePool, HoldsAtMost65535Records) {
    // 65532 records read leave three indexes below the limit. Those three additions land at 65532
    // to 65534, and capacity stops at 65535.
    StylePool<RectMargins> pool;
    BytesReader in(MarginsPoolBytes(65532));
    ASSERT_TRUE(pool.Read(in));
    RequirementRecorder recorder;
    for (u16 v = 0; v < 3; ++v) EXPECT_EQ(65532 + v, pool.FindOrAdd(RectMargins{v, 1, 1, 1}));
    EXPECT_EQ(65535, pool.Count());
    EXPECT_EQ(65535, pool.Capacity());
    EXPECT_TRUE(recorder.None());

    // The fourth new record is refused with kNoStyle and one "SPFoA_0" report, and the count stays
    // at the limit.
    EXPECT_EQ(kNoStyle, pool.FindOrAdd(RectMargins{7, 7, 7, 7}));
    EXPECT_EQ(1u, recorder.Count("SPFoA_0"));
    EXPECT_EQ(65535, pool.Count());
    // An equal record is still found in the full pool.
    EXPECT_EQ(65533, pool.FindOrAdd(RectMargins{1, 1, 1, 1}));
    // Index 65534 holds {2, 1, 1, 1} from the third addition, so its top is 1.
    EXPECT_EQ(1, pool.Get(65534).top);
}

// Set(i, v) grows the map to i + 10 entries, so index 3 gives 13 and index 20 gives 30. Unset
// entries and reads beyond the capacity give kNoStyle.
TEST(StyleIndexMap, GrowsToTheIndexPlusTen) {
    StyleIndexMap map;
    EXPECT_EQ(kNoStyle, map.Get(0));
    map.Set(3, 7);
    EXPECT_EQ(13, map.Capacity());
    for (u32 i = 0; i < 13; ++i) EXPECT_EQ(i == 3 ? 7 : kNoStyle, map.Get(i)) << i;
    EXPECT_EQ(kNoStyle, map.Get(20));
    map.Set(20, 5);
    EXPECT_EQ(30, map.Capacity());
    EXPECT_EQ(7, map.Get(3));
    EXPECT_EQ(5, map.Get(20));
}

}  // namespace
