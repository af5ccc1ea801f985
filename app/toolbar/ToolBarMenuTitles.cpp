/*
 * Builds the tool bar's menu titles. A table of makers, one per title class, is indexed by
 * MenuTitle, so one call can build any title. The File title is built first, and its height then
 * fixes both height bounds of the six others.
 */
#include "app/toolbar/ToolBarMenuTitles.h"

#include "app/menus/MenuTitles.h"

namespace {

constexpr i32 kFirstMinHeight = 31;
constexpr i32 kFirstMaxHeight = 100;
constexpr i32 kCaptionX = 0;
constexpr i32 kCaptionY = 1;

// One instantiation per title class, so every maker has the same function type and fits a single
// table.
template <class Title>
std::unique_ptr<ButtonTopMenuA> MakeTitleOf(i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset,
                                            IDeviceCIn2Stages* device, Window* owner, GrCont* gc,
                                            ColourPair* colours) {
    return std::make_unique<Title>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours);
}

}  // namespace

const char* MenuTitleText(MenuTitle which) {
    // The texts are indexed in MenuTitle's order; which must be one of the seven titles.
    static const char* const texts[kMenuTitleCount] = {"File", "Edit", "Sound", "Document", "Table", "Image", "Help"};
    return texts[static_cast<int>(which)];
}

std::unique_ptr<ButtonTopMenuA> MakeMenuTitle(MenuTitle which, i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset,
                                              IDeviceCIn2Stages* device, Window* owner, GrCont* gc,
                                              ColourPair* colours) {
    using Maker = std::unique_ptr<ButtonTopMenuA> (*)(i32, i32, i32, i32, IDeviceCIn2Stages*, Window*, GrCont*,
                                                      ColourPair*);
    // In the order of MenuTitle.
    static constexpr Maker kMakers[kMenuTitleCount] = {
        MakeTitleOf<ButtonTopMenuAFile>,     MakeTitleOf<ButtonTopMenuAEdit>,  MakeTitleOf<ButtonTopMenuASound>,
        MakeTitleOf<ButtonTopMenuADocument>, MakeTitleOf<ButtonTopMenuATable>, MakeTitleOf<ButtonTopMenuAImage>,
        MakeTitleOf<ButtonTopMenuAHelp>,
    };
    // A value outside the seven, such as one cast from a stray int, yields null rather than
    // reading past the table.
    const int i = static_cast<int>(which);
    if (i < 0 || i >= kMenuTitleCount)
        return nullptr;
    return kMakers[i](minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours);
}

// The File title must be first, since Height reads titles[0]. If File comes out 31 high, every
// other title gets 31 as both its smallest and largest height.
ToolBarMenuTitles::ToolBarMenuTitles(IDeviceCIn2Stages* device, Window* owner, GrCont* gc, ColourPair* colours) {
    titles[0] = MakeMenuTitle(MenuTitle::File, kFirstMinHeight, kFirstMaxHeight, kCaptionX, kCaptionY, device, owner,
                              gc, colours);
    const i32 h = Height();
    for (int i = 1; i < kMenuTitleCount; ++i)
        titles[static_cast<size_t>(i)] =
            MakeMenuTitle(static_cast<MenuTitle>(i), h, h, kCaptionX, kCaptionY, device, owner, gc, colours);
}
