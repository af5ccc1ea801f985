/*
 * Wires one document into a window. The constructor builds the graphics context, style tables,
 * default styles, shared pixmap, backgrounds, file, view model and root frame in member order,
 * publishing each process-wide pointer as soon as its object exists so that later members can
 * reach it. The body adds a scroll view under the root, opens the named file if there is one, lays
 * out the model and shows the caret. The destructor stops playback first, then empties the root,
 * drops the view and clears the published pointers. WindowHost lets the model start and stop a
 * single player.
 */
#include "app/DocumentInWindow.h"

#include "app/Preferences.h"
#include "document/BlQK.h"
#include "document/WaveFormatTable.h"
#include "audio/Player.h"
#include "foundation/ProcessObjects.h"

namespace {

// Widens each side to at least 100 pixels; for example, a 0×0 client area becomes 0, 0, 100, 100.
Rectl ClientRect(Window& w) {
    RECT r{};
    GetClientRect(w.Handle(), &r);
    // A window not yet sized still gets a pane the layout can work with.
    if (r.right - r.left < 100)
        r.right = r.left + 100;
    if (r.bottom - r.top < 100)
        r.bottom = r.top + 100;
    return Rectl(r.left, r.top, r.right, r.bottom);
}

// The process-wide objects are published as soon as they exist, since the
// ones built after them reach them through the pointers.
std::unique_ptr<StyleTables> PublishedTables() {
    auto t = std::make_unique<StyleTables>();
    globalStyleTables = t.get();
    return t;
}

std::unique_ptr<DefaultStyles> PublishedDefaults() {
    auto d = std::make_unique<DefaultStyles>();
    defaultStyles = d.get();
    return d;
}

// Sets the shared context and passes gc through, so the call can sit inside the pixmap's
// initializer and run before that member is built.
GrCont& Published(GrCont& gc) {
    SetSharedGrCont(&gc);
    return gc;
}

}  // namespace

WindowHost::~WindowHost() { StopTransport(); }

// player is cleared before the delete, so TransportState reports idle from then on. Returns
// kPlaying when a player was stopped and kIdle when there was none.
i32 WindowHost::StopTransport() {
    if (!player)
        return kIdle;
    ThreadWaveOutDevice* p = player;
    player = nullptr;
    delete p;
    return kPlaying;
}

// Does nothing while a player runs or when there is no model, so a host has at most one player at
// a time.
void WindowHost::StartPlayback() {
    if (player || !model)
        return;
    player = CreatePlayer(model, nullptr);
}

// tables' initializer uses the comma operator to publish gc before PublishedTables runs, so the
// tables are built with the shared context already set.
DocumentInWindow::DocumentInWindow(Window& window, const char* fileName)
    : window(window),
      gc(window.Handle()),
      tables((SetSharedGrCont(&gc), PublishedTables())),
      defaults(PublishedDefaults()),
      pixmap(Published(gc), Dim2(1, 1), 1),
      backgrounds(gc, look),
      trough(&gc, true, look.lightFaceBrush, nullptr),
      timers(window.Handle()),
      file(window.Handle(), nullptr, preferences ? preferences->homeFolder.Text() : ""),
      model(&file, BlQKType::kFrameEnd, &gc, &views),
      root(&cursors, &window, ClientRect(window)) {
    // These are published only after the initializer list, once every member they point to exists.
    sharedPixmap = &pixmap;
    cursorSet = &cursors;
    viewList = &views;
    EnsureWaveFormatTable();
    model.SetHost(&host);
    ScrollViewLooks looks;
    looks.trough = &trough;
    looks.handle = &backgrounds.twoLineFrame;
    looks.upKnob = &backgrounds.arrowUpButton;
    looks.downKnob = &backgrounds.arrowDownButton;
    looks.leftKnob = &backgrounds.arrowLeftButton;
    looks.rightKnob = &backgrounds.arrowRightButton;
    view = std::make_unique<ScrollViewA>(&gc, &model, Rectl(root.left, root.top, root.right, root.bottom), &root,
                                         &timers, nullptr, looks);
    root.AddChild(view.get());
    // A null or empty name skips Open, leaving openState at Untitled.
    if (fileName && *fileName)
        Open(fileName);
    model.RelayoutAll();
    model.ActivateCaret();
    model.ShowCaret();
    view->RepaintAll();
}

// Playback stops before the root and view are taken down. globalCaret is cleared only if it still
// points at this model's caret.
DocumentInWindow::~DocumentInWindow() {
    host.StopTransport();
    root.ClearRoot();
    while (root.RemoveLast()) {
    }
    view.reset();
    if (globalCaret == &model.caret)
        globalCaret = nullptr;
    viewList = nullptr;
    cursorSet = nullptr;
    sharedPixmap = nullptr;
    SetSharedGrCont(nullptr);
}

// Any state other than Loaded, OldFormat or OldFormatDamaged replaces the content with an empty
// document, while openState keeps the state that caused it.
void DocumentInWindow::Open(const char* fileName) {
    file.Clear();
    file.AppendFramePair();
    file.Open(StringA(fileName));
    openState = file.state;
    if (openState != Loaded && openState != OldFormat && openState != OldFormatDamaged) {
        file.Clear();
        file.BuildEmptyDocument();
    }
}

void DocumentInWindow::Paint(const RECT& clip) {
    // Holds documentLock for the whole root repaint.
    CriticalSectionGuard lock(*documentLock);
    root.PaintRect(Rectl(clip.left, clip.top, clip.right, clip.bottom));
}

// Moves the root's right and bottom edges by the size difference, clamped; for example, a root
// from 0 to 500 with width 640 gives dx 140. Zero or negative sizes are ignored.
void DocumentInWindow::Resize(i32 width, i32 height) {
    if (width <= 0 || height <= 0)
        return;
    const i32 dx = root.left + width - root.right;
    const i32 dy = root.top + height - root.bottom;
    if (dx)
        root.ShiftRightEdge(root.ClampRightShift(dx));
    if (dy)
        root.ShiftBottomEdge(root.ClampBottomShift(dy));
}

void DocumentInWindow::Mouse(UINT message, WPARAM w, LPARAM l) { root.Dispatch(WinMsg{w, message, l}); }

// Returns false for any key not listed so the caller can handle it; End scrolls to the model's
// full height.
bool DocumentInWindow::Key(WPARAM key) {
    switch (key) {
    case VK_PRIOR:
        views.PageUp();
        return true;
    case VK_NEXT:
        views.PageDown();
        return true;
    case VK_UP:
        views.LineUp();
        return true;
    case VK_DOWN:
        views.LineDown();
        return true;
    case VK_HOME:
        view->ScrollToY(0);
        return true;
    case VK_END:
        view->ScrollToY(model.height);
        return true;
    default:
        return false;
    }
}
