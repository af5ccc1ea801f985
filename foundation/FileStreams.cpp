/*
 * Reads files through a read-ahead buffer, and writes them either directly or into a replacement
 * committed at the end. The reader's buffer holds aheadLength bytes starting at file offset
 * aheadStart, and aheadUsed of them are consumed. The logical position is aheadStart + aheadUsed,
 * while the handle stands at aheadStart + aheadLength. Read and Skip try the buffered bytes first
 * and fall back to Take, which refills; every seek that calls the handle empties the buffer. A
 * null ahead buffer marks a reader that did not open, and the writer latches the first failed
 * write.
 */
#include "foundation/FileStreams.h"

#include <cstring>

#include "foundation/Requirement.h"
#include "win/errors.h"

namespace {
// The attributes the readers pass on open; the layer ignores them.
constexpr DWORD kReadAttributes = 0x127;
}  // namespace

FileBinRd::FileBinRd(const char* name) : name(name) { Open(0); }

// Same as the first constructor, but lets others read the file while it is open; the first
// constructor shares nothing.
FileBinRd::FileBinRd(const char* name, int) : name(name) { Open(FILE_SHARE_READ); }

void FileBinRd::Open(u32 share) {
    file = CreateFileA(name.Text(), GENERIC_READ, share, nullptr, OPEN_EXISTING, kReadAttributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        openError = GetLastError();
        return;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // A low word equal to INVALID_FILE_SIZE can be a real size, so only a set error means failure.
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        return;
    }
    size64 = static_cast<i64>((static_cast<u64>(high) << 32) | low);
    // size is clamped to the largest i32, while size64 keeps the full length.
    size = size64 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<i32>(size64);
    ahead.reset(new u8[kReadAhead]);
}

