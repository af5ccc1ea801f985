#include "app/WorkBench.h"

#include <chrono>
#include <cstring>

#include "app/Preferences.h"
#include "app/toolbar/ToolBarInWindow.h"
#include "document/BlQK.h"
#include "document/ElementPainting.h"
#include "document/EnvelopeDecoder.h"
#include "foundation/CursorSet.h"
#include "foundation/DebugDump.h"
#include "foundation/ProcessObjects.h"
#include "graphics/WindowClass.h"
#include "platform/core/UserExtras.h"
#include "win/files.h"
#include "win/shell.h"
#include "win/user.h"

WorkBench* workBench = nullptr;

namespace {

// The root frame's first rectangle; the first layout fits it to the client
// area.
const Rectl kRootStart(0, 0, 632, 440);

GrCont& Published(GrCont& gc) {
    SetSharedGrCont(&gc);
    return gc;
}

std::unique_ptr<DefaultStyles> PublishedDefaults() {
    auto d = std::make_unique<DefaultStyles>();
    defaultStyles = d.get();
    return d;
}

ControllerParts PartsOf(WorkBench& w) {
    ControllerParts p;
    p.owner = &w.owner;
    p.document = &w.file;
    p.model = &w.model;
    p.views = &w.views;
    p.statusBar = &w.statusBar;
    p.root = &w.root;
    return p;
}

const char* HomeFolder() { return preferences ? preferences->homeFolder.Text() : ""; }

const char kHelpDocument[] = "help.pmt";

// The work between messages goes in pieces of about this many ms, so that
// input waits no longer than that.
constexpr u32 kPieceMs = 8;
// The command line's document waits this long at most for the window to
// show, checking this often.
constexpr u64 kStartupWaitMs = 1000;
constexpr int kStartupPollMs = 2;
// How often the points of the waves in view are looked for.
constexpr int kEnvelopePollMs = 2;

u64 SteadyMs() {
    return u64(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count());
}

}  // namespace

WorkBench::WorkBench(Window& owner)
    : owner(owner),
      gc(owner.Handle()),
      defaults((Published(gc), PublishedDefaults())),
      pixmap(gc, Dim2(1, 1), 1),
      timers(owner.Handle()),
      tips(&timers),
      backgrounds(gc, look),
      trough(&gc, true, look.lightFaceBrush, nullptr),
      root(cursorSet, &owner, kRootStart),
      contextMenu(owner.Handle()),
      statusBar(&gc, Rectl(kRootStart.left, kRootStart.bottom - kStatusBarHeight, kRootStart.right, kRootStart.bottom),
                &backgrounds.panel, look.normalFont, look.plainColour, &look.lightFaceBrush->colour),
      file(owner.Handle(), &statusBar, HomeFolder()),
      model(&file, BlQKType::kFrameEnd, &gc, &views),
      controller(PartsOf(*this)) {
    sharedPixmap = &pixmap;
    viewList = &views;
    model.SetHost(&controller);
    focus = std::make_unique<KBFocusHolder>(static_cast<IKBMessTarget*>(&controller));
    // The tool bar goes into the root first, so that it stands at the top.
    toolBar = CreateToolBar(root, controller, tips, owner, gc, *this);
    statusBar.Paint();
    ScrollViewLooks looks;
    looks.trough = &trough;
    looks.handle = &backgrounds.twoLineFrame;
    looks.upKnob = &backgrounds.arrowUpButton;
    looks.downKnob = &backgrounds.arrowDownButton;
    looks.leftKnob = &backgrounds.arrowLeftButton;
    looks.rightKnob = &backgrounds.arrowRightButton;
    view = std::make_unique<ScrollViewA>(&gc, &model, Rectl(root.left, toolBar->bottom, root.right, statusBar.top), &root,
                                         &timers, nullptr, looks, kScrollBarSize, kScrollBarSize);
    root.AddChild(view.get());
    root.AddChild(&statusBar);
    model.ActivateCaret();
    drops = std::make_unique<MainWindowDropTarget>(owner.Handle(), this);
    workBench = this;
    controller.SetWorkInPieces(true);
    file.readsInPieces = true;
}

