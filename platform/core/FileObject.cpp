/*
 * Buffered reading and writing over a POSIX descriptor at a position kept in the object, plus
 * putting a replacement file in its target's place. One buffer holds either bytes read ahead or,
 * while dirty_, bytes waiting to be written; Seek, Size and the slow read path write pending bytes
 * out first, so the descriptor sees them. A replacement is written like any file.
 * CommitReplacement then syncs it, names an unnamed file if needed, renames it over the target and
 * syncs the folder. FinishReplacement instead syncs, names and closes it for a later commit. Each
 * of those steps is reported to ReplacementStepTaken as it is taken.
 */
#include "platform/core/FileObject.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/ReplacementNames.h"
#include "win/errors.h"
#include "win/files.h"

namespace pel {

namespace {

bool FailWithErrno() {
    SetLastError(ErrorFromErrno(errno));
    return false;
}

// Reads until n bytes, the end of the file or an error; false on an error.
bool PreadAll(int fd, u8* buf, u32 n, u64 offset, u32* got) {
    u32 done = 0;
    while (done < n) {
        ssize_t r = ::pread(fd, buf + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            *got = done;
            return FailWithErrno();
        }
        // A zero return is the end of the file: this counts as success with fewer bytes than
        // asked, so callers must use *got rather than n.
        if (r == 0)
            break;
        done += static_cast<u32>(r);
    }
    *got = done;
    return true;
}

bool PwriteAll(int fd, const u8* buf, u32 n, u64 offset) {
    u32 done = 0;
    while (done < n) {
        ssize_t w = ::pwrite(fd, buf + done, n - done, static_cast<off_t>(offset + done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return FailWithErrno();
        }
        done += static_cast<u32>(w);
    }
    return true;
}

// A replacement's steps, each told to a test's observer as it is taken.
bool SyncFile(int fd, bool replacement) {
    // Only a replacement's sync is reported; an ordinary FlushFileBuffers sync is not.
    if (replacement)
        ReplacementStepTaken(ReplacementStep::kSyncFile);
    return ::fsync(fd) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
    ReplacementStepTaken(ReplacementStep::kRename);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void SyncFolder(int dir) {
    ReplacementStepTaken(ReplacementStep::kSyncFolder);
    ::fsync(dir);
}

}  // namespace

FileObject::FileObject(int fd, bool canRead, bool canWrite)
    : fd_(fd), canRead_(canRead), canWrite_(canWrite), buf_(new u8[kBufferSize]) {}

FileObject::~FileObject() {
    // A replacement that was never committed is not flushed: its pending bytes go with the deleted
    // file.
    if (IsReplacement()) {
        // Abandoned: a named temporary file goes while its lock is still
        // held; an unnamed one goes with its descriptor.
        if (!replaceTemp_.empty()) {
            ::unlink(replaceTemp_.c_str());
            ForgetWaitingReplacement(replaceTemp_);
        }
        if (fd_ >= 0)
            ::close(fd_);
        return;
    }
    if (fd_ < 0)
        return;
    // Errors from this last flush of an ordinary file are ignored.
    Flush(false);
    ::close(fd_);
}

bool FileObject::FinishReplacement() {
    if (fd_ < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // After this method fd_ is -1, so a later CommitReplacement skips its flush and only renames
    // replaceTemp_.
    bool ok = Flush(true);
    if (ok && replaceTemp_.empty()) {
        // Without a descriptor an unnamed file would be lost: it waits under
        // a name, listed so that no cleanup takes it for a leftover.
        replaceTemp_ = NameUnnamedFile(fd_, replaceTarget_);
        if (replaceTemp_.empty())
            ok = FailWithErrno();
    }
    if (ok)
        NoteWaitingReplacement(replaceTemp_);
    if (::close(fd_) != 0 && ok)
        ok = FailWithErrno();
    fd_ = -1;
    // Read and Write test fd_ before touching the buffer, so the freed buffer is never reached.
    buf_.reset();
    bufLen_ = 0;
    dirty_ = false;
    if (!ok && !replaceTemp_.empty()) {
        // errno is kept across the cleanup so that it still describes the first failure.
        int saved = errno;
        ::unlink(replaceTemp_.c_str());
        ForgetWaitingReplacement(replaceTemp_);
        replaceTemp_.clear();
        errno = saved;
    }
    return ok;
}

bool FileObject::CommitReplacement(FileIdentity* committed) {
    bool ok = true;
    // Open here only when FinishReplacement was not called first.
    if (fd_ >= 0) {
        ok = Flush(true);
        if (ok && replaceTemp_.empty()) {
            replaceTemp_ = NameUnnamedFile(fd_, replaceTarget_);
            if (replaceTemp_.empty())
                ok = FailWithErrno();
        }
    }
    if (ok) {
        ReplacementAboutToRename();
        if (!RenameOver(replaceTemp_, replaceTarget_))
            ok = FailWithErrno();
    }
    if (ok && committed) {
        // The file now at the target, as a later look at the target finds
        // it while no one else has touched it.
        *committed = FileIdentity{};
        struct stat st {};
        // The open descriptor names the renamed file directly; after FinishReplacement only the
        // target path is left to stat.
        const int got = fd_ >= 0 ? ::fstat(fd_, &st) : ::stat(replaceTarget_.c_str(), &st);
        if (got == 0)
            *committed = IdentityFromStat(st);
    }
    if (fd_ >= 0) {
        // Closing releases the lock only now, after the rename.
        if (::close(fd_) != 0 && ok)
            ok = FailWithErrno();
        fd_ = -1;
    }
    // The temporary name is dropped from the waiting list whether or not the rename worked.
    if (!replaceTemp_.empty())
        ForgetWaitingReplacement(replaceTemp_);
    if (!ok) {
        int saved = errno;
        if (!replaceTemp_.empty())
            ::unlink(replaceTemp_.c_str());
        replaceTemp_.clear();
        errno = saved;
        return false;
    }
    // Make the rename itself durable; a failure here loses nothing.
    std::string folder = replaceTarget_.substr(0, replaceTarget_.rfind('/') + 1);
    // rfind finds no '/' for a bare name, and npos + 1 is 0, so folder is empty and "." is opened.
    // For "/data/a.txt" folder is "/data/".
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        SyncFolder(dir);
        ::close(dir);
    }
    replaceTemp_.clear();
    return true;
}

bool FileObject::Flush(bool durable) {
    if (dirty_) {
        u32 n = bufLen_;
        // Both are cleared before the write, so a failed write leaves nothing pending and the
        // bytes are not written again.
        dirty_ = false;
        bufLen_ = 0;
        if (!PwriteAll(fd_, buf_.get(), n, bufStart_))
            return false;
        Wrote(n);
    }
    if (durable && !SyncFile(fd_, replacement_))
        return FailWithErrno();
    return true;
}

bool FileObject::FillAt(u64 position) {
    bufStart_ = position;
    bufLen_ = 0;
    u32 got = 0;
    bool ok = PreadAll(fd_, buf_.get(), kBufferSize, position, &got);
    bufLen_ = got;
    return ok;
}

bool FileObject::Read(void* buf, u32 n, u32* got) {
    *got = 0;
    if (fd_ < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!canRead_) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The fast path serves only a request that lies wholly inside the read-ahead bytes.
    if (ReadBuffered(buf, n)) {
        *got = n;
        return true;
    }
    return ReadSlow(static_cast<u8*>(buf), n, got);
}

bool FileObject::ReadSlow(u8* buf, u32 n, u32* got) {
    // Pending writes go out first so that the buffer can hold read-ahead instead.
    if (dirty_ && !Flush(false))
        return false;
    u32 done = 0;
    while (done < n) {
        if (pos_ >= bufStart_ && pos_ < bufStart_ + bufLen_) {
            u32 avail = static_cast<u32>(bufStart_ + bufLen_ - pos_);
            u32 take = avail < n - done ? avail : n - done;
            std::memcpy(buf + done, buf_.get() + (pos_ - bufStart_), take);
            done += take;
            pos_ += take;
            continue;
        }
        u32 left = n - done;
        // With 100 KiB left, 102400 >= 65536 and the bytes are read directly. With 10 KiB left, 64
        // KiB are read ahead and the loop then copies from them.
        if (left >= kBufferSize) {
            // A large request goes straight into the caller's buffer.
            u32 direct = 0;
            bool ok = PreadAll(fd_, buf + done, left, pos_, &direct);
            done += direct;
            pos_ += direct;
            *got = done;
            return ok;
        }
        if (!FillAt(pos_)) {
            *got = done;
            return false;
        }
        if (bufLen_ == 0)
            break;  // end of the file
    }
    *got = done;
    return true;
}

bool FileObject::Write(const void* buf, u32 n, u32* put) {
    *put = 0;
    if (fd_ < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!canWrite_) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (n == 0)
        return true;
    // Seek and ReadSlow flush a dirty buffer, so while dirty_ holds, the buffer always ends at
    // pos_ and new bytes are appended to it.
    if (!dirty_) {
        bufStart_ = pos_;
        bufLen_ = 0;
        dirty_ = true;
    }
    const u8* src = static_cast<const u8*>(buf);
    // The sum is taken in 64 bits so that a large n cannot wrap around. With bufLen_ 60000 and n
    // 10000, 70000 > 65536, so the buffer is flushed and refilled from pos_.
    if (bufLen_ + static_cast<u64>(n) > kBufferSize) {
        if (!Flush(false))
            return false;
        if (n >= kBufferSize) {
            if (!PwriteAll(fd_, src, n, pos_))
                return false;
            Wrote(n);
            pos_ += n;
            *put = n;
            return true;
        }
        bufStart_ = pos_;
        // Flush cleared dirty_ and bufLen_; the buffer restarts empty at pos_.
        dirty_ = true;
    }
    std::memcpy(buf_.get() + bufLen_, src, n);
    bufLen_ += n;
    pos_ += n;
    *put = n;
    return true;
}

bool FileObject::Seek(i64 distance, u32 method, u64* newPosition) {
    if (fd_ < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (dirty_ && !Flush(false))
        return false;
    i64 base = 0;
    if (method == FILE_CURRENT) {
        base = static_cast<i64>(pos_);
    } else if (method == FILE_END) {
        u64 size = 0;
        if (!Size(&size))
            return false;
        base = static_cast<i64>(size);
    } else if (method != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Only a negative result is refused: pos 10 with distance -20 gives ERROR_NEGATIVE_SEEK.
    // Positions past the end are allowed.
    if ((distance < 0 && base + distance < 0)) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return false;
    }
    pos_ = static_cast<u64>(base + distance);
    *newPosition = pos_;
    return true;
}

bool FileObject::Size(u64* size) {
    if (fd_ < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Pending bytes go out first so that st_size counts them.
    if (dirty_ && !Flush(false))
        return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return FailWithErrno();
    *size = static_cast<u64>(st.st_size);
    return true;
}

}  // namespace pel
