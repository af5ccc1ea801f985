// Global memory blocks, the stream over them, and the resource calls.
#include <gtest/gtest.h>

#include <cstring>

#include "win/ole.h"
#include "win/resources.h"
#include "win/user.h"

namespace {

TEST(GlobalMemory, BlocksAllocateLockResizeAndFree) {
    // GHND asks for a moveable, zero-initialised block.
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<u8*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0) << "zero-initialised";
    std::memcpy(p, "0123456789abcdef", 16);
    // The second lock raises the count to two. The first unlock returns TRUE because one lock
    // remains. The second returns FALSE with NO_ERROR because the count has reached zero, and the
    // third fails because the block is no longer locked.
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_FALSE(GlobalUnlock(h)) << "not locked any more";

    // Growing keeps the handle and the first 16 bytes; GMEM_ZEROINIT zeroes bytes 16..31.
    EXPECT_EQ(GlobalReAlloc(h, 32, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 32u);
    p = static_cast<u8*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0) << "bytes kept";
    EXPECT_EQ(p[31], 0) << "growth zeroed";
    GlobalUnlock(h);

    // GlobalFree returns null on success and returns the handle itself when it refuses, as the
    // second free shows.
    EXPECT_EQ(GlobalFree(h), nullptr);
    // A freed handle is refused by every call.
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), nullptr);

    // A zero-byte block still gives a handle, and locking it still gives a pointer.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);

    // A 2 GiB request is refused and sets ERROR_NOT_ENOUGH_MEMORY.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, std::size_t{0x80000000u}), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(GlobalMemory, StreamReadsWritesSeeksAndFreesItsBlockOnLastRelease) {
    IStream* s = nullptr;
    // With a null handle, the stream allocates its own block; TRUE makes the final Release free
    // it.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
    ULONG n = 0;
    EXPECT_EQ(s->Write("hello world", 11, &n), S_OK);
    EXPECT_EQ(n, 11u);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(s, &block), S_OK);
    EXPECT_EQ(GlobalSize(block), 11u);

    ULONGLONG at = 99;
    // Seeking -5 from the end of 11 bytes gives position 6. Reading up to 16 bytes there returns
    // the last 5, and the zeroed buffer terminates the string.
    EXPECT_EQ(s->Seek(-5, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at, 6u);
    char buf[16] = {};
    EXPECT_EQ(s->Read(buf, sizeof buf, &n), S_OK);
    EXPECT_EQ(n, 5u) << "short only at the end";
    EXPECT_STREQ(buf, "world");
    // At the end, Read still succeeds and reports 0 bytes.
    EXPECT_EQ(s->Read(buf, 4, &n), S_OK);
    EXPECT_EQ(n, 0u);
    // A negative absolute position and an unknown origin (7) are both rejected.
    EXPECT_EQ(s->Seek(-1, STREAM_SEEK_SET, &at), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(0, 7, &at), STG_E_INVALIDFUNCTION);
    // Writing past the end grows the block; the gap reads as zeros.
    EXPECT_EQ(s->Seek(20, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(s->Write("!", 1, nullptr), S_OK);
    EXPECT_EQ(GlobalSize(block), 21u);
    // Byte 15 lies in the gap 11..19 between the old end and the new byte at 20.
    EXPECT_EQ(static_cast<const char*>(GlobalLock(block))[15], 0);
    GlobalUnlock(block);

    EXPECT_EQ(s->AddRef(), 2u);
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(GlobalSize(block), 21u) << "alive while referenced";
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(GlobalSize(block), 0u) << "freed with the stream";

    // Without delete-on-release the block outlives the stream.
    HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE, 3);
    ASSERT_EQ(CreateStreamOnHGlobal(kept, FALSE, &s), S_OK);
    s->Release();
    EXPECT_EQ(GlobalSize(kept), 3u);
    GlobalFree(kept);

    // kept was freed just above, so the call fails and leaves s null.
    EXPECT_EQ(CreateStreamOnHGlobal(kept, TRUE, &s), E_INVALIDARG) << "a freed block";
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(GetHGlobalFromStream(nullptr, &block), E_INVALIDARG);
}

TEST(Resources, FoundByIntegerIdAndTypeOrTheBinaryName) {
    struct Case {
        WORD id;
        LPCSTR type;
        bool found;
    } cases[] = {
        {551, MAKEINTRESOURCEA(RT_BITMAP_ID), true},
        {900, "BINARY", true},
        {900, "binary", true},
        {900, MAKEINTRESOURCEA(RT_BITMAP_ID), false},
        {551, "BINARY", false},
        {901, "BINARY", false},
        {900, "OTHER", false},
    };
    // Integer ids match under the bitmap type. Id 900 matches the string type "BINARY" in either
    // case. Crossing an id with the other type, or naming another type, finds nothing.
    for (const Case& c : cases) {
        HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(c.id), c.type);
        EXPECT_EQ(r != nullptr, c.found) << c.id;
    }
    // Only integer ids are found; a string name is not.
    EXPECT_EQ(FindResourceA(nullptr, "by name", "BINARY"), nullptr);

    HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(900), "BINARY");
    ASSERT_NE(r, nullptr);
    HGLOBAL memory = LoadResource(nullptr, r);
    auto* bytes = static_cast<const char*>(LockResource(memory));
    ASSERT_NE(bytes, nullptr);
    // The 70-byte resource starts with "BM", the bitmap file signature.
    EXPECT_EQ(SizeofResource(nullptr, r), 70u);
    EXPECT_EQ(std::memcmp(bytes, "BM", 2), 0);
    // A null resource handle gives null from LoadResource and 0 from SizeofResource.
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

}  // namespace
