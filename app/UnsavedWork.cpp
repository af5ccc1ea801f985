/*
 * Keeps a changed document when the program is ended from outside, and names the kept files at the
 * next start. KeepUnsavedWorkOf records the controller under keepLock. The lost-display handler,
 * the signal watcher and EndOnTerminationSignal all lead to KeepUnsavedWork, which takes
 * documentLock, skips a document at its saved undo position and writes a recovery file through
 * WriteRecoveryFile. Once the lock has been had, workKept stops every later call. At start-up
 * TellAboutRecoveredDocuments lists the .pmt files of the recovery folder and records which ones
 * it has named in a list file there, so each is named once.
 */
#include "app/UnsavedWork.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "app/ControllerA.h"
#include "document/FileQK.h"
#include "editing/UndoStack.h"
#include "foundation/FileStreams.h"
#include "foundation/MessageText.h"
#include "foundation/ProcessObjects.h"
#include "foundation/StateFolder.h"
#include "graphics/MessageBoxes.h"
#include "platform/core/FileNameRoom.h"
#include "platform/core/ProgramEnd.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/SystemMessages.h"
#include "win/errors.h"
#include "win/user.h"

namespace {

// How long the work waits for another thread (a sound thread) to leave
// documentLock.
constexpr int kLockWaitMs = 2000;
// The recovery files already named to the person, one name a line.
const char kToldList[] = ".told";

// keepLock guards keptController and workKept and is held through the whole of KeepUnsavedWork, so
// the GUI thread and a signal's thread cannot both write a recovery file.
std::mutex keepLock;
ControllerA* keptController = nullptr;
bool workKept = false;

// The folder and every missing parent; false with errno set when one cannot
// be made.
bool MakeFolders(const std::string& folder) {
    // Each prefix ending just before a slash, and then the whole path, is made in turn; starting
    // at 1 skips the empty prefix of an absolute path. For example, /a/b makes /a and then /a/b.
    // EEXIST counts as success, so folders that are already there are passed over.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/') {
            const std::string part = folder.substr(0, at);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

// The document's file name without its folder and extension.
std::string StemOf(const char* name) {
    // Examples: /home/u/Song.v2.pmt gives Song.v2; .pmt keeps its dot because dot is 0; a null or
    // empty name gives untitled.
    std::string stem = name ? name : "";
    const size_t slash = stem.rfind('/');
    if (slash != std::string::npos)
        stem.erase(0, slash + 1);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.erase(dot);
    return stem.empty() ? "untitled" : stem;
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat is used, so a name held by a dangling symbolic link also counts as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

// Takes documentLock: at once when this thread holds it already, else
// waiting a moment for another thread to leave it.
bool EnterDocumentLock() {
    if (!documentLock)
        return false;
    // The lock is re-entrant, so a thread that already holds it enters again without waiting.
    if (documentLock->HeldByCurrentThread()) {
        documentLock->Enter();
        return true;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    // Polls every 5 ms for up to kLockWaitMs (2000 ms), so a thread that never leaves the lock
    // cannot hold up the end forever; on false, nothing is written.
    while (!documentLock->TryEnter()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void KeepUnsavedWorkOnDisplayLoss() { KeepUnsavedWork(); }

void KeepUnsavedWorkOnStuckSignal(int) { KeepUnsavedWork(); }

std::vector<std::string> RecoveryFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st {};
        // Only regular files ending in .pmt count. Dot files such as the told list, links and
        // folders are skipped, and a name needs at least one character before the extension.
        if (name[0] == '.' || name.size() < 5 || name.compare(name.size() - 4, 4, ".pmt") != 0 ||
            ::lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // Sorted, so the message lists the files in a stable order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string RecoveryFolder() {
    const std::string state = StateFolder();
    // When the state folder is empty, a fixed folder under /tmp is used instead.
    return (state.empty() ? std::string("/tmp/pelmaret") : state) + "/recovered";
}

std::string WriteRecoveryFile(FileQK& file, std::string* failure) {
    const std::string folder = RecoveryFolder();
    if (!MakeFolders(folder)) {
        const std::string reason = pel::SystemReason(ErrorFromErrno(errno));
        *failure = "the folder " + folder + " cannot be made" + (reason.empty() ? "" : ": " + reason);
        return std::string();
    }
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 19 characters, well inside the 32-byte buffer.
    std::strftime(when, sizeof when, "%Y-%m-%d_%H-%M-%S", &local);
    // Named after the document and the time; a document name near the
    // longest a name may be gives up its end for them.
    const std::string stem = StemOf(file.name.Text());
    const std::string stamp = std::string("_") + when;
    std::string path = folder + "/" + pel::NameWithEnding(stem, stamp + ".pmt");
    // When a name is already present, _2, _3 and so on go after the stamp, so two keeps in the
    // same second do not overwrite each other.
    for (int n = 2; Exists(path); ++n)
        path = folder + "/" + pel::NameWithEnding(stem, stamp + "_" + std::to_string(n) + ".pmt");
    const char* why = nullptr;
    u32 error = 0;
    // The document's own writer reports why and the system error; the system's reason is added to
    // the message only when there is an error and its text is known.
    if (!file.WriteDocumentFile(StringA(path.c_str()), &why, nullptr, &error)) {
        const std::string reason = pel::SystemReason(error);
        *failure = std::string(why ? why : "Error writing to the file") + " " + path +
                   (error && !reason.empty() ? ": " + reason : "");
        return std::string();
    }
    return path;
}

void KeepUnsavedWorkOf(ControllerA* controller) {
    std::lock_guard<std::mutex> g(keepLock);
    keptController = controller;
}

void KeepUnsavedWork() {
    std::lock_guard<std::mutex> g(keepLock);
    // Returns at once once a keep has been attempted, or when no document has been named.
    if (workKept || !keptController)
        return;
    if (!EnterDocumentLock()) {
        // Another way to the end may find it free.
        std::fprintf(stderr, "pelmaret: the document stayed busy; its unsaved changes could not be kept\n");
        return;
    }
    // Set only after the lock has been had. A call that found the document busy leaves the way
    // open for a later one, but an unchanged document or a failed write is not tried again.
    workKept = true;
    FileQK* file = keptController->GetFile();
    // With no file, or an undo stack at its saved position, nothing is written.
    if (!file || keptController->GetUndoStack()->AtSavedPosition()) {
        documentLock->Leave();
        return;
    }
    std::string failure;
    const std::string path = WriteRecoveryFile(*file, &failure);
    // The lock is left before the report, so printing never keeps another thread waiting for the
    // document.
    documentLock->Leave();
    if (path.empty())
        std::fprintf(stderr, "pelmaret: the unsaved changes could not be kept: %s\n", failure.c_str());
    else
        std::fprintf(stderr, "pelmaret: the unsaved changes were kept in %s\n", path.c_str());
    // Flushed because the program may end right after this, ended by the signal.
    std::fflush(stderr);
}

void KeepUnsavedWorkWhenEnded(HWND mainWindow) {
    pel::SetDisplayLostHandler(KeepUnsavedWorkOnDisplayLoss);
    pel::WatchTerminationSignals(mainWindow, WM_TERMINATION_SIGNAL, KeepUnsavedWorkOnStuckSignal);
}

void EndOnTerminationSignal(int signal) {
    ControllerA* controller;
    {
        std::lock_guard<std::mutex> g(keepLock);
        controller = keptController;
    }
    // keepLock is released before this step, because KeepUnsavedWork takes it itself and
    // std::mutex is not re-entrant.
    if (controller)
        controller->StopTransport();
    KeepUnsavedWork();
    pel::EndBySignal(signal);
}

void TellAboutRecoveredDocuments(HWND owner) {
    const std::string folder = RecoveryFolder();
    const std::vector<std::string> present = RecoveryFiles(folder);
    if (present.empty())
        return;
    std::set<std::string> told;
    {
        std::ifstream in(folder + "/" + kToldList);
        // A missing list reads as empty: the stream fails and no name counts as told.
        for (std::string line; std::getline(in, line);)
            told.insert(line);
    }
    MessageText text("When Pelmaret was last ended from outside, it kept unsaved changes in:\n\n");
    bool untold = false;
    std::string list;
    for (const std::string& name : present) {
        if (!told.count(name)) {
            text.Name(folder + "/" + name).Words("\n");
            untold = true;
        }
        // The list is rebuilt from every file present, told or not, so names of recovery files
        // that have since been removed drop out of it.
        list += name + "\n";
    }
    // With nothing new to name, no message is shown and the list is left as it was.
    if (!untold)
        return;
    // Noted before it is shown: a program ended while the message is up
    // does not show it again.
    FileBinWr out((folder + "/" + kToldList).c_str(), FileBinWr::SafeReplace);
    // A failed write is only reported on standard error and the message is still shown, so the
    // same files may be named again at the next start.
    if (!out.WriteText(list.c_str()) || !out.Commit())
        std::fprintf(stderr, "pelmaret: %s cannot be written\n", (folder + "/" + kToldList).c_str());
    text.Words("\nOpen them to go on with your work.");
    ShowMessageText(owner, text, programTitle, MB_OK);
}

void TellAboutDamagedSettings() {
    // An empty result means the settings were sound, and nothing is shown.
    const std::vector<std::string> kept = pel::TakeDamagedSettingsFiles();
    if (kept.empty())
        return;
    MessageText text("The settings were damaged, so they were reset.\nThe damaged settings were kept in:\n\n");
    for (const std::string& path : kept)
        text.Name(path).Words("\n");
    ShowMessageText(nullptr, text, programTitle, MB_OK);
}