FileBinRd::~FileBinRd() {
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

// Returns how many bytes were delivered, and a null dst skips them; lastIoOk tells whether the
// last handle read succeeded.
u32 FileBinRd::Take(u8* dst, u32 n) {
    if (!ahead) {
        // Not open: the read call fails as a direct read would.
        u8 scratch = 0;
        DWORD got = 0;
        lastIoOk = ReadFile(file, dst ? dst : &scratch, dst ? n : 1, &got, nullptr) ? 1 : 0;
        return 0;
    }
    lastIoOk = 1;
    u32 done = 0;
    while (done < n) {
        const u32 buffered = aheadLength - aheadUsed;
        if (buffered) {
            const u32 take = buffered < n - done ? buffered : n - done;
            if (dst)
                std::memcpy(dst + done, ahead.get() + aheadUsed, take);
            aheadUsed += take;
            done += take;
            continue;
        }
        // The buffer is used up, so its bytes are added to aheadStart before the refill, keeping
        // aheadStart the offset of the buffer's first byte.
        aheadStart += aheadLength;
        aheadLength = aheadUsed = 0;
        const u32 left = n - done;
        DWORD got = 0;
        if (dst && left >= kReadAhead) {
            // A large read goes straight to the caller.
            lastIoOk = ReadFile(file, dst + done, left, &got, nullptr) ? 1 : 0;
            aheadStart += got;
            done += got;
            break;
        }
        lastIoOk = ReadFile(file, ahead.get(), kReadAhead, &got, nullptr) ? 1 : 0;
        aheadLength = got;
        // got is 0 at the end of the file; leaving with done < n lets Read and Skip see the short
        // count.
        if (!lastIoOk || got == 0) {
            // The bytes a failed read delivered still count, as they
            // would for a direct read of the rest.
            const u32 take = got < left ? got : left;
            if (dst && take)
                std::memcpy(dst + done, ahead.get(), take);
            aheadUsed = take;
            done += take;
            break;
        }
    }
    return done;
}

bool FileBinRd::TakeBuffered(u8* dst, u32 n) {
    // aheadUsed never passes aheadLength, so the difference cannot wrap.
    if (!ahead || n > aheadLength - aheadUsed)
        return false;
    if (dst) {
        const u8* from = ahead.get() + aheadUsed;
        if (n <= 8) {
            // Records are mostly a few bytes long: no library call for them.
            for (u32 i = 0; i < n; ++i)
                dst[i] = from[i];
        } else {
            std::memcpy(dst, from, n);
        }
    }
    aheadUsed += n;
    lastIoOk = 1;
    return true;
}

bool FileBinRd::Read(void* buf, u32 n) {
    if (TakeBuffered(static_cast<u8*>(buf), n))
        return true;
    // Both the full count and a successful last read are needed.
    return Take(static_cast<u8*>(buf), n) == n && lastIoOk;
}

bool FileBinRd::Skip(u32 n) {
    // Bytes are read and dropped (not sought past), so that a skip past the
    // end fails like a read.
    if (n == 0)
        return true;
    if (TakeBuffered(nullptr, n))
        return true;
    return Take(nullptr, n) == n && lastIoOk;
}

i64 FileBinRd::Seek(i64 distance, u32 method) {
    LONG high = static_cast<LONG>(static_cast<u64>(distance) >> 32);
    DWORD low = SetFilePointer(file, static_cast<LONG>(static_cast<u32>(distance)), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    const i64 position = static_cast<i64>((static_cast<u64>(static_cast<u32>(high)) << 32) | low);
    aheadStart = static_cast<u64>(position);
    aheadLength = aheadUsed = 0;
    return position;
}

u64 FileBinRd::Tell() {
    if (!ahead)
        return static_cast<u64>(Seek(0, FILE_CURRENT));
    return aheadStart + aheadUsed;
}

u64 FileBinRd::Position() { return Tell(); }

bool FileBinRd::SeekTo(u64 pos) {
    // A position inside the buffered bytes needs no call.
    if (ahead && pos >= aheadStart && pos - aheadStart <= aheadLength) {
        aheadUsed = static_cast<u32>(pos - aheadStart);
        return true;
    }
    return Seek(static_cast<i64>(pos), FILE_BEGIN) >= 0;
}

bool FileBinRd::SeekBy(i32 delta) {
    if (!ahead)
        return Seek(delta, FILE_CURRENT) >= 0;
    const i64 target = static_cast<i64>(aheadStart + aheadUsed) + delta;
    if (target < 0) {
        // Before the start of the file: the handle refuses it and reports why.
        return Seek(target - static_cast<i64>(aheadStart + aheadLength), FILE_CURRENT) >= 0;
    }
    return SeekTo(static_cast<u64>(target));
}

u64 FileBinRd::SeekEnd() { return static_cast<u64>(Seek(0, FILE_END)); }
// Returns 0 on success and all bits set on failure.
u64 FileBinRd::RewindFile() { return SeekTo(0) ? 0 : static_cast<u64>(-1); }

bool FileBinRd::ReadRecord(void* buf, i32 n) {
    Requirement(n > 0, "FBRsr");
    // A negative n never reaches Read, and an n of 0 reads nothing.
    return n >= 0 && Read(buf, static_cast<u32>(n));
}

bool FileBinRd::ReadRecord1(void* buf, i32 n) {
    Requirement(n > 0, "FBRsr1");
    return n >= 0 && Read(buf, static_cast<u32>(n));
}

u32 FileBinRd::ReadLittleEndian(u32 n) {
    // At the end of the file the bytes that are there count and each
    // missing byte reads as 0 and is reported, as if the value had been read
    // byte by byte.
    u8 bytes[4] = {0, 0, 0, 0};
    if (n > sizeof bytes) n = sizeof bytes;  // the callers read 1, 2 or 4 bytes
    if (!TakeBuffered(bytes, n)) {
        // With two bytes left for a u32 read, Take delivers 2, bytes 2 and 3 stay 0, and two
        // failures are reported.
        for (u32 i = Take(bytes, n); i < n; ++i) {
            bytes[i] = 0;
            Requirement(false, "FBRsrc");
        }
    }
    // The bytes 34 12 00 00 give 0x1234.
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16) |
           (static_cast<u32>(bytes[3]) << 24);
}

u8 FileBinRd::ReadU8() { return static_cast<u8>(ReadLittleEndian(1)); }
u16 FileBinRd::ReadU16() { return static_cast<u16>(ReadLittleEndian(2)); }
u32 FileBinRd::ReadU32() { return ReadLittleEndian(4); }

i32 FileBinRd::ReadI32() { return static_cast<i32>(ReadU32()); }

u32 FileBinRd::ReadAvailable(void* buf, u32 n) { return Take(static_cast<u8*>(buf), n); }

FileBinRd_Ref::~FileBinRd_Ref() {
    // The owner is not left pointing at a destroyed object.
    if (ownerSlot)
        *ownerSlot = nullptr;
}

FileBinWr::FileBinWr(const char* name) : FileBinWr(name, CREATE_ALWAYS) {}

FileBinWr::FileBinWr(const char* name, u32 creationDisposition) : name(name) {
    file = CreateFileA(this->name.Text(), GENERIC_WRITE, 0, nullptr, creationDisposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    openError = GetLastError();
}

FileBinWr::FileBinWr(const char* name, SafeReplaceTag) : name(name), safeReplace(true) {
    file = pel::CreateReplacementFile(this->name.Text());
    openError = GetLastError();
}

FileBinWr::~FileBinWr() {
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);  // a replacement's temporary file goes with it
}

bool FileBinWr::Write(const void* buf, u32 n) {
    DWORD put = 0;
    BOOL ok = WriteFile(file, buf, n, &put, nullptr);
    lastIoOk = ok ? 1 : 0;
    // A short write counts as a failure; allWritesOk never turns true again, and Commit then
    // abandons the file.
    bool all = ok && put == n;
    if (!all)
        allWritesOk = false;
    return all;
}

bool FileBinWr::WriteText(const char* text) {
    return Write(text, text ? static_cast<u32>(std::strlen(text)) : 0);
}

void FileBinWr::Abandon() {
    if (file == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(file);
    // A direct file is deleted so that no partial file stays under its name.
    if (!safeReplace)
        DeleteFileA(name.Text());
    file = INVALID_HANDLE_VALUE;
}

bool FileBinWr::Commit() {
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (!allWritesOk) {
        Abandon();
        return false;
    }
    bool ok;
    if (safeReplace) {
        ok = pel::CommitReplacementFile(file, &committed);
    } else {
        ok = FlushFileBuffers(file);
        CloseHandle(file);
    }
    // The handle is invalid after either path, so the destructor does nothing and a second Commit
    // returns false.
    file = INVALID_HANDLE_VALUE;
    return ok;
}

bool FileBinWr::Finish() {
    // Applies only to a replacement file and only once; on success the handle stays open.
    if (file == INVALID_HANDLE_VALUE || !safeReplace || finished)
        return false;
    if (!allWritesOk || !pel::FinishReplacementFile(file)) {
        Abandon();
        return false;
    }
    finished = true;
    return true;
}
