#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <typeinfo>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileObject.h"
#include "platform/core/HostPath.h"
#include "platform/core/ReplacementNames.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

HANDLE FailWithErrno() {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
}

// FileObject is final, so comparing the dynamic type is enough (and cheaper
// than a dynamic_cast on this hot path of field-by-field reading).
pel::FileObject* FileFromHandle(HANDLE h) {
    pel::KernelObject* o = pel::KernelObjectFromHandle(h);
    if (o && typeid(*o) == typeid(pel::FileObject))
        return static_cast<pel::FileObject*>(o);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// A file counts as read-only when it has no write permission bits at all
// (the read-only attribute, whoever asks) or when this process may not write it.
bool ReadOnlyFile(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

int OpenRetrying(const std::string& path, int flags, mode_t mode) {
    for (;;) {
        int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE) {
    if (!name || !name[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool canRead = (access & GENERIC_READ) != 0;
    const bool canWrite = (access & GENERIC_WRITE) != 0;
    int flags = canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY;
    if ((disposition == CREATE_ALWAYS || disposition == CREATE_NEW || disposition == TRUNCATE_EXISTING) &&
        !canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = pel::HostPath(name);
    const mode_t mode = 0666;  // narrowed by the umask
    int fd = -1;
    bool existed = false;
    switch (disposition) {
    case CREATE_NEW:
        fd = OpenRetrying(path, flags | O_CREAT | O_EXCL, mode);
        if (fd < 0 && errno == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
        // Create exclusively first, so that we know whether the file existed.
        const int keep = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            fd = OpenRetrying(path, flags | O_CREAT | O_EXCL, mode);
            if (fd >= 0 || errno != EEXIST)
                break;
            fd = OpenRetrying(path, flags | keep, mode);
            if (fd >= 0)
                existed = true;
            else if (errno != ENOENT)
                break;  // ENOENT: removed in between, try again
        }
        break;
    }
    case OPEN_EXISTING:
        fd = OpenRetrying(path, flags, 0);
        break;
    case TRUNCATE_EXISTING:
        fd = OpenRetrying(path, flags | O_TRUNC, 0);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (fd < 0)
        return FailWithErrno();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_BAD_FILE_TYPE);
        return INVALID_HANDLE_VALUE;
    }
    // O_NONBLOCK only kept a FIFO from blocking the open; regular files
    // ignore it, but clear it anyway.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return pel::HandleFrom(new pel::FileObject(fd, canRead, canWrite));
}

BOOL ReadFile(HANDLE file, LPVOID buf, DWORD n, LPDWORD read, LPOVERLAPPED) {
    if (read)
        *read = 0;
    pel::FileObject* f = FileFromHandle(file);
    if (!f)
        return FALSE;
    u32 got = 0;
    bool ok = f->Read(buf, n, &got);
    if (read)
        *read = got;
    return ok ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD n, LPDWORD written, LPOVERLAPPED) {
    if (written)
        *written = 0;
    pel::FileObject* f = FileFromHandle(file);
    if (!f)
        return FALSE;
    u32 put = 0;
    bool ok = f->Write(buf, n, &put);
    if (written)
        *written = put;
    return ok ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    pel::FileObject* f = FileFromHandle(file);
    if (!f)
        return INVALID_SET_FILE_POINTER;
    i64 d = distanceHigh ? static_cast<i64>((static_cast<u64>(static_cast<u32>(*distanceHigh)) << 32) |
                                            static_cast<u32>(distance))
                         : static_cast<i64>(distance);
    u64 position = 0;
    if (!f->Seek(d, method, &position))
        return INVALID_SET_FILE_POINTER;
    if (!distanceHigh && position >= INVALID_SET_FILE_POINTER) {
        // Not expressible in 32 bits: the position stays where it went, as a
        // caller without a high part cannot use it anyway.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(position >> 32);
    DWORD low = static_cast<DWORD>(position);
    if (low == INVALID_SET_FILE_POINTER)
        SetLastError(NO_ERROR);
    return low;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    pel::FileObject* f = FileFromHandle(file);
    if (!f)
        return INVALID_FILE_SIZE;
    u64 size = 0;
    if (!f->Size(&size))
        return INVALID_FILE_SIZE;
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    DWORD low = static_cast<DWORD>(size);
    if (low == INVALID_FILE_SIZE)
        SetLastError(NO_ERROR);
    return low;
}

BOOL FlushFileBuffers(HANDLE file) {
    pel::FileObject* f = FileFromHandle(file);
    return f && f->Flush(true) ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR name) {
    if (!name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (::unlink(pel::HostPath(name).c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
    if (!existing || !target) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const std::string from = pel::HostPath(existing);
    const std::string to = pel::HostPath(target);
    int r = 0;
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        r = ::rename(from.c_str(), to.c_str());
    } else {
        r = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (r != 0 && errno == EINVAL) {
            // A file system without RENAME_NOREPLACE: link fails on an
            // existing target just the same.
            r = ::link(from.c_str(), to.c_str());
            if (r == 0)
                ::unlink(from.c_str());
        }
    }
    if (r != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name) {
    if (!name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string path = pel::HostPath(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode))
        return ::access(path.c_str(), W_OK | X_OK) == 0 ? FILE_ATTRIBUTE_DIRECTORY
                                                         : FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
    if (ReadOnlyFile(path, st))
        return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

namespace pel {

namespace {

// Where a chain of symbolic links ends when its last target does not exist
// yet (a relative target counts from its link's folder); false when the
// chain does not end.
bool DanglingLinkTarget(std::string* path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat ls;
        if (::lstat(path->c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode))
            return true;
        char to[4096];
        const ssize_t n = ::readlink(path->c_str(), to, sizeof to - 1);
        if (n <= 0)
            return false;
        std::string next(to, static_cast<size_t>(n));
        const size_t slash = path->rfind('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = path->substr(0, slash + 1) + next;
        *path = next;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

HANDLE CreateReplacementFile(LPCSTR target) {
    if (!target || !target[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = HostPath(target);
    struct stat st;
    bool existed = false;
    mode_t mode = 0;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(path.c_str(), nullptr);
            if (real) {
                path = real;
                std::free(real);
            } else if (errno != ENOENT || !DanglingLinkTarget(&path)) {
                // A loop of links: nothing to write to.
                return FailWithErrno();
            }
            // A link whose target does not exist yet: the target is made
            // and the link kept.
        }
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || ReadOnlyFile(path, st)) {
                SetLastError(ERROR_ACCESS_DENIED);
                return INVALID_HANDLE_VALUE;
            }
            existed = true;
            mode = st.st_mode & 07777;
        }
    } else if (errno != ENOENT) {
        return FailWithErrno();
    }
    RemoveLeftoverReplacements(path);
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // A new target gets what any new file gets (0666 less the umask).
    const mode_t createMode = existed ? 0600 : 0666;
    int fd = OpenUnnamedFile(folder, createMode);
    std::string temp;
    if (fd >= 0) {
        HoldReplacement(fd);
    } else {
        const unsigned seed = ReplacementSeed();
        for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = ReplacementSibling(path, seed + attempt * 7919u);
            fd = OpenRetrying(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, createMode);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                if (errno == ENOENT || errno == ENOTDIR) {
                    // The folder the file would go into is not there.
                    SetLastError(ERROR_PATH_NOT_FOUND);
                    return INVALID_HANDLE_VALUE;
                }
                return FailWithErrno();
            }
            HoldReplacement(fd);
            // Another process's cleanup may have taken the file for a
            // leftover before the lock was held: then try another name.
            struct stat mine {}, named {};
            if (::fstat(fd, &mine) != 0 || ::lstat(temp.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
                mine.st_dev != named.st_dev) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (existed) {
        // The replacement keeps the target's owner and mode.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not permitted (another user's file): the new file stays ours.
        }
        ::fchmod(fd, mode);
    }
    FileObject* f = new FileObject(fd, false, true);
    f->SetReplacement(temp, path);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return HandleFrom(f);
}

BOOL CommitReplacementFile(HANDLE file, FileIdentity* committed) {
    FileObject* f = FileFromHandle(file);
    if (!f)
        return FALSE;
    if (!f->IsReplacement()) {
        delete f;
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool ok = f->CommitReplacement(committed);
    DWORD error = GetLastError();
    delete f;
    SetLastError(ok ? NO_ERROR : error);
    return ok ? TRUE : FALSE;
}

BOOL FinishReplacementFile(HANDLE file) {
    FileObject* f = FileFromHandle(file);
    if (!f)
        return FALSE;
    if (!f->IsReplacement()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return f->FinishReplacement() ? TRUE : FALSE;
}

FileIdentity IdentityFromStat(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.device = static_cast<u64>(st.st_dev);
    id.inode = static_cast<u64>(st.st_ino);
    id.size = static_cast<u64>(st.st_size);
    id.modifiedNs = static_cast<i64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

FileIdentity IdentifyFile(LPCSTR name) {
    struct stat st {};
    if (!name || ::stat(HostPath(name).c_str(), &st) != 0)
        return FileIdentity{};
    return IdentityFromStat(st);
}

FileIdentity IdentifyOpenFile(HANDLE file) {
    FileObject* f = FileFromHandle(file);
    u64 size = 0;
    // Pending bytes first, so that the size and time are the file's own.
    if (!f || !f->Size(&size))
        return FileIdentity{};
    struct stat st {};
    if (::fstat(f->Descriptor(), &st) != 0)
        return FileIdentity{};
    return IdentityFromStat(st);
}

}  // namespace pel
