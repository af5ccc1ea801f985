/*
 * Deletes a folder tree depth first, naming each entry relative to the descriptor of its already
 * opened parent. Errors do not stop the walk. FirstError keeps the first errno, and that errno
 * becomes the last error.
 */
#include "foundation/DeleteDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/HostPath.h"
#include "win/errors.h"

namespace {

struct FirstError {
    int err = 0;
    void Note(int e) {
        if (!err)
            err = e;
    }
};

// Deletes every entry of the open folder; takes over the descriptor.
void DeleteContents(int folder, FirstError& error) {
    DIR* dir = fdopendir(folder);
    if (!dir) {
        error.Note(errno);
        close(folder);
        return;
    }
    const int fd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st {};
        // With AT_SYMLINK_NOFOLLOW, a link to a folder is seen as a link and goes to the plain
        // unlinkat below.
        if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            error.Note(errno);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                error.Note(errno);
            else
                DeleteContents(sub, error);
            // The subfolder is removed even when it could not be opened; rmdir then fails, and its
            // error counts only if none came first.
            if (unlinkat(fd, name, AT_REMOVEDIR) != 0)
                error.Note(errno);
        } else if (unlinkat(fd, name, 0) != 0) {  // files, links, anything else
            error.Note(errno);
        }
    }
    closedir(dir);
}

}  // namespace

bool DeleteDirectory(const char* path) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string host = pel::HostPath(path);
    FirstError error;
    int folder = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // A link in place of the folder makes O_NOFOLLOW fail with ELOOP, which is reported as not
        // a folder.
        SetLastError(ErrorFromErrno(errno == ELOOP ? ENOTDIR : errno));
        return false;
    }
    DeleteContents(folder, error);
    if (rmdir(host.c_str()) != 0)
        error.Note(errno);
    if (error.err) {
        SetLastError(ErrorFromErrno(error.err));
        return false;
    }
    return true;
}
