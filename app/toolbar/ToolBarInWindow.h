// Where the main window takes its tool bar: built across the top of the
// window's root frame and handed back to the caller, who owns it.
#pragma once

#include <memory>

#include "app/toolbar/ButtonsPanel.h"

class FrameVertLTalInfInfWithMouse;

// The tool bar's height with the standard fonts: three rows of 31.
constexpr i32 kToolBarHeight = 93;

// Builds the tool bar over the root's left, top and right edges, 93 high
// (it becomes as high as its three rows), with the root as the mouse
// distributor of its lists and sliders; publishes it through
// globalToolBar, paints it once and appends it to the root, which must hold
// no child yet, so that it stands at the root's top. The caller removes it
// from the root before it is destroyed; its destructor withdraws the
// published pointer, the level indicators and the sliders itself.
std::unique_ptr<ButtonsPanel> CreateToolBar(FrameVertLTalInfInfWithMouse& root, ControllerA& controller,
                                            TipServerA& tips, Window& owner, GrCont& gc, IKBDistributor& keyboard);
