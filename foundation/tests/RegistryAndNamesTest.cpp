/*
 * Checks the dated unique names, which are built from today's date and a per-day counter kept in
 * the registry value S1, along with month abbreviations and the typed registry helpers. Each test
 * runs against an in-memory registry that is reset before and after, and the test clock is cleared
 * afterwards, so no test sees another's values or the real date. StoredS1 peeks at the raw counter
 * and gives an empty vector when it is missing or not a DWORD.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Dates.h"
#include "foundation/RegistryValues.h"
#include "foundation/StringA.h"
#include "foundation/UniqueDateName.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/TestClock.h"
#include "win/registry.h"

namespace {

// Noon on the given day, with every other field zero.
SYSTEMTIME Day(WORD y, WORD m, WORD d) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = m;
    t.wDay = d;
    t.wHour = 12;
    return t;
}

class NamesTest : public ::testing::Test {
protected:
    void SetUp() override { pel::UseMemoryRegistry(); }
    void TearDown() override {
        pel::ClearTestClock();
        pel::UseMemoryRegistry();
    }
    static std::vector<BYTE> StoredS1() {
        std::vector<BYTE> data;
        DWORD type = 0;
        if (!pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "S1", &type, &data) || type != REG_DWORD)
            data.clear();
        return data;
    }
};

TEST_F(NamesTest, NamesCountPerDayAndRestartOnTheNextDay) {
    ASSERT_TRUE(pel::SetTestClock(Day(2008, 12, 13)));
    EXPECT_EQ(TodayPackedDate(), 0x118D);
    StringA name(u32{0});
    MakeUniqueDateName(name);
    // The first number of the day is 0, shown as three digits.
    EXPECT_STREQ(name.Text(), "y08m12d13_000");
    SaveUniqueNameCounter();
    // Stored as the little-endian DWORD 0x118D0000: the number just used, 0, in the low bits, and
    // the day's packed date above it.
    EXPECT_EQ(StoredS1(), (std::vector<BYTE>{0x00, 0x00, 0x8D, 0x11}));
    MakeUniqueDateName(name);
    EXPECT_STREQ(name.Text(), "y08m12d13_001");
    // Not saved: the next name repeats the number.
    MakeUniqueDateName(name);
    EXPECT_STREQ(name.Text(), "y08m12d13_001");
    SaveUniqueNameCounter();

    ASSERT_TRUE(pel::SetTestClock(Day(2008, 12, 14)));
    // A new day starts again at 000.
    MakeUniqueDateName(name);
    EXPECT_STREQ(name.Text(), "y08m12d14_000");
    ASSERT_TRUE(pel::SetTestClock(Day(2016, 1, 2)));
    // The year shows as two digits, so 2016 becomes 16, and the month and day are zero-padded.
    MakeUniqueDateName(name);
    EXPECT_STREQ(name.Text(), "y16m01d02_000");
}

TEST_F(NamesTest, UnreadableCounterCountsAsZeroAndLargeNumbersFit) {
    ASSERT_TRUE(pel::SetTestClock(Day(2008, 12, 13)));
    // Stored with the wrong type: ignored.
    ASSERT_TRUE(pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "S1", REG_BINARY, "\5\0\x8D\x11", 4));
    StringA name(u32{0});
    MakeUniqueDateName(name);
    EXPECT_STREQ(name.Text(), "y08m12d13_000");

    // A small caller buffer grows to the 14 characters of numbers above 999.
    StringA small(u32{4});
    // The high 16 bits carry the packed date, the same 0x118D that TodayPackedDate gave for that
    // day.
    FormatUniqueDateName(small, 0x118D0000u | 1023);
    EXPECT_STREQ(small.Text(), "y08m12d13_1023");
    // Only the low 10 bits of the number show.
    FormatUniqueDateName(small, 0x118D0000u | 1024 | 7);
    EXPECT_STREQ(small.Text(), "y08m12d13_007");
}

TEST_F(NamesTest, MonthAbbreviations) {
    StringA m("keep");
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (u16 i = 1; i <= 12; ++i) {
        MonthAbbreviation(m, i);
        EXPECT_STREQ(m.Text(), names[i - 1]);
    }
    // A month past 12 gives Dec.
    MonthAbbreviation(m, 13);
    EXPECT_STREQ(m.Text(), "Dec");
    FILETIME ft{};
    GetSystemFileTime(&ft);
    // A nonzero high word shows that a time was filled in.
    EXPECT_NE(ft.dwHighDateTime, 0u);
}

TEST_F(NamesTest, TypedRegistryReadsAndWrites) {
    const char* key = "Software\\Test";
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, key));
    // Size 0 only creates the key.
    EXPECT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, key, "v", REG_DWORD, nullptr, 0));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, key));
    // The key exists, but no value was stored.
    EXPECT_FALSE(pel::PeekRegistryValue(HKEY_CURRENT_USER, key, "v", nullptr, nullptr));

    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, key, "Text", REG_SZ, "abc", 4));
    // Prefilled so that any write into the buffer would show.
    char buf[8] = "zzzzzzz";
    struct Case {
        const char* name;
        u32 type;
        u32 size;
        bool ok;
    };
    const Case cases[] = {
        {"text", REG_SZ, 4, true},      // names ignore case
        {"Text", REG_DWORD, 8, false},  // type mismatch
        {"Text", REG_SZ, 3, false},     // too long for the buffer
        {"Missing", REG_SZ, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key, c.name, c.type, buf, c.size), c.ok) << c.name;
    // The failing reads left the buffer alone, so it still holds the value from the first case.
    EXPECT_STREQ(buf, "abc");
    EXPECT_FALSE(ReadRegistryValue(HKEY_CURRENT_USER, "Software\\None", "Text", REG_SZ, buf, 8));

    // Deleting also ignores case, and it fails once the value is gone.
    EXPECT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, key, "TEXT"));
    EXPECT_FALSE(DeleteRegistryValue(HKEY_CURRENT_USER, key, "TEXT"));
    EXPECT_FALSE(ReadRegistryValue(HKEY_CURRENT_USER, key, "Text", REG_SZ, buf, 8));
}

}  // namespace
