/*
 * Builds the main window's tool bar as a strip kToolBarHeight high across the root frame's top. It
 * publishes the bar through globalToolBar, paints it once, adds it to the root and hands ownership
 * to the caller.
 */
#include "app/toolbar/ToolBarInWindow.h"

#include "widgets/FramesWithMouse.h"

std::unique_ptr<ButtonsPanel> CreateToolBar(FrameVertLTalInfInfWithMouse& root, ControllerA& controller,
                                            TipServerA& tips, Window& owner, GrCont& gc, IKBDistributor& keyboard) {
    auto panel = std::make_unique<ButtonsPanel>(controller, tips, owner, gc, static_cast<IMouse&>(root),
                                                Rectl(root.left, root.top, root.right, root.top + kToolBarHeight),
                                                keyboard);
    globalToolBar = panel.get();
    panel->Paint();
    root.AddChild(panel.get());
    return panel;
}
