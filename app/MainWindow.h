// The program's start (the WinMain of the design) and its main window as
// far as the landed subsystems reach: the debug dump, documentLock, the
// "Pr2WinClass" class, the main window at its saved or maximised placement,
// the message loop, and a clean end on a close request.
#pragma once

#include <memory>
#include <string>

#include "graphics/WindowClass.h"

class DocumentInWindow;

// The main window's object, found through the window's user data.
class MainWindow {
public:
    // Creates the window at the placement (shown maximised or restored).
    MainWindow(WindowClass& cls, WINDOWPLACEMENT& placement);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return window_ ? window_->Handle() : nullptr; }
    // Shows the named file (none: an empty document) over the client area;
    // a file that cannot be read is reported and the empty document shown.
    void ShowDocument(const char* fileName);
    DocumentInWindow* Document() const { return document_.get(); }
    // WM_CLOSE saves the placement to "winPl" and destroys the window;
    // WM_DESTROY ends the message loop with 0.
    LRESULT Handle(HWND h, UINT message, WPARAM w, LPARAM l);

    static LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l);
    // Paints the client area: the background and the program title.
    static void Paint(HDC dc, const RECT& client);

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<DocumentInWindow> document_;
};

// Registers "Pr2WinClass" once; the registration lives to the end.
WindowClass& MainWindowClass();
// The placement the main window starts with: the saved one, else maximised.
WINDOWPLACEMENT InitialPlacement();
// The file named on the command line: the arguments joined by blanks, a
// name in double quotes without them; null when there is none.
std::string FileNameFromCommandLine(int argc, char** argv);
// The message for a file that could not be read (null when it was).
const char* ReadErrorMessage(int fileState);
// The whole program; returns its exit code. "-s" followed by a file is send
// mode: RunSendMode (app/EmailSending.h) mails the file without a window.
int RunPelmaret(int argc, char** argv);
