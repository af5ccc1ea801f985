// The seven menu titles that stand in the tool bar's first row, File to
// Help. The tool bar builds them through MakeMenuTitle, File first with
// heights 31 to 100 and the other six with the File title's height as both
// bounds, all with caption offsets 0 and 1; the first row takes its height
// from the File title.
//
// MakeMenuTitle builds each menu's own title class, whose CreateTable opens
// that menu.
#pragma once

#include <array>
#include <memory>

#include "widgets/ButtonTopMenuA.h"

enum class MenuTitle { File, Edit, Sound, Document, Table, Image, Help };
constexpr int kMenuTitleCount = 7;

// "File", "Edit", ... as the title shows it.
const char* MenuTitleText(MenuTitle which);

std::unique_ptr<ButtonTopMenuA> MakeMenuTitle(MenuTitle which, i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset,
                                              IDeviceCIn2Stages* device, Window* owner, GrCont* gc,
                                              ColourPair* colours);

class ToolBarMenuTitles {
public:
    ToolBarMenuTitles(IDeviceCIn2Stages* device, Window* owner, GrCont* gc, ColourPair* colours);

    ButtonTopMenuA& operator[](MenuTitle which) { return *titles[static_cast<size_t>(which)]; }
    // The File title's height, which every title shares.
    i32 Height() const { return titles[0]->bottom - titles[0]->top; }

    std::array<std::unique_ptr<ButtonTopMenuA>, kMenuTitleCount> titles;
};
