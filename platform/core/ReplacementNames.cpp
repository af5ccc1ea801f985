/*
 * Makes and recognises temporary sibling names of the form ".<name>.<six letters or digits>" in a
 * target's folder, and removes such siblings that were left behind. A replacement can also start
 * as an unnamed O_TMPFILE file, which gets a sibling name later by linking it through /proc. Files
 * still in use are skipped by removal in two ways: names this process has noted as waiting, and an
 * exclusive flock taken through HoldReplacement. The remaining functions are test hooks that
 * observe the steps or stop the process at set points.
 */
#include "platform/core/ReplacementNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

namespace pel {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;
// The longest name a folder entry may have.
constexpr size_t kLongestName = NAME_MAX;

// While false, OpenUnnamedFile always returns -1.
std::atomic<bool> unnamedAllowed{true};
// Zero means no kill; a positive value is a byte count for ReplacementBytesWritten.
std::atomic<i64> killPoint{0};
std::atomic<void (*)(ReplacementStep)> stepObserver{nullptr};

std::mutex waitingLock;
// Full paths of the replacement files this process has noted, guarded by waitingLock.
std::set<std::string>& Waiting() {
    static std::set<std::string> names;
    return names;
}

bool IsWaiting(const std::string& path) {
    std::lock_guard<std::mutex> g(waitingLock);
    return Waiting().count(path) != 0;
}

// The folder with its trailing '/', or "" for a bare name, so a folder and an entry name join
// directly.
std::string FolderOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

std::string NameOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

// The target's name as its siblings carry it: whole, or cut (between
// characters) so that ".", the name, "." and the suffix still make a name
// the folder takes.
std::string SiblingStem(const std::string& targetName) {
    // Room for the stem after two dots and the suffix; a NAME_MAX of 255 leaves 247 bytes.
    const size_t room = kLongestName - 2 - kSuffixLength;
    if (targetName.size() <= room)
        return targetName;
    size_t cut = room;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so no character is split; the byte at
    // cut begins a character and is left out.
    while (cut > 0 && (static_cast<unsigned char>(targetName[cut]) & 0xC0) == 0x80)
        --cut;
    return targetName.substr(0, cut);
}

// Opens a leftover to take its lock: for reading, or for writing when its
// mode allows only that. Never through a link, never blocking on a FIFO.
int OpenLeftover(const std::string& path) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_WRONLY | flags);
    return fd;
}

}  // namespace

std::string ReplacementSibling(const std::string& target, unsigned seed) {
    std::string suffix;
    for (size_t i = 0; i < kSuffixLength; ++i) {
        // One linear congruential step per character, with bits 16 and up choosing among the 36
        // letters and digits, so a given seed always gives the same name.
        seed = seed * 1103515245u + 12345u;
        suffix += kLetters[(seed >> 16) % 36];
    }
    return FolderOf(target) + "." + SiblingStem(NameOf(target)) + "." + suffix;
}

bool IsReplacementSiblingOf(const std::string& entry, const std::string& targetName) {
    const std::string stem = SiblingStem(targetName);
    const size_t prefix = 1 + stem.size() + 1;
    // The size is checked first, so the compares that follow stay inside entry.
    if (entry.size() != prefix + kSuffixLength || entry[0] != '.' || entry.compare(1, stem.size(), stem) != 0 ||
        entry[prefix - 1] != '.')
        return false;
    for (size_t i = prefix; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

unsigned ReplacementSeed() {
    static std::atomic<unsigned> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Mixes the process id, the time and a per-process counter, so that calls in one process or in
    // different processes rarely share a seed.
    return static_cast<unsigned>(::getpid()) * 2654435761u ^ static_cast<unsigned>(now.tv_sec) ^
           static_cast<unsigned>(now.tv_nsec) ^ (++counter * 40503u);
}

void RemoveLeftoverReplacements(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    // An empty folder means the current one; a folder that cannot be opened is left as it is.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const uid_t me = ::geteuid();
    while (dirent* entry = ::readdir(dir)) {
        if (!IsReplacementSiblingOf(entry->d_name, name))
            continue;
        const std::string path = folder + entry->d_name;
        struct stat byName {};
        // Only regular files reached without a link, owned by this user and not noted as waiting,
        // are candidates.
        if (::lstat(path.c_str(), &byName) != 0 || !S_ISREG(byName.st_mode) || byName.st_uid != me ||
            IsWaiting(path))
            continue;
        const int fd = OpenLeftover(path);
        if (fd < 0)
            continue;
        // Held by a process that still writes it (this one included, through
        // another descriptor): not a leftover.
        struct stat held {};
        // The non-blocking flock fails while another descriptor holds the file. The descriptor's
        // inode is compared with the name's both before and after, so only the file that was
        // locked is unlinked, never one moved into its name meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_dev == byName.st_dev &&
            held.st_ino == byName.st_ino && ::lstat(path.c_str(), &byName) == 0 && held.st_ino == byName.st_ino &&
            held.st_dev == byName.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

void NoteWaitingReplacement(const std::string& temp) {
    std::lock_guard<std::mutex> g(waitingLock);
    Waiting().insert(temp);
}

void ForgetWaitingReplacement(const std::string& temp) {
    std::lock_guard<std::mutex> g(waitingLock);
    Waiting().erase(temp);
}

int OpenUnnamedFile(const std::string& folder, unsigned mode) {
    if (!unnamedAllowed.load())
        return -1;
    int fd;
    do {
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // It can get its name later only through /proc (a link from the
    // descriptor itself needs a privilege): without /proc it is no use.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    struct stat viaProc {}, direct {};
    // The /proc entry must lead to this very file.
    if (::stat(self, &viaProc) != 0 || ::fstat(fd, &direct) != 0 || viaProc.st_ino != direct.st_ino ||
        viaProc.st_dev != direct.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string NameUnnamedFile(int fd, const std::string& target) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const unsigned seed = ReplacementSeed();
    // Tries up to 100 names with seeds spaced 7919 apart. Only a clash with an existing name tries
    // again; any other linkat error ends at once, with errno as linkat left it.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string temp = ReplacementSibling(target, seed + attempt * 7919u);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return temp;
        if (errno != EEXIST)
            return std::string();
    }
    // All 100 names were taken.
    errno = EEXIST;
    return std::string();
}

void HoldReplacement(int fd) {
    // Blocks until the exclusive lock is held, retrying after signals; it stays held while the
    // file remains open.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void SetUnnamedReplacementFiles(bool allowed) { unnamedAllowed.store(allowed); }

void KillDuringReplacement(i64 point) { killPoint.store(point); }

void ReplacementBytesWritten(u64 total) {
    ReplacementStepTaken(ReplacementStep::kWrite);
    const i64 point = killPoint.load();
    // Kills once the running total reaches the set count; only a positive point counts as bytes.
    if (point > 0 && total >= static_cast<u64>(point))
        ::kill(::getpid(), SIGKILL);
}

void ReplacementAboutToRename() {
    const i64 point = killPoint.load();
    if (point == kKillBeforeRename)
        ::kill(::getpid(), SIGKILL);
    else if (point == kStopBeforeRename)
        ::kill(::getpid(), SIGSTOP);
}

void ObserveReplacementSteps(void (*observer)(ReplacementStep)) { stepObserver.store(observer); }

void ReplacementStepTaken(ReplacementStep step) {
    // A null pointer means no observer is set.
    if (void (*observer)(ReplacementStep) = stepObserver.load(std::memory_order_relaxed))
        observer(step);
}

}  // namespace pel