WorkBench::~WorkBench() {
    if (workBench == this) {
        workBench = nullptr;
        pel::SetIdleWork(nullptr, nullptr);
    }
    // The widgets leave the root before they go.
    root.ClearRoot();
    while (root.RemoveLast()) {
    }
    view.reset();
    if (globalToolBar == toolBar.get())
        globalToolBar = nullptr;
    toolBar.reset();
    ReleaseCapture();
    drops.reset();
    focus.reset();
    // The controller stops what still sounds (the recording goes in) and
    // gives the view model back its host.
    controller.StopTransport();
    if (model.host == &controller)
        model.SetHost(nullptr);
    if (globalCaret == &model.caret)
        globalCaret = nullptr;
    if (viewList == &views)
        viewList = nullptr;
    if (sharedPixmap == &pixmap)
        sharedPixmap = nullptr;
    if (defaultStyles == defaults.get())
        defaultStyles = nullptr;
    SetSharedGrCont(nullptr);
    // The members go in the reverse order of their construction.
}

// ---- the keyboard focus

void WorkBench::SetFocus(IKBMessTarget* target) { focus->SetFocus(target); }

void WorkBench::ReleaseFocus(IKBMessTarget* target) { focus->ReleaseFocus(target); }

void WorkBench::HandleKey(const WinMsg& msg) { focus->HandleKey(msg); }

IKBMessTarget* WorkBench::FocusTarget() const { return focus ? focus->Current() : nullptr; }

// ---- drops of data

bool WorkBench::CanDrop(i32 x, i32 y) {
    if (toolBar && toolBar->ContainsPoint(x, y))
        return true;
    return view && view->CanDrop(x, y);
}

bool WorkBench::Drop(i32 x, i32 y, IDataObject* data) {
    FinishPendingWork();
    if (!data || (toolBar && toolBar->ContainsPoint(x, y)))
        return false;
    return view && view->CanDrop(x, y) && view->Drop(x, y, data);
}

// ---- the window's messages

void WorkBench::Layout() {
    RECT c{};
    GetClientRect(owner.Handle(), &c);
    const i32 width = c.right - c.left, height = c.bottom - c.top;
    if (width <= 100 || height <= 100)
        return;
    const i32 dx = width - root.right;
    if (dx != 0) {
        const i32 shift = root.ClampRightShift(dx);
        if (shift != 0) {
            const i32 state = controller.StopTransport();
            root.ShiftRightEdge(shift);
            const i32 dy = height - root.bottom;
            if (dy != 0)
                root.ShiftBottomEdge(root.ClampBottomShift(dy));
            controller.ResumeTransport(state);
        }
    }
    const i32 dy = height - root.bottom;
    if (dy != 0) {
        const i32 shift = root.ClampBottomShift(dy);
        if (shift != 0) {
            const i32 state = controller.StopTransport();
            root.ShiftBottomEdge(shift);
            controller.ResumeTransport(state);
        }
    }
}

void WorkBench::Paint() {
    CriticalSectionGuard lock(*documentLock);
    gc.BeginPaint();
    const RECT& r = gc.PaintRecord().rcPaint;
    root.PaintRect(Rectl(r.left, r.top, r.right, r.bottom));
    gc.EndPaint();
}

void WorkBench::ScrollLines(i32 lines) {
    if (view)
        view->ScrollSteps(lines);
}

void WorkBench::ScrollPages(i32 pages) {
    if (!view)
        return;
    for (; pages > 0; --pages)
        view->PageDown();
    for (; pages < 0; ++pages)
        view->PageUp();
}

// ---- files

bool WorkBench::OpenDocument(const std::string& path, bool insert, bool play) {
    const bool opened = controller.OpenFile(StringA(path.c_str()), insert, play);
    if (view)
        view->RepaintAll();
    return opened;
}

void WorkBench::OpenStartupFile(const std::string& commandLineFile) {
    Layout();
    const char* title = preferences ? preferences->GetTitle().Text() : programTitle;
    if (commandLineFile.empty()) {
        controller.ResetDeviceStates();
        SetWindowTextA(owner.Handle(), title);
        model.RelayoutAll();
        if (view)
            view->RepaintAll();
        return;
    }
    std::string name = commandLineFile;
    if (!name.empty() && name.front() == '"')
        name.erase(0, 1);
    if (!name.empty() && name.back() == '"')
        name.pop_back();
    TraceLine("init_full_path_file_name_to_open:%s\n", name.c_str());
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    TraceLine("file_name_to_open:%s\n", base.c_str());
    // A short form is never longer than the name itself.
    std::string shortName(name.size() + 1, '\0');
    const DWORD shortLength = GetShortPathNameA(name.c_str(), shortName.data(), DWORD(shortName.size()));
    shortName.resize(shortLength < shortName.size() ? shortLength : 0);
    // A file the user may not even look at (behind a folder they may not
    // search), or whose path the system refuses as too long, is opened all
    // the same, so that the open says why it cannot be read; a file that is
    // not there starts an empty document.
    if (shortName.empty()) {
        const DWORD why = GetLastError();
        if (why == ERROR_ACCESS_DENIED || why == ERROR_FILENAME_EXCED_RANGE)
            shortName = name;
    }
    helpDocument = base == kHelpDocument;
    SetWindowTextA(owner.Handle(), helpDocument ? "Pelmaret Help" : title);
    controller.ResetDeviceStates();
    model.RelayoutAll();
    if (view)
        view->RepaintAll();
    if (shortName.empty())
        return;
    // The window shows its tool bar, status bar and the empty document
    // first; the file is opened at the loop's first idle turn once the
    // window is on the screen.
    startupFile = shortName;
    startupDeadline = SteadyMs() + kStartupWaitMs;
    WakeBackgroundWork();
}

