// The open document shown over the main window's client area: the
// process-wide style tables and painting objects, the document file, its
// view model and one document view under the window's root frame. The
// main window hands it its paint, size, mouse, timer and key messages.
#pragma once

#include <memory>

#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "foundation/CursorSet.h"
#include "foundation/TimerServer.h"
#include "graphics/Backgrounds.h"
#include "graphics/GrCont.h"
#include "graphics/LookSet.h"
#include "graphics/Pixmaps.h"
#include "graphics/WindowClass.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "view/ScrollViewA.h"
#include "view/ViewList.h"
#include "widgets/FramesWithMouse.h"

class ThreadWaveOutDevice;

// The controller's part the view model needs, as far as this build has one:
// playback from the caret (no recording yet), the zoom at 100 %.
class WindowHost : public IViewModelHost {
public:
    explicit WindowHost(Scroll* model) : model(model) {}
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    i32 TransportState() override { return player ? kPlaying : kIdle; }
    // Each waits for the player's thread: never called holding documentLock.
    i32 StopTransport() override;
    void StartPlayback() override;
    void StopPlayback() override { StopTransport(); }
    i32 GetZoomIndex() override { return 32; }
    void ShowStyle(BlQK*, const CharStyle*, const StyleParagr*) override {}

    Scroll* model;
    ThreadWaveOutDevice* player = nullptr;
};

class DocumentInWindow {
public:
    // The named file (a document, or an MP3, WAV or text file to import;
    // none: an empty document) over the window's client area. A file that
    // cannot be read leaves the empty document; openState tells.
    DocumentInWindow(Window& window, const char* fileName);
    ~DocumentInWindow();
    DocumentInWindow(const DocumentInWindow&) = delete;
    DocumentInWindow& operator=(const DocumentInWindow&) = delete;

    // The window's messages.
    void Paint(const RECT& clip);
    void Resize(i32 width, i32 height);
    void Mouse(UINT message, WPARAM w, LPARAM l);
    void Timer(WPARAM id) { timers.OnTimer(id); }
    // Page and arrow keys scroll the view.
    bool Key(WPARAM key);

    Window& window;
    GrCont gc;
    std::unique_ptr<StyleTables> tables;
    std::unique_ptr<DefaultStyles> defaults;
    PixmapFast pixmap;
    CursorSet cursors;
    LookSet look;
    BackgroundSet backgrounds;
    Background trough;
    ViewList views;
    TimerServer timers;
    FileQK file;
    Scroll model;
    WindowHost host{&model};
    FrameVertLTalInfInfWithMouse root;
    std::unique_ptr<ScrollViewA> view;
    FileState openState = Untitled;

private:
    void Open(const char* fileName);
};
