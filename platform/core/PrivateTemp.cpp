// The private folder for temporary copies.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/HostPath.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/kernel.h"

namespace pel {
namespace {

std::mutex folderLock;
std::string folder;  // host path; empty until made

// The folder is still there, a real folder of this user, closed to others.
bool StillOurs(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0077) == 0;
}

}  // namespace

std::string PrivateTempFolder() {
    std::lock_guard<std::mutex> g(folderLock);
    if (!folder.empty() && StillOurs(folder))
        return AnsiPath(folder);
    // The temporary folder's name, whatever its length: the first call
    // tells the room it needs.
    std::string base(1, '\0');
    DWORD n = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        n = ExpandEnvironmentStringsA("%TMP%", base.data(), static_cast<DWORD>(base.size()));
        if (n == 0 || n <= base.size())
            break;
        base.assign(n, '\0');
    }
    if (n == 0 || n > base.size()) {
        SetLastError(ERROR_INVALID_NAME);
        return std::string();
    }
    std::string pattern = HostPath(base.c_str());
    while (pattern.size() > 1 && pattern.back() == '/')
        pattern.pop_back();
    pattern += "/pelmaret-XXXXXX";
    if (!::mkdtemp(pattern.data())) {  // made with mode 0700
        SetLastError(ErrorFromErrno(errno));
        folder.clear();
        return std::string();
    }
    folder = pattern;
    return AnsiPath(folder);
}

std::string CreatePrivateTempFile(const char* name) {
    if (!name || !name[0] || std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        SetLastError(ERROR_INVALID_NAME);
        return std::string();
    }
    const std::string dir = PrivateTempFolder();
    if (dir.empty())
        return std::string();
    const std::string path = dir + "/" + name;
    const std::string host = HostPath(path.c_str());
    if (::unlink(host.c_str()) != 0 && errno != ENOENT) {
        SetLastError(ErrorFromErrno(errno));
        return std::string();
    }
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return std::string();
    }
    ::close(fd);
    return path;
}

}  // namespace pel
