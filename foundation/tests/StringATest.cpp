/*
 * Tests StringA, a narrow string whose length and capacity are kept apart: its stored form in byte
 * streams and the three ways of reading it back, how damaged stored lengths fail, exact growth,
 * searching, shortening, comparisons and prefix stripping, plus StringAI, which carries a number
 * beside its text. Stored writes a string into a memory stream sized from StreamSize and returns
 * the bytes the stream consumed. RecordingRdStream and HookedString wrap the stream and the string
 * so the tests can see the largest single read and every call of the change hook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ByteStreams.h"
#include "foundation/CountedLength.h"
#include "foundation/StringA.h"
#include "foundation/testsupport/FuzzHarness.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// The eight spare bytes mean a StreamSize that is too small does not make the write fail. The
// result is the room minus what the stream reports as remaining, which is the real count of bytes
// written, so the caller can check StreamSize against it.
std::string Stored(const StringA& s) {
    std::vector<u8> room(s.StreamSize() + 8);
    FileBinWrMem out(room.data(), static_cast<u32>(room.size()));
    EXPECT_TRUE(s.Write(out));
    return std::string(reinterpret_cast<const char*>(room.data()), room.size() - out.remaining);
}

// A memory stream that also records the largest single request, to show that
// a stored length from outside never turns into one huge read or buffer.
class RecordingRdStream : public FileBinRdMem {
public:
    using FileBinRdMem::FileBinRdMem;
    // The request size is recorded before the base read runs, so a read that fails still counts.
    bool Read(void* buf, u32 n) override {
        largest = std::max(largest, n);
        return FileBinRdMem::Read(buf, n);
    }
    u32 largest = 0;
};

// Counts the change hook.
class HookedString : public StringA {
public:
    using StringA::StringA;
    // No call is expected when a read fails, and one call is expected for each change the string
    // accepts.
    void OnChanged() override { ++changes; }
    int changes = 0;
};

// Each case pairs a text length with its expected stored prefix. Below 255 the prefix is a single
// length byte. From 255 it is a 0xFF marker and then four more bytes. 70000 is larger than the 64
// KiB step used when reading.
TEST(StringAStream, StoredFormsAndRoundTrips) {
    struct Case {
        u32 length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, std::string("\x00", 1)},
        {1, "\x01"},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00\x00\x00", 5)},
        {70000, std::string("\xFF\x70\x11\x01\x00", 5)},  // above one read step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The letters cycle from a to z, so a chunk put in the wrong place during a stepped read
        // changes the text.
        std::string text(c.length, 'x');
        for (u32 i = 0; i < c.length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        StringA s(text.c_str());
        std::string bytes = Stored(s);
        EXPECT_EQ(bytes, c.prefix + text);
        EXPECT_EQ(s.StreamSize(), bytes.size());

        FileBinRdMem in1(bytes.data(), static_cast<u32>(bytes.size()));
        StringA viaCtor(in1);
        EXPECT_EQ(viaCtor.Text(), text);
        // A read sizes the buffer to exactly the stored length.
        EXPECT_EQ(viaCtor.Capacity(), c.length);
        EXPECT_EQ(in1.remaining, 0u);

        FileBinRdMem in2(bytes.data(), static_cast<u32>(bytes.size()));
        StringA* created = StringA::CreateFromStream(in2);
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(created->Equals(text.c_str()));
        delete created;

        FileBinRdMem in3(bytes.data(), static_cast<u32>(bytes.size()));
        EXPECT_TRUE(StringA::SkipInStream(in3));
        EXPECT_EQ(in3.remaining, 0u);
    }
    // An empty string with capacity 255 stores a single zero byte.
    EXPECT_EQ(Stored(StringA(255u)), std::string("\x00", 1));  // the length counts, not the capacity
}

// lengthReadable says whether the length field itself is complete. When it is, the read still
// fails because fewer text bytes follow than were claimed.
TEST(StringAStream, DamagedStoredLengthsFailLikeShortReads) {
    struct Case {
        std::string bytes;
        bool lengthReadable;
    };
    const Case cases[] = {
        {"", false},
        {"\xFF", false},
        {std::string("\xFF\x01\x00", 3), false},
        {std::string("\x05" "abc", 4), true},
        {std::string("\xFF\xFF\xFF\xFF\xFF" "abc", 8), true},       // 4 GiB - 1 claimed, 3 present
        {std::string("\xFF\x00\x00\x00\x80" "abcdef", 11), true},  // 2 GiB claimed
    };
    // None of these inputs may trip a requirement. They must fail as plain short reads.
    RequirementRecorder recorder;
    for (const auto& [bytes, lengthReadable] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        RecordingRdStream in1(bytes.data(), static_cast<u32>(bytes.size()));
        {
            // Neither a read nor a buffer grows beyond the first step for a
            // length whose bytes are not there.
            fuzz::AllocationBudget allocations(SIZE_MAX);
            // The budget of SIZE_MAX limits nothing; it only records sizes. Where allocations can
            // be measured, the largest one may be one read step plus 16 bytes, so a claimed 4 GiB
            // length is never allocated up front.
            EXPECT_EQ(StringA::CreateFromStream(in1), nullptr);
            if (fuzz::AllocationsMeasured()) {
                EXPECT_LE(allocations.Largest(), 64u * 1024u + 16u);
            }
        }
        EXPECT_LE(in1.largest, 64u * 1024u);

        FileBinRdMem in2(bytes.data(), static_cast<u32>(bytes.size()));
        StringA viaCtor(in2);
        // When the constructor fails, it leaves an empty string with zero capacity that is still
        // terminated.
        EXPECT_EQ(viaCtor.Length(), 0u);
        EXPECT_EQ(viaCtor.Capacity(), 0u);
        EXPECT_EQ(viaCtor.Text()[0], 0);

        FileBinRdMem in3(bytes.data(), static_cast<u32>(bytes.size()));
        HookedString s("keep");
        EXPECT_FALSE(s.Read(in3));
        // Read keeps the old text if not even the length could be read. It empties the string if
        // the length was read but the text was short. In neither case does the hook fire.
        EXPECT_STREQ(s.Text(), lengthReadable ? "" : "keep");
        EXPECT_EQ(s.changes, 0);

        FileBinRdMem in4(bytes.data(), static_cast<u32>(bytes.size()));
        EXPECT_FALSE(StringA::SkipInStream(in4));
    }
    EXPECT_TRUE(recorder.None());
}

// The text is 300 bytes, so the stored form is a 5-byte prefix plus 300 bytes, 305 in all. A room
// of 0, 1 or 4 cuts the write inside the prefix, 5 cuts it just before the text, and 304 is one
// byte short.
TEST(StringAStream, WriteStopsAtTheFirstFailedWrite) {
    StringA s(std::string(300, 'w').c_str());
    for (u32 room : {0u, 1u, 4u, 5u, 304u}) {
        std::vector<u8> buf(room + 1, 0xEE);
        FileBinWrMem out(buf.data(), room);
        EXPECT_FALSE(s.Write(out)) << room;
    }
}

// Capacity grows only to the exact length needed. "abc" fits in 3, appending "defg" gives 7, and
// appending 'h' gives 8. Appending the string's own 8 characters gives 16, even though the source
// buffer is replaced during the append.
TEST(StringA, GrowthIsExactAndAppendedTextStaysWhole) {
    StringA s("ab", 3);
    EXPECT_EQ(s.Capacity(), 3u);
    s.Append("c");
    EXPECT_EQ(s.Capacity(), 3u);  // fits: buffer kept
    s.Append("defg");
    EXPECT_STREQ(s.Text(), "abcdefg");
    EXPECT_EQ(s.Capacity(), s.Length());
    s.AppendChar('h');
    EXPECT_STREQ(s.Text(), "abcdefgh");
    EXPECT_EQ(s.Capacity(), 8u);
    s.Append(s.Text());  // its own text, while the buffer is replaced
    EXPECT_STREQ(s.Text(), "abcdefghabcdefgh");
    s.Assign("xyz");
    // Shorter text reuses the buffer, so the capacity stays at 16.
    EXPECT_EQ(s.Capacity(), 16u);  // assignment reuses the buffer
    // The source starts inside the string's own buffer and overlaps the destination.
    s.Assign(s.Text() + 1);
    EXPECT_STREQ(s.Text(), "yz");
    s.AssignNumber(INT32_MIN).AppendNumber(7);
    // The result is "-2147483648" followed by the appended "7".
    EXPECT_STREQ(s.Text(), "-21474836487");
    s.AssignChar('q');
    EXPECT_STREQ(s.Text(), "q");
    StringA copy(s, 40);
    EXPECT_EQ(copy.Capacity(), 40u);
    EXPECT_STREQ(StringA(nullptr, 0).Text(), "");
    // A capacity smaller than the text is raised to the text's length, 7.
    EXPECT_EQ(StringA("toolong", 2).Capacity(), 7u);
}

// FindLast returns the text length both when the character is absent and when its last position is
// 0, as ".ext" shows. FindLastOrNone tells these two cases apart, returning 0 and -1.
TEST(StringA, FindLastAndLengthChanges) {
    const std::pair<const char*, u32> findLast[] = {{"name", 4}, {".ext", 4}, {"a.b.c", 3}, {"", 0}};
    for (const auto& [text, want] : findLast)
        EXPECT_EQ(StringA(text).FindLast('.'), want) << text;
    EXPECT_EQ(StringA(".ext").FindLastOrNone('.'), 0);
    EXPECT_EQ(StringA("name").FindLastOrNone('.'), -1);

    HookedString s("abc");
    // Dropping more characters than the string holds empties it and returns false, yet the hook
    // still counts one change.
    EXPECT_FALSE(s.DropLast(5));
    EXPECT_STREQ(s.Text(), "");
    EXPECT_EQ(s.changes, 1);
    EXPECT_FALSE(s.DropLastChar());
    EXPECT_EQ(s.changes, 1);

    s.Assign("a.b.c");
    s.changes = 0;
    // FindLast gives 3 for "a.b.c", so SetLength cuts the text at its last dot. A length above the
    // capacity is refused.
    EXPECT_TRUE(s.SetLength(s.FindLast('.')));
    EXPECT_STREQ(s.Text(), "a.b");
    EXPECT_FALSE(s.SetLength(s.Capacity() + 1));
    EXPECT_FALSE(s.Truncate(4));
    // This success, the successful SetLength above and the DropLastChar below make up the three
    // counted changes.
    EXPECT_TRUE(s.Truncate(1));
    EXPECT_TRUE(s.DropLastChar());
    EXPECT_EQ(s.changes, 3);

    StringA direct(5u);
    // The five characters fill the whole capacity, so UpdateLength must stop at the capacity when
    // no zero byte is found.
    std::copy_n("hello", 5, direct.Buffer());  // no terminator inside the capacity
    EXPECT_EQ(direct.UpdateLength(), 5u);
    std::copy_n("hi\0", 3, direct.Buffer());
    EXPECT_EQ(direct.UpdateLength(), 2u);
    EXPECT_STREQ(direct.Text(), "hi");
}

TEST(StringA, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        bool equals;
        bool equalsIgnoreCase;
    };
    // Only ASCII letters fold. '[' and '{', and '@' and '`', differ by the same bit as case pairs
    // do, and the two bytes above 0x7F stay unequal.
    const Case cases[] = {
        {"abc", "abc", true, true},
        {"abc", "abcd", false, false},
        {"abcd", "abc", false, false},
        {"abc", "abc ", false, false},  // the terminator is not a blank
        {"Readme.TXT", "readme.txt", false, true},
        {"[", "{", false, false},  // only letters fold
        {"@", "`", false, false},
        {"\xC9", "\xE9", false, false},
        {"", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        StringA a(c.a);
        EXPECT_EQ(a.Equals(c.b), c.equals);
        EXPECT_EQ(a.Differs(c.b), !c.equals);
        EXPECT_EQ(a.EqualsIgnoreCase(c.b), c.equalsIgnoreCase);
        EXPECT_EQ(a.EqualsIgnoreCase(StringA(c.b)), c.equalsIgnoreCase);
    }
}

TEST(StringA, ComparisonsStopAtTheFirstDifference) {
    // A shorter text in a buffer of exactly its size: reading past its
    // terminator would be caught by AddressSanitizer.
    StringA text("abcdefgh");
    for (const char* shorter : {"", "ab", "ABC"}) {
        // n counts the terminator, so the copy fills its buffer exactly.
        size_t n = std::char_traits<char>::length(shorter) + 1;
        std::unique_ptr<char[]> exact(new char[n]);
        std::copy_n(shorter, n, exact.get());
        EXPECT_FALSE(text.Equals(exact.get()));
        EXPECT_FALSE(text.EqualsIgnoreCase(exact.get()));
    }
}

TEST(StringA, AssignAfterPrefix) {
    HookedString s("old");
    StringA source("/home/u/docs/file.pmt");
    EXPECT_TRUE(s.AssignAfterPrefix(source, StringA("/home/u/docs/")));
    EXPECT_STREQ(s.Text(), "file.pmt");
    // A prefix longer than the source, or one that does not match, is refused. The text is left
    // unchanged and the hook is not called, so only one change is counted.
    EXPECT_FALSE(s.AssignAfterPrefix(StringA("/a"), StringA("/a/b")));
    EXPECT_FALSE(s.AssignAfterPrefix(source, StringA("/home/x")));
    EXPECT_STREQ(s.Text(), "file.pmt");
    EXPECT_EQ(s.changes, 1);
    // The source and the destination are the same string.
    EXPECT_TRUE(s.AssignAfterPrefix(s, StringA("file")));  // from itself
    EXPECT_STREQ(s.Text(), ".pmt");
}

TEST(StringAI, CarriesItsValue) {
    // The arguments are the text, then the value, then the capacity. The constructor with two
    // numbers takes the value and then the capacity.
    StringAI a("item", 42, 10);
    StringAI b(7, 3);
    StringAI c(StringA("x"), 9, 0);
    EXPECT_STREQ(a.Text(), "item");
    EXPECT_EQ(a.Capacity(), 10u);
    EXPECT_EQ(a.value, 42u);
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.value, 7u);
    EXPECT_STREQ(c.Text(), "x");
    EXPECT_EQ(c.value, 9u);
}

}  // namespace
