/*
 * Keeps the two hives in one process-wide store guarded by a mutex, each backed by a file in a
 * configuration folder or held in memory alone. Every read first refreshes the hive from its file
 * when the file's identity has changed. Every change runs under the mutex and an flock on a
 * ".lock" file beside the hive: it refreshes, applies the caller's edit, then writes the whole
 * hive through a temporary file and a rename. A file that fails to load is left out of use,
 * renamed to ".damaged", and its new name is queued for TakeDamagedSettingsFiles.
 */
#include "platform/core/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/core/CodePage.h"
#include "platform/core/FileObject.h"

namespace pel {

namespace {

const char* const kHiveFiles[kHiveCount] = {"user.reg", "machine.reg"};
const char* const kCodePageKeys[] = {"SYSTEM\\ControlSet001\\Control\\Nls\\CodePage",
                                     "System\\CurrentControlSet\\Control\\Nls\\Codepage"};
const char* const kEditorKey = "Software\\Kestrovale\\Pelmaret";
const char* const kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// loaded means the hive reflects the file whose identity is id; once that identity changes, the
// next refresh reads the file again.
struct HiveState {
    RegistryHive hive;
    bool loaded = false;
    FileIdentity id;       // of the file the hive was read from
    bool damaged = false;  // that file could not be read as a hive
};

// Every member is read and written only while mutex is held.
struct Store {
    std::mutex mutex;
    bool configured = false;
    std::string folder;  // empty: memory only
    HiveState hives[kHiveCount];
    std::string installFolder;
};

// A function-local static, so the store is built on first use.
Store& TheStore() {
    static Store store;
    return store;
}

// A test hook that SaveLocked checks between writing the temporary file and renaming it.
std::atomic<bool> crashBeforeRename{false};

// XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise HOME is used, or "/tmp" when
// HOME is unset or empty.
std::string DefaultFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/pelmaret";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/pelmaret";
}

// The environment is read only on the first call; after that, only UseRegistryFolder changes the
// folder.
void ConfigureLocked(Store& s) {
    if (s.configured)
        return;
    const char* mode = std::getenv("PELMARET_REGISTRY");
    s.folder = mode && std::string(mode) == "memory" ? std::string() : DefaultFolder();
    s.configured = true;
}

std::string HivePath(const Store& s, int hive) { return s.folder + "/" + kHiveFiles[hive]; }

FileIdentity Identify(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? IdentityFromStat(st) : FileIdentity{};
}

// Reads to the end of the file and retries reads cut short by a signal. It returns false when open
// or any read fails.
bool ReadFile(const std::string& path, std::string* out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out->clear();
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return n == 0;
        }
        out->append(buf, static_cast<size_t>(n));
    }
}

// Holds an exclusive flock on a lock file for as long as it lives, blocking until other holders
// let go. If the file cannot be opened, Held() is false and nothing is locked. flock locks belong
// to each open of a file, so a second FileLock on the same path in this process would wait on the
// first; callers pass fileLockHeld instead.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0)
            close(fd_);  // releases the lock
    }
    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};

// Names of set-aside files not yet handed out; it is used only under the store mutex.
std::vector<std::string>& SetAsideNotices() {
    static std::vector<std::string> notices;
    return notices;
}

// Moves a hive file that cannot be read out of the way, under the hive's
// lock file (unless the caller holds it already), so that the next start
// does not meet it again; only when it is still the file that was read.
void SetAsideDamagedLocked(HiveState& h, const std::string& path, bool fileLockHeld) {
    std::unique_ptr<FileLock> lock;
    if (!fileLockHeld) {
        lock = std::make_unique<FileLock>(path + ".lock");
        if (!lock->Held())
            return;  // set aside by the next write
    }
    // The file at the path is no longer the one that failed to load, so it stays where it is.
    // Clearing loaded makes the next refresh read the new file.
    if (!(Identify(path) == h.id)) {
        h.loaded = false;  // rewritten meanwhile: read it again next time
        h.damaged = false;
        return;
    }
    const std::string aside = path + ".damaged";
    if (rename(path.c_str(), aside.c_str()) != 0)
        return;  // set aside by the next write
    std::fprintf(stderr, "pelmaret: the damaged registry file was kept as %s\n", aside.c_str());
    SetAsideNotices().push_back(aside);
    h.damaged = false;
    // Records what is at the path now, so the next refresh treats the state after the move as
    // current instead of reading again.
    h.id = Identify(path);
}

