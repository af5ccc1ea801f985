#include "app/toolbar/ToolBarMenuTitles.h"

namespace {

constexpr i32 kFirstMinHeight = 31;
constexpr i32 kFirstMaxHeight = 100;
constexpr i32 kCaptionX = 0;
constexpr i32 kCaptionY = 1;
// The first letter of every title is underlined.
constexpr u8 kUnderline = 0;

// A title that shows itself and opens no drop-down: it holds the title's
// place and size in the row until the menus build their own classes here.
class TitleWithoutMenu final : public ButtonTopMenuA {
public:
    using ButtonTopMenuA::ButtonTopMenuA;
    void CreateTable() override {}
};

}  // namespace

const char* MenuTitleText(MenuTitle which) {
    static const char* const texts[kMenuTitleCount] = {"File", "Edit", "Sound", "Document", "Table", "Image", "Help"};
    return texts[static_cast<int>(which)];
}

std::unique_ptr<ButtonTopMenuA> MakeMenuTitle(MenuTitle which, i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset,
                                              IDeviceCIn2Stages* device, Window* owner, GrCont* gc,
                                              ColourPair* colours) {
    return std::make_unique<TitleWithoutMenu>(minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours,
                                              MenuTitleText(which), kUnderline);
}

ToolBarMenuTitles::ToolBarMenuTitles(IDeviceCIn2Stages* device, Window* owner, GrCont* gc, ColourPair* colours) {
    titles[0] = MakeMenuTitle(MenuTitle::File, kFirstMinHeight, kFirstMaxHeight, kCaptionX, kCaptionY, device, owner,
                              gc, colours);
    const i32 h = Height();
    for (int i = 1; i < kMenuTitleCount; ++i)
        titles[static_cast<size_t>(i)] =
            MakeMenuTitle(static_cast<MenuTitle>(i), h, h, kCaptionX, kCaptionY, device, owner, gc, colours);
}
