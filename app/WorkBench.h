// The workbench owns every part of the main window: the graphics context and
// the window's look, the widget tree (the tool bar, the document view, the
// status bar), the document file object with its document, the document
// view model with its caret, and the controller. The main window procedure
// builds it on WM_CREATE and deletes it on its close path; while it exists it
// is `workBench`.
//
// It distributes the keyboard focus (the controller holds it unless a widget
// asks for it), takes OLE drops for the whole window, lays the window out
// when its size changes, paints it under documentLock, and opens dropped
// files and the document named on the command line.
#pragma once

#include <memory>
#include <string>

#include "app/ControllerA.h"
#include "app/MainWindowDropTarget.h"
#include "app/toolbar/ButtonsPanel.h"
#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "editing/DocContextMenu.h"
#include "foundation/TimerServer.h"
#include "graphics/Backgrounds.h"
#include "graphics/GrCont.h"
#include "graphics/LookSet.h"
#include "graphics/Pixmaps.h"
#include "view/IDragDropTarg.h"
#include "view/Scroll.h"
#include "view/ScrollViewA.h"
#include "view/ViewList.h"
#include "widgets/FrameLeaves.h"
#include "widgets/FramesWithMouse.h"
#include "widgets/Keyboard.h"
#include "widgets/StatusBar.h"
#include "widgets/ToolTips.h"

class Window;

class WorkBench : public IKBDistributor, public IDragDropTarg {
public:
    static constexpr i32 kStatusBarHeight = 16;
    static constexpr i32 kScrollBarSize = 16;

    // Builds every part in order over the main window; the document starts
    // new, untitled and empty.
    explicit WorkBench(Window& owner);
    // Destroys the parts in the reverse order.
    virtual ~WorkBench();
    WorkBench(const WorkBench&) = delete;
    WorkBench& operator=(const WorkBench&) = delete;

    // ---- the keyboard focus
    void SetFocus(IKBMessTarget* target) override;
    void ReleaseFocus(IKBMessTarget* target) override;
    // WM_KEYDOWN and WM_CHAR to the current focus target.
    void HandleKey(const WinMsg& msg);
    IKBMessTarget* FocusTarget() const;

    // ---- drops of data (OLE): the tool bar takes them and ignores them;
    // the document view answers for the rest of the window.
    bool CanDrop(i32 x, i32 y) override;
    bool Drop(i32 x, i32 y, IDataObject* data) override;

    // ---- the window's messages
    // Fits the widget tree to the client area: nothing for a client area of
    // 100 pixels or less either way; the transport is stopped around an
    // effective change and resumed after it.
    void Layout();
    // The root frame (and so every widget) under documentLock.
    void Paint();
    void Mouse(const WinMsg& msg) { root.Dispatch(msg); }
    // A frame drag moves or ends: the tool bar's menus close.
    void CloseMenus() {
        if (toolBar)
            toolBar->CloseMenus();
    }
    void Timer(WPARAM id) { timers.OnTimer(id); }
    // Scrolls the document view by lines (negative: up) or pages.
    void ScrollLines(i32 lines);
    void ScrollPages(i32 pages);

    // ---- files
    // The document named on the command line (empty: none) opened once the
    // window is shown, and played unless it is the help document.
    void OpenStartupFile(const std::string& commandLineFile);
    // One file dropped at the client point (x, y): "Save changes?" first;
    // on the tool bar's Play opened as the document and played, on its Go
    // to end inserted at the caret and played; elsewhere inserted at the
    // caret when the document view would take a drop there, else opened as
    // the document; nothing on Cancel. More than one file
    // is refused with a message.
    void OnDroppedFiles(const std::vector<std::string>& names, i32 x, i32 y);
    // WM_DROPFILES: the drop's names, each read whole whatever its length,
    // and its point go to OnDroppedFiles; the drop is finished on every way
    // out. Answers 0.
    LRESULT OnDropFiles(HDROP drop);

    bool IsHelpDocument() const { return helpDocument; }

    // ---- work between the window's messages
    // A large document is read and laid out in pieces at the message
    // loop's idle turns, and the document named on the command line is
    // opened once the window shows its first picture; whatever needs the
    // document whole (input, commands, the close path) finishes the work
    // first.
    void FinishPendingWork();
    // Has the idle turns of the workbench (if one exists) look for work.
    static void WakeBackgroundWork();
    // The envelope decoder's points handed to their blocks, and the view
    // repainted where it shows them.
    void DeliverEnvelopePoints();

    Window& owner;
    GrCont gc;
    std::unique_ptr<DefaultStyles> defaults;
    PixmapFast pixmap;
    TimerServer timers;
    TipServerA tips;
    LookSet look;
    BackgroundSet backgrounds;
    Background trough;
    FrameVertLTalInfInfWithMouse root;
    DocContextMenu contextMenu;
    StatusBarA statusBar;
    FileQK file;
    ViewList views;
    Scroll model;
    ControllerA controller;
    // Built over the root's top and published as globalToolBar; the
    // destructor withdraws it before it goes.
    std::unique_ptr<ButtonsPanel> toolBar;
    std::unique_ptr<KBFocusHolder> focus;
    std::unique_ptr<ScrollViewA> view;
    // OLE with the window's drop target; gone before the view model and
    // the controller.
    std::unique_ptr<MainWindowDropTarget> drops;

private:
    // Opens the file as the document or into it, and plays it when asked;
    // false when it could not be read.
    bool OpenDocument(const std::string& path, bool insert, bool play);
    // The document named on the command line, opened once the window is on
    // the screen and played when it holds sound (the help document is only
    // opened).
    void OpenStartupDocument();
    // One piece of the work between the messages: how long the loop may
    // wait before the next (UserExtras.h, SetIdleWork).
    static int IdleWorkPiece(void* bench);
    int ContinueWork();

    bool helpDocument = false;
    // The document named on the command line, until its window is shown.
    std::string startupFile;
    u64 startupDeadline = 0;
};

// The workbench while it exists; null before and after.
extern WorkBench* workBench;
