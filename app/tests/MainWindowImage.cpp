/*
 * Builds headless pictures of the main window for tests. Each call drops a leftover quit message,
 * sizes the headless desktop, creates a MainWindow at the initial placement, pumps messages until
 * it presents, and copies the presented client image. DocumentWindowImage also opens a file and
 * counts the document's tables, pictures and sound blocks, pointing the global document lock and
 * codec set at its own locals while the window lives.
 */
#include "MainWindowImage.h"

#include "app/DocumentInWindow.h"
#include "app/MainWindow.h"
#include "audio/CodecSet.h"
#include "document/BlQK.h"
#include "foundation/ProcessObjects.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

void DropQuitMessage() {
    MSG m;
    // Removes at most one message, and only a WM_QUIT, since the filter's lower and upper bounds
    // are both WM_QUIT.
    PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

pel::Surface MainWindowImage(int desktopWidth, int desktopHeight) {
    DropQuitMessage();
    pel::headless::SetDesktopSize(desktopWidth, desktopHeight);
    WINDOWPLACEMENT wp = InitialPlacement();
    MainWindow main(MainWindowClass(), wp);
    pel::headless::Pump();
    pel::Surface s;
    pel::headless::PresentedImage(main.Handle(), s);
    return s;  // the window goes, and its quit message stays for the caller's loop
}

DocumentWindowShot DocumentWindowImage(int desktopWidth, int desktopHeight, const std::string& path) {
    CriticalSection lock;
    CodecSet codecs;
    // Both globals are reset to null before returning, so they never outlive these locals.
    documentLock = &lock;
    codecSet = &codecs;
    pel::headless::SetDesktopSize(desktopWidth, desktopHeight);
    DropQuitMessage();
    DocumentWindowShot shot;
    {
        WINDOWPLACEMENT wp = InitialPlacement();
        MainWindow main(MainWindowClass(), wp);
        main.ShowDocument(path.c_str());
        pel::headless::Pump();
        if (DocumentInWindow* doc = main.Document()) {
            shot.loaded = doc->openState == Loaded;
            for (BlQK* e = doc->file.first; e; e = e->next) {
                shot.tables += e->GetTypeCode() == BlQKType::kTable;
                shot.pictures += e->GetTypeCode() == BlQKType::kImage;
                shot.soundBlocks += e->GetTypeCode() == BlQKType::kLp48;
            }
        }
        // Taken inside the block, while the window still exists; the block's end destroys the
        // window before the globals are cleared.
        pel::headless::PresentedImage(main.Handle(), shot.image);
    }
    codecSet = nullptr;
    documentLock = nullptr;
    return shot;
}
