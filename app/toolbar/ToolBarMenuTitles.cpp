#include "app/toolbar/ToolBarMenuTitles.h"

#include "app/menus/MenuTitles.h"

namespace {

constexpr i32 kFirstMinHeight = 31;
constexpr i32 kFirstMaxHeight = 100;
constexpr i32 kCaptionX = 0;
constexpr i32 kCaptionY = 1;

}  // namespace

const char* MenuTitleText(MenuTitle which) {
    static const char* const texts[kMenuTitleCount] = {"File", "Edit", "Sound", "Document", "Table", "Image", "Help"};
    return texts[static_cast<int>(which)];
}

std::unique_ptr<ButtonTopMenuA> MakeMenuTitle(MenuTitle which, i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset,
                                              IDeviceCIn2Stages* device, Window* owner, GrCont* gc,
                                              ColourPair* colours) {
    switch (which) {
    case MenuTitle::File:
        return std::make_unique<ButtonTopMenuAFile>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours);
    case MenuTitle::Edit:
        return std::make_unique<ButtonTopMenuAEdit>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours);
    case MenuTitle::Sound:
        return std::make_unique<ButtonTopMenuASound>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc,
                                                     colours);
    case MenuTitle::Document:
        return std::make_unique<ButtonTopMenuADocument>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc,
                                                        colours);
    case MenuTitle::Table:
        return std::make_unique<ButtonTopMenuATable>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc,
                                                     colours);
    case MenuTitle::Image:
        return std::make_unique<ButtonTopMenuAImage>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc,
                                                     colours);
    case MenuTitle::Help:
        return std::make_unique<ButtonTopMenuAHelp>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours);
    }
    return nullptr;
}

ToolBarMenuTitles::ToolBarMenuTitles(IDeviceCIn2Stages* device, Window* owner, GrCont* gc, ColourPair* colours) {
    titles[0] = MakeMenuTitle(MenuTitle::File, kFirstMinHeight, kFirstMaxHeight, kCaptionX, kCaptionY, device, owner,
                              gc, colours);
    const i32 h = Height();
    for (int i = 1; i < kMenuTitleCount; ++i)
        titles[static_cast<size_t>(i)] =
            MakeMenuTitle(static_cast<MenuTitle>(i), h, h, kCaptionX, kCaptionY, device, owner, gc, colours);
}