void WorkBench::OpenStartupDocument() {
    const std::string name = std::move(startupFile);
    startupFile.clear();
    OpenDocument(name, false, false);
    // Nobody asked for this playback: a document without sound (a text, a
    // picture, one that could not be read) plays nothing and so asks
    // nothing of the sound card.
    if (!helpDocument)
        controller.PlaySoundIfAny();
}

// ---- work between the window's messages

void WorkBench::WakeBackgroundWork() {
    if (workBench)
        pel::SetIdleWork(&WorkBench::IdleWorkPiece, workBench);
}

int WorkBench::IdleWorkPiece(void* bench) { return static_cast<WorkBench*>(bench)->ContinueWork(); }

int WorkBench::ContinueWork() {
    if (!startupFile.empty()) {
        // Until the window shows (or a while has passed without a sign of
        // it: a display that never says), the loop checks again soon.
        if (!pel::WindowOnScreen(owner.Handle()) && SteadyMs() < startupDeadline)
            return kStartupPollMs;
        OpenStartupDocument();
        return 0;
    }
    const bool arriving = file.ContinueArriving(kPieceMs);
    const bool layout = model.ContinueLayout(kPieceMs);
    if (arriving || layout)
        return 0;
    // What the view shows is not all there while its waves are still being
    // decoded; the rest of the document's waves come later.
    if (envelopeDecoder && model.SoundPointsPendingInView()) {
        DeliverEnvelopePoints();
        return kEnvelopePollMs;
    }
    // A playback that waited for the whole document starts now.
    if (controller.PlaybackWaiting())
        controller.FinishPendingWork();
    return -1;
}

void WorkBench::DeliverEnvelopePoints() {
    if (!envelopeDecoder)
        return;
    DocumentLockScope lock;
    u32 first = 0, last = 0;
    if (envelopeDecoder->Deliver(&first, &last))
        model.RepaintOrdinalsInView(first, last);
}

void WorkBench::FinishPendingWork() {
    if (!startupFile.empty())
        OpenStartupDocument();
    controller.FinishPendingWork();
}

void WorkBench::OnDroppedFiles(const std::vector<std::string>& names, i32 x, i32 y) {
    if (names.size() != 1) {
        MessageBoxA(owner.Handle(), "One file at a time, please.", programTitle, MB_OK);
        return;
    }
    if (names[0].empty())
        return;
    const ToolBarDropPlace place = toolBar ? toolBar->DropPlaceAt(x, y) : ToolBarDropPlace::Outside;
    const bool onPlay = place == ToolBarDropPlace::Play, onGoToEnd = place == ToolBarDropPlace::GoToEnd;
    const bool intoView = !onPlay && (onGoToEnd || (view && view->CanDrop(x, y)));
    if (controller.AskSaveChanges() == ControllerA::kCancelled)
        return;
    OpenDocument(names[0], intoView, onPlay || onGoToEnd);
}

LRESULT WorkBench::OnDropFiles(HDROP drop) {
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    std::vector<std::string> names;
    if (count == 1) {
        // The length first, then the whole name: a long path is never cut.
        const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
        std::string name(size_t(length) + 1, '\0');
        name.resize(DragQueryFileA(drop, 0, name.data(), UINT(name.size())));
        names.push_back(name);
    } else {
        names.resize(count);
    }
    POINT at{};
    DragQueryPoint(drop, &at);
    DragFinish(drop);
    if (!names.empty())
        OnDroppedFiles(names, at.x, at.y);
    return 0;
}
