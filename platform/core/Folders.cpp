// Folders and volumes: making a folder, the mount that stands for a drive,
// and short names (which are the names themselves here).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/HostPath.h"
#include "platform/core/Volumes.h"
#include "win/errors.h"
#include "win/files.h"

namespace pel {
namespace {

std::mutex tableLock;
std::string tableFile;  // empty: the kernel's table

// Decodes the octal escapes (\040 for a blank ...) of a mount table field.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char* d = field.c_str() + i + 1;
            if (d[0] >= '0' && d[0] <= '3' && d[1] >= '0' && d[1] <= '7' && d[2] >= '0' && d[2] <= '7') {
                out.push_back(static_cast<char>((d[0] - '0') * 64 + (d[1] - '0') * 8 + (d[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool HasOption(const std::string& options, const char* name) {
    std::stringstream s(options);
    std::string item;
    while (std::getline(s, item, ','))
        if (item == name)
            return true;
    return false;
}

std::string ReadTable() {
    std::string file;
    {
        std::lock_guard<std::mutex> g(tableLock);
        file = tableFile.empty() ? "/proc/self/mountinfo" : tableFile;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path without trailing separators (the root stays "/").
std::string Trimmed(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// The nearest folder of the path that exists, links resolved.
std::string NearestExisting(const std::string& path) {
    std::string cur = Trimmed(path);
    for (;;) {
        struct stat st;
        if (::stat(cur.c_str(), &st) == 0)
            break;
        size_t slash = cur.rfind('/');
        if (slash == 0 || slash == std::string::npos) {
            cur = "/";
            break;
        }
        cur.resize(slash);
    }
    char resolved[PATH_MAX];
    return ::realpath(cur.c_str(), resolved) ? std::string(resolved) : cur;
}

bool Holds(const std::string& point, const std::string& path) {
    if (point == "/")
        return true;
    return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

}  // namespace

std::vector<Mount> ParseMountTable(const std::string& text) {
    std::vector<Mount> mounts;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // id parent major:minor root point options [optional...] - type source super-options
        std::stringstream fields(line);
        std::vector<std::string> f;
        std::string w;
        while (fields >> w)
            f.push_back(w);
        size_t dash = 0;
        for (size_t i = 6; i < f.size(); ++i)
            if (f[i] == "-") {
                dash = i;
                break;
            }
        if (dash == 0 || f.size() < dash + 3)  // the type and the source follow the dash
            continue;
        Mount m;
        m.point = Trimmed(Unescape(f[4]));
        if (m.point.empty() || m.point[0] != '/')
            continue;
        m.type = f[dash + 1];
        m.readOnly = HasOption(f[5], "ro") || (dash + 3 < f.size() && HasOption(f[dash + 3], "ro"));
        mounts.push_back(m);
    }
    return mounts;
}

bool MountOf(const std::string& hostPath, Mount* out) {
    if (hostPath.empty() || hostPath[0] != '/')
        return false;
    const std::string path = NearestExisting(hostPath);
    const std::vector<Mount> mounts = ParseMountTable(ReadTable());
    const Mount* best = nullptr;
    for (const Mount& m : mounts)
        if (Holds(m.point, path) && (!best || m.point.size() >= best->point.size()))
            best = &m;  // a later mount on the same point hides the earlier one
    *out = best ? *best : Mount{"/", "", false};
    return true;
}

void SetMountTableFile(const std::string& path) {
    std::lock_guard<std::mutex> g(tableLock);
    tableFile = path;
}

}  // namespace pel

BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
    if (!name || !name[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (::mkdir(pel::HostPath(name).c_str(), 0777) == 0)
        return TRUE;
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
}

UINT GetDriveTypeA(LPCSTR rootPath) {
    pel::Mount m;
    if (!rootPath || !pel::MountOf(pel::HostPath(rootPath), &m))
        return DRIVE_NO_ROOT_DIR;
    return m.readOnly || m.type == "iso9660" || m.type == "udf" ? DRIVE_CDROM : DRIVE_FIXED;
}

BOOL GetVolumePathNameA(LPCSTR fileName, LPSTR volumePath, DWORD size) {
    pel::Mount m;
    if (!fileName || !pel::MountOf(pel::HostPath(fileName), &m)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const std::string point = pel::AnsiPath(m.point);
    if (!volumePath || point.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(volumePath, point.c_str(), point.size() + 1);
    return TRUE;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD size) {
    if (shortPath && size > 0)
        shortPath[0] = 0;
    struct stat st;
    if (!longPath || !longPath[0]) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // A file that is not there, or one behind a folder the user may not
    // search (access denied), which is there for all the user can tell.
    if (::stat(pel::HostPath(longPath).c_str(), &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return 0;
    }
    const size_t n = std::strlen(longPath);
    if (!shortPath || n + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(shortPath, longPath, n + 1);
    return static_cast<DWORD>(n);
}
