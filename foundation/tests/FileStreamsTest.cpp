/*
 * Tests FileBinRd and FileBinWr on real files in a TempDir: typed little-endian reads, skips,
 * seeks and read-ahead edges, sizes past 2 and 4 GiB on sparse files, and plain and safe-replace
 * writes. The RequirementRecorder counts named reports such as "FBRsrc", one per missing byte.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>
#include <sys/resource.h>

#include "foundation/FileStreams.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"
#include "win/errors.h"

namespace {

// Counts directory entries, so the safe-replace test can show that no temporary file is left
// beside the target.
size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

class FileBinRdTest : public ::testing::Test {
protected:
    std::string Make(const std::string& bytes) {
        std::string path = dir.File("in.bin");
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }
    TempDir dir;
    RequirementRecorder recorder;
};

TEST_F(FileBinRdTest, TypedReadsAreLittleEndianAndReportMissingBytes) {
    // Bytes 01 02 03 04 give ReadU32 0x04030201, FF 00 gives 255 and FE FF FF FF gives -2; AA BB
    // are left for the short read.
    FileBinRd in(Make(std::string("\x01\x02\x03\x04\xFF\x00\xFE\xFF\xFF\xFF\xAA\xBB", 12)).c_str());
    ASSERT_TRUE(in.IsOpen());
    EXPECT_EQ(in.Size(), 12);
    EXPECT_EQ(in.ReadU32(), 0x04030201u);
    EXPECT_EQ(in.ReadU16(), 255u);
    EXPECT_EQ(in.ReadI32(), -2);
    EXPECT_TRUE(recorder.None());
    // Only AA BB remain and fill the low bytes; the missing two read as 0 and each adds one
    // "FBRsrc".
    EXPECT_EQ(in.ReadU32(), 0xBBAAu);  // two bytes there, two missing
    EXPECT_EQ(recorder.Count("FBRsrc"), 2u);
    EXPECT_EQ(in.ReadU8(), 0u);
    EXPECT_EQ(recorder.Count("FBRsrc"), 3u);
    EXPECT_EQ(in.lastIoOk, 1u);  // the end of a file is no I/O error

    u8 b[2];
    in.RewindFile();
    EXPECT_TRUE(in.ReadRecord(b, 0));  // reported, then an empty read
    EXPECT_TRUE(recorder.Fired("FBRsr"));
    // A length of -1 makes ReadRecord1 fail and report "FBRsr1", unlike ReadRecord's true for 0.
    EXPECT_FALSE(in.ReadRecord1(b, -1));
    EXPECT_TRUE(recorder.Fired("FBRsr1"));
    EXPECT_TRUE(in.ReadRecord(b, 2));
    // After the rewind the record is the file's first two bytes, so b[1] is 02.
    EXPECT_EQ(b[1], 0x02);
}

TEST_F(FileBinRdTest, SkipsSeeksAndAvailableReads) {
    std::string bytes(10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    FileBinRd in(Make(bytes).c_str(), 1);
    EXPECT_TRUE(in.Skip(0));
    EXPECT_TRUE(in.Skip(9995));
    EXPECT_EQ(in.Tell(), 9995u);
    // Skip(6) fails, yet it still moves the position to the end, 10000.
    EXPECT_FALSE(in.Skip(6));  // 5 left
    EXPECT_EQ(in.Position(), 10000u);

    EXPECT_TRUE(in.SeekTo(100));
    EXPECT_TRUE(in.SeekBy(-50));
    // 100 - 50 = 50, so the byte is 350 truncated to 8 bits, 94.
    EXPECT_EQ(in.ReadU8(), static_cast<u8>(50 * 7));
    // From 51, a step back of 100 would go before the start, so it is refused.
    EXPECT_FALSE(in.SeekBy(-100));
    EXPECT_EQ(in.SeekEnd(), 10000u);
    IStreamRead& typed = in;
    EXPECT_EQ(typed.Rewind(), 0u);

    InterfDataStream& data = in;
    char buf[8000];
    // ReadAvailable returns what it could read: 8000 of the 10000, then the last 2000, then 0 at
    // the end.
    EXPECT_EQ(data.ReadAvailable(buf, 8000), 8000u);
    EXPECT_EQ(data.ReadAvailable(buf, 8000), 2000u);
    EXPECT_EQ(std::string(buf, 2000), bytes.substr(8000));
    EXPECT_EQ(data.ReadAvailable(buf, 8000), 0u);
    data.Rewind();
    EXPECT_EQ(in.Tell(), 0u);
    EXPECT_TRUE(recorder.None());
}

TEST_F(FileBinRdTest, MissingFileFailsEveryRead) {
    FileBinRd in(dir.File("absent").c_str());
    EXPECT_FALSE(in.IsOpen());
    // A file that did not open has size -1 and lastIoOk 0, unlike the end-of-file case.
    EXPECT_EQ(in.Size(), -1);
    u8 b;
    EXPECT_FALSE(in.Read(&b, 1));
    EXPECT_EQ(in.lastIoOk, 0u);
    EXPECT_FALSE(in.Skip(1));
    EXPECT_EQ(in.ReadU8(), 0u);
    EXPECT_TRUE(recorder.Fired("FBRsrc"));
}

TEST_F(FileBinRdTest, FilesOf2GiBAndMoreOpen) {
    const std::pair<u64, i32> cases[] = {
        {0x7FFFFFFFull, 0x7FFFFFFF},
        {0x80000000ull, 0x7FFFFFFF},
        {0x100000003ull, 0x7FFFFFFF},
    };
    // Size stays capped at 0x7FFFFFFF from 2^31 - 1 bytes up, while Size64 gives the exact length;
    // the sparse file reads as zeros.
    for (const auto& [bytes, size] : cases) {
        std::string path = dir.File("big.bin");
        ASSERT_TRUE(WriteWholeFile(path, ""));
        std::filesystem::resize_file(path, bytes);  // sparse
        FileBinRd in(path.c_str());
        ASSERT_TRUE(in.IsOpen()) << bytes;
        EXPECT_EQ(in.Size(), size);
        EXPECT_EQ(in.Size64(), static_cast<i64>(bytes));
        EXPECT_EQ(in.ReadU32(), 0u);
    }
}

// Reads, skips and seeks that start, end or cross the edges of the
// read-ahead buffer, each checked against the file's bytes: what comes back,
// the result, the position after it, and the reports at the end.
TEST_F(FileBinRdTest, ReadAheadKeepsEveryReadAndPositionExact) {
    const u32 kSize = 200000;
    const u32 B = FileBinRd::kReadAhead;
    std::string bytes(kSize, '\0');
    for (u32 i = 0; i < kSize; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    // The expected ReadU32 value at a position, with bytes past the end taken as 0, as a short
    // typed read returns them.
    auto le32 = [&](u64 at) {
        u32 v = 0;
        for (u32 k = 0; k < 4; ++k)
            if (at + k < kSize)
                v |= static_cast<u32>(static_cast<u8>(bytes[at + k])) << (8 * k);
        return v;
    };
    enum Op { SeekTo, SeekBy, Read, Skip, ReadU32, Available };
    struct Step {
        Op op;
        i64 arg;
        bool ok;           // the call's result (not used for Available)
        u64 positionAfter;
        u32 missingBytes;  // "FBRsrc" reports the step adds
    };
    // Each positionAfter follows from the one before: Skip(B - 12) from 10 ends at B - 2, so the
    // next ReadU32 takes two bytes before the buffer edge and two after it.
    const Step steps[] = {
        {Read, 10, true, 10, 0},
        {Skip, B - 12, true, B - 2, 0},
        {ReadU32, 0, true, B + 2, 0},      // two bytes from each buffer
        {SeekTo, 10, true, 10, 0},         // back before the buffer
        {ReadU32, 0, true, 14, 0},
        {SeekBy, -4, true, 10, 0},         // inside the buffer
        {ReadU32, 0, true, 14, 0},
        {SeekBy, B, true, B + 14, 0},
        {SeekBy, -20, true, B - 6, 0},     // into the bytes read before
        {Read, 3 * B / 2, true, B - 6 + 3 * B / 2, 0},  // larger than the buffer
        {SeekTo, 5, true, 5, 0},
        {Available, 70000, true, 70005, 0},
        {SeekBy, -70006, false, 70005, 0},  // before the start: refused, nothing moves
        {SeekTo, kSize - 2, true, kSize - 2, 0},
        {ReadU32, 0, true, kSize, 2},      // two bytes there, two missing
        {SeekTo, kSize - 3, true, kSize - 3, 0},
        {Read, 4, false, kSize, 0},        // short read: takes the 3 there
        {Skip, 1, false, kSize, 0},
        {SeekTo, kSize - 5, true, kSize - 5, 0},
        {Available, 100, true, kSize, 0},
        {SeekTo, kSize + 1000, true, kSize + 1000, 0},  // past the end: allowed
        {Read, 1, false, kSize + 1000, 0},
        {Available, 8, true, kSize + 1000, 0},
        {SeekBy, -1000 - 4, true, kSize - 4, 0},
        {Skip, 4, true, kSize, 0},
    };
    FileBinRd in(Make(bytes).c_str());
    ASSERT_TRUE(in.IsOpen());
    std::vector<char> buf(2 * B);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        const u64 from = in.Tell();
        const size_t reportsBefore = recorder.Count("FBRsrc");
        switch (s.op) {
        case SeekTo:
            EXPECT_EQ(in.SeekTo(static_cast<u64>(s.arg)), s.ok);
            break;
        case SeekBy:
            EXPECT_EQ(in.SeekBy(static_cast<i32>(s.arg)), s.ok);
            break;
        case Read: {
            // The 0x5A fill makes any bytes a read left unwritten show in the comparison below.
            std::fill(buf.begin(), buf.end(), '\x5A');
            EXPECT_EQ(in.Read(buf.data(), static_cast<u32>(s.arg)), s.ok);
            const u64 got = s.positionAfter - from;
            // got is how far the position moved; min keeps substr's start at kSize at most, so
            // past the end it compares two empty strings instead of throwing.
            EXPECT_EQ(std::string(buf.data(), got), bytes.substr(std::min<u64>(from, kSize), got));
            break;
        }
        case Skip:
            EXPECT_EQ(in.Skip(static_cast<u32>(s.arg)), s.ok);
            break;
        case ReadU32:
            EXPECT_EQ(in.ReadU32(), le32(from));
            break;
        case Available: {
            const u32 got = in.ReadAvailable(buf.data(), static_cast<u32>(s.arg));
            EXPECT_EQ(got, s.positionAfter - from);
            EXPECT_EQ(std::string(buf.data(), got), bytes.substr(std::min<u64>(from, kSize), got));
            break;
        }
        }
        EXPECT_EQ(in.Tell(), s.positionAfter);
        EXPECT_EQ(in.Position(), s.positionAfter);
        // Only the "FBRsrc" reports this step added are counted: 2 for the ReadU32 at kSize - 2,
        // and 0 for every other step.
        EXPECT_EQ(recorder.Count("FBRsrc") - reportsBefore, s.missingBytes);
        if (s.op != SeekTo && s.op != SeekBy) {
            EXPECT_EQ(in.lastIoOk, 1u);  // the end of the file is no I/O error
        }
    }
    EXPECT_EQ(in.SeekEnd(), kSize);
    EXPECT_EQ(in.RewindFile(), 0u);
    EXPECT_EQ(in.ReadU8(), static_cast<u8>(bytes[0]));
}

// Positions beyond 4 GiB, on a sparse file with marks written at 4 GiB - 2
// and 4 GiB + 300000: seeking there, reading across the 4 GiB edge, skipping past it,
// and the size and end position.
TEST_F(FileBinRdTest, PositionsBeyond4GiBAreExact) {
    const u64 kFour = 0x100000000ull, kFive = kFour + 300000;
    std::string path = dir.File("huge.bin");
    ASSERT_TRUE(WriteWholeFile(path, ""));
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Writing only at kFour - 2 and at kFive leaves the rest unwritten, so the file is sparse
        // and 4 GiB + 300004 bytes long.
        f.seekp(static_cast<std::streamoff>(kFour - 2));
        f.write("ABCD", 4);
        f.seekp(static_cast<std::streamoff>(kFive));
        f.write("tail", 4);
        ASSERT_TRUE(f.good());
    }
    FileBinRd in(path.c_str());
    ASSERT_TRUE(in.IsOpen());
    EXPECT_EQ(in.Size64(), static_cast<i64>(kFive + 4));
    EXPECT_EQ(in.Size(), 0x7FFFFFFF);
    EXPECT_TRUE(in.SeekTo(kFour - 2));
    // "AB" ends below 4 GiB and "CD" starts at it, so the read crosses the 32-bit boundary;
    // SeekBy(-3) then goes back to kFour - 1, the "B".
    EXPECT_EQ(in.ReadU32(), 0x44434241u);  // "ABCD" across the edge
    EXPECT_EQ(in.Tell(), kFour + 2);
    EXPECT_TRUE(in.SeekBy(-3));
    EXPECT_EQ(in.ReadU8(), 'B');
    EXPECT_TRUE(in.Skip(static_cast<u32>(kFive - kFour)));
    EXPECT_EQ(in.Position(), kFive);
    char tail[8] = {};
    // Only the 4 bytes "tail" exist at kFive, so the 8-byte read fails after taking them, and the
    // position stops at the end.
    EXPECT_FALSE(in.Read(tail, 8));
    EXPECT_EQ(std::string(tail, 4), "tail");
    EXPECT_EQ(in.Tell(), kFive + 4);
    EXPECT_EQ(in.SeekEnd(), kFive + 4);
    IStreamRead& typed = in;
    EXPECT_EQ(typed.Rewind(), 0u);
    EXPECT_TRUE(typed.SeekTo(kFive + 2));
    EXPECT_EQ(typed.ReadU16(), 0x6C69u);  // "il"
    EXPECT_TRUE(recorder.None());
}

TEST_F(FileBinRdTest, RefClearsItsOwnersField) {
    FileBinRd* owner = nullptr;
    {
        // The Ref form takes the address of its owner's pointer and nulls it on destruction, which
        // the check after the block shows.
        FileBinRd_Ref in(Make("x").c_str(), &owner);
        owner = &in;
        EXPECT_EQ(owner->ReadU8(), 'x');
    }
    EXPECT_EQ(owner, nullptr);
}

TEST(FileBinWr, PlainModeReplacesInPlace) {
    TempDir dir;
    std::string path = dir.File("out.txt");
    {
        FileBinWr out(path.c_str());
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(out.openError, 0u);
        EXPECT_TRUE(out.WriteText("first"));
    }
    EXPECT_EQ(ReadWholeFile(path), "first");
    {
        FileBinWr out(path.c_str());
        // Opening an existing file in plain mode succeeds and reports ERROR_ALREADY_EXISTS; the
        // write of "ab" then replaces "first" entirely.
        EXPECT_EQ(out.openError, ERROR_ALREADY_EXISTS);
        EXPECT_TRUE(out.Write("ab", 2));
        EXPECT_EQ(out.lastIoOk, 1u);
        EXPECT_TRUE(out.Commit());
        EXPECT_FALSE(out.IsOpen());
    }
    EXPECT_EQ(ReadWholeFile(path), "ab");
    {
        FileBinWr out(path.c_str(), CREATE_NEW);
        EXPECT_FALSE(out.IsOpen());
        // CREATE_NEW refuses the existing file, and writes on the unopened writer fail with
        // lastIoOk 0.
        EXPECT_EQ(out.openError, ERROR_FILE_EXISTS);
        EXPECT_FALSE(out.Write("x", 1));
        EXPECT_EQ(out.lastIoOk, 0u);
    }
    {
        FileBinWr out(path.c_str());
        out.Write("partial", 7);
        out.Abandon();  // plain mode: the partly written file goes
        EXPECT_FALSE(out.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Every way a safe-replace save can end: only a commit after complete writes
// replaces the file; everything else leaves the old file and no temporary.
TEST(FileBinWr, SafeReplaceKeepsTheOldFileUnlessCommitted) {
    enum End { Commit, AbandonIt, DropIt, FailedWrite };
    struct Case {
        End end;
        bool targetExists;
        bool committed;
    };
    const Case cases[] = {
        {Commit, true, true},        {Commit, false, true},        {AbandonIt, true, false},
        {AbandonIt, false, false},   {DropIt, true, false},        {FailedWrite, true, false},
    };
    std::string payload(200000, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.end << " exists " << c.targetExists);
        TempDir dir;
        std::string path = dir.File("doc.pmt");
        if (c.targetExists) {
            ASSERT_TRUE(WriteWholeFile(path, "old"));
        }
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        {
            FileBinWr out(path.c_str(), FileBinWr::SafeReplace);
            ASSERT_TRUE(out.IsOpen());
            EXPECT_TRUE(out.IsSafeReplace());
            EXPECT_EQ(out.openError, c.targetExists ? ERROR_ALREADY_EXISTS : NO_ERROR);
            bool wrote = true;
            if (c.end == FailedWrite) {
                // The file system refuses to grow the file beyond 100000 bytes.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = saved;
                small.rlim_cur = 100000;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            for (int i = 0; i < 4; ++i)
                wrote = out.Write(payload.data(), 50000) && wrote;
            EXPECT_EQ(wrote, c.end != FailedWrite);
            // Before Commit or Abandon, the path still reads as it did before the save, so the
            // writes go elsewhere.
            EXPECT_EQ(ReadWholeFile(path), c.targetExists ? "old" : "");
            if (c.end == Commit || c.end == FailedWrite) {
                EXPECT_EQ(out.Commit(), c.committed);
            } else if (c.end == AbandonIt) {
                out.Abandon();
            }
            // The limit is restored before out is destroyed, so its cleanup in the DropIt case
            // runs without it.
            setrlimit(RLIMIT_FSIZE, &saved);
        }
        if (c.committed) {
            EXPECT_EQ(ReadWholeFile(path), payload);
        } else if (c.targetExists) {
            EXPECT_EQ(ReadWholeFile(path), "old");
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        // One entry is the target file; any other entry would be a temporary left behind.
        EXPECT_EQ(EntriesIn(dir.Path()), c.committed || c.targetExists ? 1u : 0u);
    }
}

TEST(FileBinWr, SafeReplaceRefusesAReadOnlyTarget) {
    TempDir dir;
    std::string path = dir.File("ro.pmt");
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    // With owner_read alone the file is not writable, so the safe-replace open fails with
    // ERROR_ACCESS_DENIED and the old content stays.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    FileBinWr out(path.c_str(), FileBinWr::SafeReplace);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.openError, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(ReadWholeFile(path), "old");
}

}  // namespace