// Brings the hive in step with its file (memory hives are always current).
void RefreshLocked(Store& s, int hive, bool fileLockHeld = false) {
    ConfigureLocked(s);
    HiveState& h = s.hives[hive];
    if (s.folder.empty()) {
        h.loaded = true;
        return;
    }
    std::string path = HivePath(s, hive);
    FileIdentity id = Identify(path);
    // An unchanged file that is already loaded needs no work. A missing file still resets the hive
    // below, leaving it empty.
    if (h.loaded && id == h.id)
        return;
    h.hive.Clear();
    h.loaded = true;
    h.id = id;
    h.damaged = false;
    if (!id.exists)
        return;
    std::string text;
    // Either failure leaves the hive empty, never partly filled.
    if (!ReadFile(path, &text) || !h.hive.Parse(text)) {
        h.hive.Clear();
        h.damaged = true;
        std::fprintf(stderr, "pelmaret: the registry file %s is damaged; its values are not used\n", path.c_str());
        SetAsideDamagedLocked(h, path, fileLockHeld);
    }
}

// Creates each ancestor in turn: "/a/b" makes "/a" and then "/a/b", and starting at 1 skips the
// root. A directory that already exists is accepted.
bool MakeFolder(const std::string& folder) {
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || folder[pos] == '/') {
            std::string part = folder.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

// Loops until every byte is written, since write may take fewer. A write of zero bytes counts as a
// failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the hive to a temporary file beside its file, then renames it into
// place, so that the file holds either the old or the new hive.
LONG SaveLocked(Store& s, int hive) {
    HiveState& h = s.hives[hive];
    std::string path = HivePath(s, hive);
    // A damaged file that could not be moved when it was loaded is moved now, before it is
    // overwritten. If that fails, the write is refused.
    if (h.damaged) {
        std::string aside = path + ".damaged";
        if (rename(path.c_str(), aside.c_str()) != 0)
            return ERROR_ACCESS_DENIED;
        std::fprintf(stderr, "pelmaret: the damaged registry file was kept as %s\n", aside.c_str());
        SetAsideNotices().push_back(aside);
        h.damaged = false;
    }
    // The temporary file sits in the same folder, so the rename stays within one file system;
    // mkstemp fills in the six X characters.
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return ErrorFromErrno(errno);
    // fsync comes before the rename so the name never points at data not yet on disk. The close
    // result also counts, and any failure here is reported as ERROR_DISK_FULL once the temporary
    // file is removed.
    bool ok = WriteAll(fd, h.hive.Serialize()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(temp.c_str());
        return ERROR_DISK_FULL;
    }
    if (crashBeforeRename.load())
        _exit(3);
    if (rename(temp.c_str(), path.c_str()) != 0) {
        DWORD e = ErrorFromErrno(errno);
        unlink(temp.c_str());
        return e;
    }
    // Without this, the store's own write would look like an outside change and the next refresh
    // would read the file again.
    h.id = Identify(path);
    return ERROR_SUCCESS;
}

// readlink adds no terminating NUL, so only n bytes are used. An executable directly in "/" gives
// "/", and a failure gives "".
std::string ExecutableFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// REG_SZ data with the terminating NUL included, so "1252" becomes five bytes.
RegistryValue TextValue(const std::string& name, const std::string& text) {
    RegistryValue v;
    v.name = name;
    v.type = REG_SZ;
    v.data.assign(text.begin(), text.end());
    v.data.push_back(0);
    return v;
}

// True when folded is prefix itself or one of its ancestors, the root "" included. With prefix
// "software\\microsoft", "software" matches because the next byte is '\\', but "soft" does not.
bool StartsWithKey(const std::string& folded, const std::string& prefix) {
    return folded.empty() || prefix == folded ||
           (prefix.size() > folded.size() && prefix.compare(0, folded.size(), folded) == 0 &&
            prefix[folded.size()] == '\\');
}

}  // namespace

int HiveOfRoot(HKEY root) {
    if (root == HKEY_CURRENT_USER)
        return kHiveCurrentUser;
    if (root == HKEY_LOCAL_MACHINE)
        return kHiveLocalMachine;
    return -1;
}

// f sees the hive only while the store mutex is held, and that mutex is not recursive, so f must
// not call back into the store.
void ReadHive(int hive, const std::function<void(const RegistryHive&)>& f) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    RefreshLocked(s, hive);
    f(s.hives[hive].hive);
}

LONG ModifyHive(int hive, const std::function<bool(RegistryHive&)>& f) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    ConfigureLocked(s);
    // In memory the edit is kept whatever f returns, and nothing is written.
    if (s.folder.empty()) {
        RefreshLocked(s, hive);
        f(s.hives[hive].hive);
        return ERROR_SUCCESS;
    }
    if (!MakeFolder(s.folder))
        return ERROR_ACCESS_DENIED;
    FileLock fileLock(HivePath(s, hive) + ".lock");
    if (!fileLock.Held())
        return ERROR_ACCESS_DENIED;
    // fileLockHeld lets a damaged-file move use the lock already taken here.
    RefreshLocked(s, hive, true);
    HiveState& h = s.hives[hive];
    // A copy, restored when the write fails.
    RegistryHive before = h.hive;
    if (!f(h.hive))
        return ERROR_SUCCESS;
    LONG rc = SaveLocked(s, hive);
    if (rc != ERROR_SUCCESS)
        h.hive = std::move(before);
    return rc;
}

