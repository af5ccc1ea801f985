// The running program for a benchmark: the main window on the headless
// display (the X server with PELMARET_DISPLAY=x11) with a document opened
// at start-up from a temporary folder, dispatching as the program's loop
// does.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "app/WorkBench.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

struct HeadlessEditor {
    std::string folder, path, error;
    std::unique_ptr<EditorProcess> process;

    // write saves the document at the path it is given; what names the
    // document in the error messages.
    HeadlessEditor(const std::function<bool(const std::string&)>& write, const std::string& what) {
        setenv("PELMARET_DISPLAY", "headless", 0);
        setenv("PELMARET_AUDIO", "fake", 0);
        pel::UseMemoryRegistry();
        if (pel::BackendIsHeadless())
            pel::headless::SetDesktopSize(1920, 1200);
        char name[] = "/tmp/pelmaret-bench-XXXXXX";
        if (!mkdtemp(name)) {
            error = "no temporary folder";
            return;
        }
        folder = name;
        // Named help.pmt, the document is opened at start-up, not played.
        path = folder + "/help.pmt";
        if (!write(path)) {
            error = "the " + what + " was not saved";
            return;
        }
        process = std::make_unique<EditorProcess>();
        const char home[] = "/tmp";
        pel::SeedRegistryValue(HKEY_CURRENT_USER, "Software\\Kestrovale\\Pelmaret", "HomeDir", REG_SZ, home,
                               sizeof home);
        if (!process->Prepare(path) || !process->OpenMainWindow()) {
            error = "the editor did not start";
            return;
        }
        Idle();
        if (!process->Bench() || process->Bench()->file.state != Loaded)
            error = "the " + what + " did not open";
    }
    ~HeadlessEditor() {
        process.reset();
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    // Dispatches everything queued; the last look at the empty queue is the
    // idle turn, which presents.
    static void Idle() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    HWND Handle() const { return process->MainHandle(); }
    WorkBench& Document() { return *process->Bench(); }
};
