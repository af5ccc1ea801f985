/*
 * Starts and ends the editor inside a test, and reads or writes its stored settings in a
 * configuration folder. The constructor removes stale quit messages, stores a home folder when the
 * registry has none, prepares the process and opens the main window; the destructor closes a
 * window still open through CloseAndRun. The store and read helpers switch the registry to the
 * folder's "pelmaret" subfolder for one access, then back to the in-memory registry.
 */
#include "TestShell.h"

#include <vector>

#include "app/Preferences.h"
#include "app/WindowPlacementRecord.h"
#include "foundation/RegistryValues.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

namespace hl = pel::headless;

namespace {
// An existing HomeDir value is left alone; otherwise "/tmp" is stored with its size counting the
// terminating zero.
void EnsureHomeFolder() {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", &type, &data))
        return;
    const char folder[] = "/tmp";
    pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, folder, sizeof folder);
}
}  // namespace

// Removes every WM_QUIT in the queue, so a quit left by an earlier window does not end the next
// loop or pump at once.
void DropQuitMessage() {
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TestShell::TestShell(const std::string& commandLineFile) {
    DropQuitMessage();
    EnsureHomeFolder();
    // OpenMainWindow runs only when Prepare succeeds; started_ is false if either fails.
    started_ = process_.Prepare(commandLineFile) && process_.OpenMainWindow();
    hl::Pump();
}

TestShell::~TestShell() {
    if (Open())
        CloseAndRun();
    // Pending messages are handled and any leftover quit is dropped, so nothing reaches the next
    // test.
    hl::Pump();
    DropQuitMessage();
}

// -2 when no window is open beforehand, or when it is still open after the close request was
// pumped, for instance after a Cancel.
int TestShell::CloseAndRun() {
    if (!Open())
        return -2;
    hl::CloseRequest(Handle());
    // The close path posts its quit message only when the window goes.
    hl::Pump();
    if (Open())
        return -2;
    return process_.RunMessageLoop();
}

void StoreHomeFolderFor(const std::string& configFolder, const std::string& folder) {
    pel::UseRegistryFolder(configFolder + "/pelmaret");
    pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, folder.c_str(),
                           static_cast<DWORD>(folder.size() + 1));
    pel::UseMemoryRegistry();
}

std::string StoredHomeFolderOf(const std::string& configFolder) {
    pel::UseRegistryFolder(configFolder + "/pelmaret");
    // The buffer is zero-filled and read with one byte less than its size, so the last byte stays
    // zero and the result is terminated even at full length.
    char folder[300] = {};
    const bool read =
        ReadRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, folder, sizeof folder - 1);
    pel::UseMemoryRegistry();
    return read ? std::string(folder) : std::string();
}

void StorePlacementFor(const std::string& configFolder, const StoredPlacement& placement) {
    pel::UseRegistryFolder(configFolder + "/pelmaret");
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // ReadPlacementFor maps back by comparing with SW_SHOWMAXIMIZED; any other show command reads
    // as not maximised.
    wp.showCmd = placement.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{placement.left, placement.top, placement.right, placement.bottom};
    SavePlacement(wp);
    pel::UseMemoryRegistry();
}

bool ReadPlacementFor(const std::string& configFolder, StoredPlacement* placement) {
    pel::UseRegistryFolder(configFolder + "/pelmaret");
    WINDOWPLACEMENT wp{};
    const bool read = LoadSavedPlacement(wp);
    pel::UseMemoryRegistry();
    // The placement is left untouched when nothing was stored.
    if (read) {
        placement->maximised = wp.showCmd == SW_SHOWMAXIMIZED;
        const RECT& r = wp.rcNormalPosition;
        placement->left = r.left;
        placement->top = r.top;
        placement->right = r.right;
        placement->bottom = r.bottom;
    }
    return read;
}
