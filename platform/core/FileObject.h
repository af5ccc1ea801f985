// The object behind a file HANDLE: a POSIX descriptor with one buffer that
// holds either bytes read ahead or bytes waiting to be written. The logical
// position is kept here; the descriptor is accessed with pread/pwrite at it.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/core/KernelObject.h"
#include "platform/core/ReplacementNames.h"
#include "win/files.h"

namespace pel {

// The identity of the file a stat result describes.
FileIdentity IdentityFromStat(const struct stat& st);

class FileObject final : public KernelObject {
public:
    static constexpr u32 kBufferSize = 64 * 1024;

    FileObject(int fd, bool canRead, bool canWrite);
    // Writes out what is pending and closes the descriptor.
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    // Each sets the last error and returns false on failure.
    bool Read(void* buf, u32 n, u32* got);
    bool Write(const void* buf, u32 n, u32* put);
    bool Seek(i64 distance, u32 method, u64* newPosition);
    bool Size(u64* size);
    // Writes out the pending bytes; with durable also fsync.
    bool Flush(bool durable);

    // Makes this the temporary file of a replacement of target: a named
    // file (temp), or an unnamed one when temp is empty, which gets its name
    // only to be renamed over the target. Unless committed, it is gone when
    // the object goes.
    void SetReplacement(std::string temp, std::string target) {
        replacement_ = true;
        replaceTemp_ = std::move(temp);
        replaceTarget_ = std::move(target);
    }
    bool IsReplacement() const { return replacement_; }
    // -1 once a finished replacement has closed it.
    int Descriptor() const { return fd_; }
    // Flushes durably, puts the file in the target's place and closes it;
    // the identity of the file now at the target goes to *committed when
    // given. On failure the temporary file is deleted. The descriptor is
    // closed in every case.
    bool CommitReplacement(FileIdentity* committed);
    // Flushes durably and closes the descriptor, keeping the temporary file
    // (named now) for a later CommitReplacement (which then only renames) or
    // for the destructor (which deletes it). On failure the temporary file
    // goes.
    bool FinishReplacement();

    // The fast path of Read: the bytes are in the read buffer.
    bool ReadBuffered(void* buf, u32 n) {
        if (dirty_ || pos_ < bufStart_ || pos_ + n > bufStart_ + bufLen_)
            return false;
        const u8* src = buf_.get() + (pos_ - bufStart_);
        u8* dst = static_cast<u8*>(buf);
        for (u32 i = 0; i < n; ++i)
            dst[i] = src[i];
        pos_ += n;
        return true;
    }

private:
    void Wrote(u32 n) {
        if (replacement_)
            ReplacementBytesWritten(written_ += n);
    }
    bool ReadSlow(u8* buf, u32 n, u32* got);
    bool FillAt(u64 position);

    int fd_;
    bool canRead_;
    bool canWrite_;
    u64 pos_ = 0;
    std::unique_ptr<u8[]> buf_;
    u64 bufStart_ = 0;  // file offset of buf_[0]
    u32 bufLen_ = 0;    // bytes read ahead, or bytes pending when dirty_
    bool dirty_ = false;
    // Bytes given to the descriptor (counted for replacements only).
    u64 written_ = 0;
    bool replacement_ = false;
    std::string replaceTemp_;
    std::string replaceTarget_;
};

}  // namespace pel
