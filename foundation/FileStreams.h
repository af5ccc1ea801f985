// File streams over the platform's buffered file handles.
#pragma once

#include <memory>

#include "foundation/ByteStreams.h"
#include "foundation/StringA.h"
#include "win/files.h"

// IStreamRead::Rewind returns the position and InterfDataStream::Rewind
// nothing, so one class cannot override both by name; these two adapters
// route both to RewindFile.
class StreamReadRewindsFile : public IStreamRead {
public:
    u64 Rewind() final { return RewindFile(); }

protected:
    ~StreamReadRewindsFile() = default;
    virtual u64 RewindFile() = 0;
};

class DataStreamRewindsFile : public InterfDataStream {
public:
    void Rewind() final { RewindFile(); }

protected:
    ~DataStreamRewindsFile() = default;
    virtual u64 RewindFile() = 0;
};

// Reads a file: exact reads and skips, typed little-endian reads, seeking,
// and reading what is available. Reads go through a read-ahead buffer of
// kReadAhead bytes, so that reading a file record by record costs about one
// read call per buffer; the results, the position and the reports are those
// of reading the file directly. The handle is read only through this object.
class FileBinRd : public IRdStream, public StreamReadRewindsFile, public DataStreamRewindsFile {
public:
    // Opens an existing file for reading without sharing.
    explicit FileBinRd(const char* name);
    // The same with FILE_SHARE_READ; the flag's value is not looked at.
    FileBinRd(const char* name, int shareRead);
    virtual ~FileBinRd();
    FileBinRd(const FileBinRd&) = delete;
    FileBinRd& operator=(const FileBinRd&) = delete;

    bool Read(void* buf, u32 n) override;
    bool Skip(u32 n) override;

    u64 Tell() override;
    u64 Position() override;
    bool SeekTo(u64 pos) override;
    bool SeekBy(i32 delta) override;
    u64 SeekEnd() override;
    bool ReadRecord(void* buf, i32 n) override;
    bool ReadRecord1(void* buf, i32 n) override;
    u8 ReadU8() override;
    u32 ReadU32() override;
    u16 ReadU16() override;
    i32 ReadI32() override;

    u32 ReadAvailable(void* buf, u32 n) override;
    // Moves to position 0 and returns the new position (both Rewinds).
    u64 RewindFile() override;

    bool IsOpen() const { return file != INVALID_HANDLE_VALUE; }
    // The file size, -1 when the open failed. A file of 2 GiB or more is
    // opened like any other; its size here is then 0x7FFFFFFF and the full
    // size is in Size64.
    i32 Size() const { return size; }
    i64 Size64() const { return size64; }
    // GetLastError right after a failed open: ERROR_BAD_FILE_TYPE for a
    // folder, a FIFO or a device.
    u32 OpenError() const { return openError; }
    const StringA& Name() const { return name; }

    HANDLE file = INVALID_HANDLE_VALUE;
    StringA name;
    i32 size = -1;
    u8 lastIoOk = 0;

    static constexpr u32 kReadAhead = 64 * 1024;

private:
    void Open(u32 share);
    u32 ReadLittleEndian(u32 n);
    // Moves up to n bytes from the file to dst (dropped when dst is null),
    // through the read-ahead buffer; returns the count and sets lastIoOk
    // from the last read call (1 when none was needed).
    u32 Take(u8* dst, u32 n);
    // Takes n bytes from the buffered ones when they are all there (dropped
    // when dst is null) and reports success; false, changing nothing, when
    // fewer are buffered.
    bool TakeBuffered(u8* dst, u32 n);
    // SetFilePointer with a 64-bit distance; returns the new position, or
    // -1 on failure. A success empties the read-ahead buffer.
    i64 Seek(i64 distance, u32 method);

    i64 size64 = -1;
    u32 openError = 0;
    // The read-ahead buffer holds the file's bytes from aheadStart on;
    // aheadUsed of its aheadLength bytes have been taken, so the position
    // is aheadStart + aheadUsed. The handle's own position is always
    // aheadStart + aheadLength.
    std::unique_ptr<u8[]> ahead;
    u64 aheadStart = 0;
    u32 aheadLength = 0;
    u32 aheadUsed = 0;
};

// A reader that clears its owner's field when it goes, so that the owner
// never refers to a stream that no longer exists.
class FileBinRd_Ref : public FileBinRd {
public:
    FileBinRd_Ref(const char* name, FileBinRd** ownerSlot) : FileBinRd(name, 1), ownerSlot(ownerSlot) {}
    ~FileBinRd_Ref() override;

    FileBinRd** ownerSlot;
};

// Writes a file. Plain mode creates or replaces the file in place. Safe
// replace mode writes a temporary file beside the target and puts it in the
// target's place only on Commit, so that a failed or abandoned write leaves
// the previous file intact.
class FileBinWr : public IWrStream {
public:
    struct SafeReplaceTag {};
    static constexpr SafeReplaceTag SafeReplace{};

    // CREATE_ALWAYS.
    explicit FileBinWr(const char* name);
    FileBinWr(const char* name, u32 creationDisposition);
    FileBinWr(const char* name, SafeReplaceTag);
    // Plain mode: closes the file (writing out what is buffered). Safe
    // replace mode without a Commit: abandons, the target stays as it was.
    ~FileBinWr() override;
    FileBinWr(const FileBinWr&) = delete;
    FileBinWr& operator=(const FileBinWr&) = delete;

    bool Write(const void* buf, u32 n) override;
    bool WriteText(const char* text);
    // Drops what was written: plain mode deletes the file it wrote, safe
    // replace mode only its temporary file.
    void Abandon();
    // Finishes the file: true only when every write succeeded and everything
    // reached the disk (in safe replace mode: and the file replaced the
    // target). After a failed write it abandons instead and returns false.
    // The file is closed afterwards in every case.
    bool Commit();
    // Safe replace mode: writes the file out and closes it, keeping it as a
    // temporary file until Commit puts it in place (or the writer's end
    // abandons it), so that many finished files hold no open descriptor.
    // False after a failed write or when it cannot be finished; the file is
    // then abandoned.
    bool Finish();

    bool IsOpen() const { return file != INVALID_HANDLE_VALUE; }
    bool IsSafeReplace() const { return safeReplace; }
    // Safe replace mode, after a successful Commit: the file now at the
    // target.
    const pel::FileIdentity& Committed() const { return committed; }

    HANDLE file = INVALID_HANDLE_VALUE;
    u8 lastIoOk = 0;
    // GetLastError right after the open: ERROR_ALREADY_EXISTS when an
    // existing file is being replaced.
    u32 openError = 0;
    StringA name;

private:
    bool safeReplace = false;
    pel::FileIdentity committed;
    bool allWritesOk = true;
    bool finished = false;
};