bool SuppliedValue(int hive, const std::string& path, const std::string& name, RegistryValue* out) {
    std::string key = RegistryHive::Fold(RegistryHive::CleanPath(path));
    std::string value = RegistryHive::Fold(name);
    // Both key and name are compared in folded form, so any case matches.
    if (hive == kHiveCurrentUser) {
        if (key != RegistryHive::Fold(kShellFoldersKey) || value != "personal")
            return false;
        // A folder's name as the file system holds it (see HostPath.h).
        // Whole, however long: readers size their buffer by the value.
        *out = TextValue("Personal", DocumentsFolder());
        return true;
    }
    if (hive != kHiveLocalMachine)
        return false;
    for (const char* cp : kCodePageKeys) {
        if (key == RegistryHive::Fold(cp) && value == "acp") {
            *out = TextValue("ACP", std::to_string(AnsiCodePage()));
            return true;
        }
    }
    if (key == RegistryHive::Fold(kEditorKey) && value == "installdir") {
        *out = TextValue("InstallDir", InstallationFolder());
        return true;
    }
    return false;
}

bool IsSuppliedKey(int hive, const std::string& path) {
    std::string key = RegistryHive::Fold(RegistryHive::CleanPath(path));
    if (hive == kHiveCurrentUser)
        return StartsWithKey(key, RegistryHive::Fold(kShellFoldersKey));
    if (hive != kHiveLocalMachine)
        return false;
    // The two code-page keys and the editor key; through StartsWithKey their ancestors exist as
    // well.
    for (const char* k : {kCodePageKeys[0], kCodePageKeys[1], kEditorKey})
        if (StartsWithKey(key, RegistryHive::Fold(k)))
            return true;
    return false;
}

namespace {
std::mutex writeObserverMutex;
std::function<void(const std::string&)> writeObserver;
}  // namespace

void SetRegistryWriteObserver(std::function<void(const std::string& name)> observer) {
    std::lock_guard<std::mutex> lock(writeObserverMutex);
    writeObserver = std::move(observer);
}

// The observer runs while its mutex is held, so it must not set the observer or note a write
// itself.
void NoteRegistryWrite(const std::string& name) {
    std::lock_guard<std::mutex> lock(writeObserverMutex);
    if (writeObserver)
        writeObserver(name);
}

void UseMemoryRegistry() { UseRegistryFolder(std::string()); }

// Every hive becomes not loaded, so the next access reads from the new folder; notices of
// set-aside files are kept.
void UseRegistryFolder(const std::string& folder) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.configured = true;
    s.folder = folder;
    for (HiveState& h : s.hives)
        h = HiveState();
}

std::string RegistryFolder() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    ConfigureLocked(s);
    return s.folder;
}

bool SeedRegistryValue(HKEY root, const char* path, const char* name, DWORD type, const void* data, DWORD size) {
    int hive = HiveOfRoot(root);
    // A non-zero size needs data; a null name stands for the default value "".
    if (hive < 0 || !path || (size && !data))
        return false;
    // CreateKey's result is ignored, since the key may already exist. The seed succeeds when
    // SetValue stores the value and the hive is written.
    return ModifyHive(hive, [&](RegistryHive& h) {
               h.CreateKey(path);
               return h.SetValue(path, name ? name : "", type, static_cast<const BYTE*>(data), size);
           }) == ERROR_SUCCESS;
}

bool PeekRegistryValue(HKEY root, const char* path, const char* name, DWORD* type, std::vector<BYTE>* data) {
    int hive = HiveOfRoot(root);
    if (hive < 0 || !path)
        return false;
    bool found = false;
    ReadHive(hive, [&](const RegistryHive& h) {
        // Only stored values are read; supplied values are not consulted.
        if (const RegistryValue* v = h.FindValue(path, name ? name : "")) {
            found = true;
            if (type)
                *type = v->type;
            if (data)
                *data = v->data;
        }
    });
    return found;
}

void SetInstallationFolder(const std::string& folder) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.installFolder = folder;
}

std::string InstallationFolder() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty result from ExecutableFolder is not kept, so the next call tries again.
    if (s.installFolder.empty())
        s.installFolder = ExecutableFolder();
    return s.installFolder;
}

void SetRegistryCrashBeforeRename(bool crash) { crashBeforeRename.store(crash); }

std::vector<std::string> TakeDamagedSettingsFiles() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Refreshing both hives finds and sets aside damaged files before the notices are taken.
    for (int hive = 0; hive < kHiveCount; ++hive)
        RefreshLocked(s, hive);
    std::vector<std::string> kept;
    // The swap leaves the queue empty, so each name is answered only once.
    kept.swap(SetAsideNotices());
    return kept;
}

}  // namespace pel
