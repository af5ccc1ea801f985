#include "TestShell.h"

#include <vector>

#include "app/Preferences.h"
#include "app/WindowPlacementRecord.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

namespace hl = pel::headless;

namespace {
void EnsureHomeFolder() {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", &type, &data))
        return;
    const char folder[] = "/tmp";
    pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, folder, sizeof folder);
}
}  // namespace

void DropQuitMessage() {
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TestShell::TestShell(const std::string& commandLineFile) {
    DropQuitMessage();
    EnsureHomeFolder();
    started_ = process_.Prepare(commandLineFile) && process_.OpenMainWindow();
    hl::Pump();
}

TestShell::~TestShell() {
    if (Open())
        CloseAndRun();
    hl::Pump();
    DropQuitMessage();
}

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

void StoreHomeFolderFor(const std::string& configFolder) {
    pel::UseRegistryFolder(configFolder + "/pelmaret");
    const char folder[] = "/tmp";
    pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, folder, sizeof folder);
    pel::UseMemoryRegistry();
}

void StoreWindowRectFor(const std::string& configFolder, int left, int top, int right, int bottom) {
    pel::UseRegistryFolder(configFolder + "/pelmaret");
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{left, top, right, bottom};
    SavePlacement(wp);
    pel::UseMemoryRegistry();
}
