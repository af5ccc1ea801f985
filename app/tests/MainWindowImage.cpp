#include "MainWindowImage.h"

#include "app/MainWindow.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

pel::Surface MainWindowImage(int desktopWidth, int desktopHeight) {
    pel::headless::SetDesktopSize(desktopWidth, desktopHeight);
    WINDOWPLACEMENT wp = InitialPlacement();
    MainWindow main(MainWindowClass(), wp);
    pel::headless::Pump();
    pel::Surface s;
    pel::ComposeWindowImage(main.Handle(), s);
    return s;
}
