#include "foundation/FileStreams.h"

#include <cstring>

#include "foundation/Requirement.h"
#include "win/errors.h"

namespace {
// The attributes the readers pass on open; the layer ignores them.
constexpr DWORD kReadAttributes = 0x127;
}  // namespace

FileBinRd::FileBinRd(const char* name) : name(name) { Open(0); }

FileBinRd::FileBinRd(const char* name, int) : name(name) { Open(FILE_SHARE_READ); }

void FileBinRd::Open(u32 share) {
    file = CreateFileA(name.Text(), GENERIC_READ, share, nullptr, OPEN_EXISTING, kReadAttributes, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        return;
    }
    size64 = static_cast<i64>((static_cast<u64>(high) << 32) | low);
    size = size64 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<i32>(size64);
}

FileBinRd::~FileBinRd() {
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

bool FileBinRd::Read(void* buf, u32 n) {
    DWORD got = 0;
    BOOL ok = ReadFile(file, buf, n, &got, nullptr);
    lastIoOk = ok ? 1 : 0;
    return ok && got == n;
}

bool FileBinRd::Skip(u32 n) {
    // Bytes are read and dropped (not sought past), so that a skip past the
    // end fails like a read; in chunks, so that long skips stay cheap.
    u8 scratch[4096];
    while (n) {
        u32 chunk = n < sizeof scratch ? n : static_cast<u32>(sizeof scratch);
        if (!Read(scratch, chunk))
            return false;
        n -= chunk;
    }
    return true;
}

i64 FileBinRd::Seek(i64 distance, u32 method) {
    LONG high = static_cast<LONG>(static_cast<u64>(distance) >> 32);
    DWORD low = SetFilePointer(file, static_cast<LONG>(static_cast<u32>(distance)), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    return static_cast<i64>((static_cast<u64>(static_cast<u32>(high)) << 32) | low);
}

u32 FileBinRd::Tell() { return static_cast<u32>(Seek(0, FILE_CURRENT)); }
u32 FileBinRd::Position() { return Tell(); }
bool FileBinRd::SeekTo(u32 pos) { return Seek(pos, FILE_BEGIN) >= 0; }
bool FileBinRd::SeekBy(i32 delta) { return Seek(delta, FILE_CURRENT) >= 0; }
u32 FileBinRd::SeekEnd() { return static_cast<u32>(Seek(0, FILE_END)); }
u32 FileBinRd::RewindFile() { return static_cast<u32>(Seek(0, FILE_BEGIN)); }

bool FileBinRd::ReadRecord(void* buf, i32 n) {
    Requirement(n > 0, "FBRsr");
    return n >= 0 && Read(buf, static_cast<u32>(n));
}

bool FileBinRd::ReadRecord1(void* buf, i32 n) {
    Requirement(n > 0, "FBRsr1");
    return n >= 0 && Read(buf, static_cast<u32>(n));
}

u32 FileBinRd::ReadLittleEndian(u32 n) {
    // One read for the whole value; at the end of the file the bytes that
    // are there count and each missing byte reads as 0 and is reported, as if
    // the value had been read byte by byte.
    u8 bytes[4] = {0, 0, 0, 0};
    DWORD got = 0;
    BOOL ok = ReadFile(file, bytes, n, &got, nullptr);
    lastIoOk = ok ? 1 : 0;
    for (u32 i = got; i < n; ++i) {
        bytes[i] = 0;
        Requirement(false, "FBRsrc");
    }
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16) |
           (static_cast<u32>(bytes[3]) << 24);
}

u8 FileBinRd::ReadU8() { return static_cast<u8>(ReadLittleEndian(1)); }
u16 FileBinRd::ReadU16() { return static_cast<u16>(ReadLittleEndian(2)); }
u32 FileBinRd::ReadU32() { return ReadLittleEndian(4); }

i32 FileBinRd::ReadI32() { return static_cast<i32>(ReadU32()); }

u32 FileBinRd::ReadAvailable(void* buf, u32 n) {
    DWORD got = 0;
    BOOL ok = ReadFile(file, buf, n, &got, nullptr);
    lastIoOk = ok ? 1 : 0;
    return got;
}

FileBinRd_Ref::~FileBinRd_Ref() {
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
        ok = pel::CommitReplacementFile(file);
    } else {
        ok = FlushFileBuffers(file);
        CloseHandle(file);
    }
    file = INVALID_HANDLE_VALUE;
    return ok;
}

bool FileBinWr::Finish() {
    if (file == INVALID_HANDLE_VALUE || !safeReplace || finished)
        return false;
    if (!allWritesOk || !pel::FinishReplacementFile(file)) {
        Abandon();
        return false;
    }
    finished = true;
    return true;
}
