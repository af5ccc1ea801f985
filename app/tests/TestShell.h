// The editor's own start-up in the test's process on the headless display:
// the process-wide objects, the preferences (a home folder is stored first
// when the registry has none), the cursors, the popup classes, the mixer and
// the main window with its workbench, with the named document opened as the
// command line opens it. Its end closes the window as the user does, when it
// is still open, and runs the message loop to the quit message.
#pragma once

#include <string>

#include "ShellTestSupport.h"
#include "app/MainWindow.h"
#include "app/WorkBench.h"

class TestShell {
public:
    // Started with the document (empty: none); Started() tells whether the
    // window is up.
    explicit TestShell(const std::string& commandLineFile = "");
    ~TestShell();
    TestShell(const TestShell&) = delete;
    TestShell& operator=(const TestShell&) = delete;

    bool Started() const { return started_; }
    HWND Handle() const { return process_.MainHandle(); }
    // The workbench while the window is open.
    WorkBench& Bench() const { return *process_.Bench(); }
    bool Open() const { return process_.Bench() != nullptr; }
    // The window manager's close request, then the message loop until the
    // quit message (or, the window still open after a Cancel, until nothing
    // is left to do); the loop's exit code, or -2 while the window stays.
    int CloseAndRun();

    EditorProcess& Process() { return process_; }

private:
    EditorProcess process_;
    bool started_ = false;
};


