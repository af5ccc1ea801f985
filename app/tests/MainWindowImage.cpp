#include "MainWindowImage.h"

#include "TestShell.h"
#include "document/BlQK.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

pel::Surface MainWindowImage(int desktopWidth, int desktopHeight) {
    pel::headless::SetDesktopSize(desktopWidth, desktopHeight);
    pel::Surface s;
    TestShell shell;
    if (!shell.Started())
        return s;
    pel::headless::Pump();
    pel::headless::PresentedImage(shell.Handle(), s);
    return s;
}

DocumentWindowShot DocumentWindowImage(int desktopWidth, int desktopHeight, const std::string& path) {
    pel::headless::SetDesktopSize(desktopWidth, desktopHeight);
    DocumentWindowShot shot;
    TestShell shell(path);
    if (!shell.Started())
        return shot;
    pel::headless::Pump();
    WorkBench& bench = shell.Bench();
    shot.loaded = bench.file.state == Loaded;
    for (BlQK* e = bench.file.first; e; e = e->next) {
        shot.tables += e->GetTypeCode() == BlQKType::kTable;
        shot.pictures += e->GetTypeCode() == BlQKType::kImage;
        shot.soundBlocks += e->GetTypeCode() == BlQKType::kLp48;
    }
    pel::headless::PresentedImage(shell.Handle(), shot.image);
    return shot;
}
