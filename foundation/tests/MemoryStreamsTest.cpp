/*
 * Checks the in-memory byte reader and writer, whose operations are all-or-nothing. A read, skip
 * or write larger than what remains fails and leaves the position and buffer untouched, while
 * zero-length requests succeed even at the end. It also checks that a writer carrying two side
 * text streams is found by a run-time type test, and that it fills its three buffers
 * independently.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/ByteStreams.h"
#include "foundation/StringA.h"

namespace {

TEST(FileBinRdMem, ShortReadsConsumeNothing) {
    const u8 bytes[] = {1, 2, 3, 4, 5, 6, 7};
    FileBinRdMem in(bytes, sizeof bytes);
    u8 buf[8] = {};
    ASSERT_TRUE(in.Skip(4));
    EXPECT_FALSE(in.Read(buf, 4));  // 3 left
    EXPECT_EQ(in.remaining, 3u);
    // Skip keeps the same rule as Read, so the 3 bytes are still there.
    EXPECT_FALSE(in.Skip(4));
    EXPECT_EQ(in.remaining, 3u);
    ASSERT_TRUE(in.Read(buf, 3));
    EXPECT_EQ(buf[0], 5);
    EXPECT_EQ(buf[2], 7);
    EXPECT_TRUE(in.Read(buf, 0));
    EXPECT_TRUE(in.Skip(0));
    u8 b = 0xEE;
    // A failed ReadByte leaves the destination byte as it was.
    EXPECT_FALSE(in.ReadByte(&b));
    EXPECT_EQ(b, 0xEE);

    // The length limits this reader to the first 2 bytes, whatever the array holds.
    FileBinRdMem again(bytes, 2);
    EXPECT_TRUE(again.ReadByte(&b));
    EXPECT_EQ(b, 1);
    EXPECT_EQ(again.remaining, 1u);
}

TEST(FileBinWrMem, AWriteThatDoesNotFitWritesNothing) {
    u8 room[6];
    std::fill(room, room + 6, 0xEE);
    // The writer gets 5 of the 6 bytes, and the sixth, left as 0xEE, shows that nothing is written
    // past the limit.
    FileBinWrMem out(room, 5);
    EXPECT_TRUE(out.Write("abc", 3));
    // With 2 bytes left, a 3-byte write fails and leaves room[3] untouched.
    EXPECT_FALSE(out.Write("xyz", 3));
    EXPECT_EQ(out.remaining, 2u);
    EXPECT_EQ(room[3], 0xEE);
    EXPECT_TRUE(out.WriteByte('d'));
    EXPECT_TRUE(out.Write("e", 1));
    EXPECT_FALSE(out.WriteByte('f'));
    EXPECT_TRUE(out.Write("", 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(room), 6), "abcde\xEE");
}

// Writers find the text side streams through a run-time type test on the
// stream they are given; only the auxiliary-text writer has them.
TEST(WrStreamAuxTxtMem, CarriesTwoTextStreamsBesideTheRecords) {
    u8 records[16], ansi[4], wide[8];
    WrStreamAuxTxtMem aux;
    aux.cursor = records;
    aux.remaining = sizeof records;
    aux.ansiText = FileBinWrMem(ansi, sizeof ansi);
    aux.wideText = FileBinWrMem(wide, sizeof wide);
    u8 plainRoom[16];
    FileBinWrMem plain(plainRoom, sizeof plainRoom);
    // The same record goes to both streams, but only aux passes the dynamic_cast, so only its side
    // streams receive text.
    for (IWrStream* out : {static_cast<IWrStream*>(&aux), static_cast<IWrStream*>(&plain)}) {
        EXPECT_TRUE(StringA("rec").Write(*out));
        if (auto* side = dynamic_cast<IWrStreamAuxTxt*>(out)) {
            EXPECT_TRUE(side->AnsiTextStream()->Write("hi", 2));
            // u"hi" is two 16-bit units, and the length counts bytes, so 4 of the 8 wide bytes are
            // used.
            EXPECT_TRUE(side->WideTextStream()->Write(u"hi", 4));
        }
    }
    EXPECT_EQ(aux.remaining, 12u);
    // The record is "rec" after a one-byte length of 3, 4 bytes in all, so 12 of 16 remain in each
    // record stream.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(records), 4), "\x03rec");
    EXPECT_EQ(aux.ansiText.remaining, 2u);
    EXPECT_EQ(aux.wideText.remaining, 4u);
    EXPECT_EQ(wide[2], 'i');
    EXPECT_EQ(plain.remaining, 12u);
}

}  // namespace
