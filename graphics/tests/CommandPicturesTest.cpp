// The pictures of the tool bar, the drop-down menus and the properties
// dialogs: every one loads by its id as a strip of the size and frame count
// that its widget expects, stored with 24-bit colour, and its frames follow
// the widget's frame order.
#include <algorithm>
#include <initializer_list>

#include "graphics/LookSet.h"
#include "graphics/tests/GraphicsFixture.h"
#include "platform/core/EmbeddedResources.h"

namespace {

// What the frames of a strip stand for, in order.
enum class Order {
    Single,         // one picture
    Push3,          // tool-bar push button: rest, pointer over, pressed
    Push4,          // disabled, rest, pointer over, pressed
    Toggle5,        // off at rest, off under the pointer, pressed, on, on under the pointer
    Toggle7,        // disabled, off (rest, over, pressed), on (rest, over, pressed)
    Knob,           // slider knob: idle, dragged, pointer over
    MenuDisabled,   // menu icon: enabled, disabled
    MenuOn,         // menu icon: off, on
    DialogPush3,    // dialog push button: rest, pointer over, pressed
    DialogToggle5,  // dialog toggle, as Toggle5
};

struct Picture {
    int id;
    int width;   // of the whole bitmap
    int height;  // of the whole bitmap: frames x frame height
    int frames;
    Order order;
};

constexpr Picture kPictures[] = {
    // The tool bar's set.
    {771, 26, 9, 1, Order::Single},
    {772, 26, 9, 1, Order::Single},
    {773, 18, 21, 3, Order::Knob},
    {774, 18, 21, 3, Order::Knob},
    {775, 24, 75, 3, Order::Push3},
    {776, 24, 75, 3, Order::Push3},
    {785, 22, 66, 3, Order::Push3},
    {786, 22, 66, 3, Order::Push3},
    {791, 22, 66, 3, Order::Push3},
    {792, 22, 66, 3, Order::Push3},
    {787, 22, 88, 4, Order::Push4},
    {788, 22, 88, 4, Order::Push4},
    {789, 22, 88, 4, Order::Push4},
    {790, 22, 110, 5, Order::Toggle5},
    {793, 22, 110, 5, Order::Toggle5},
    {795, 22, 110, 5, Order::Toggle5},
    {797, 22, 110, 5, Order::Toggle5},
    {799, 22, 110, 5, Order::Toggle5},
    {801, 22, 110, 5, Order::Toggle5},
    {802, 22, 110, 5, Order::Toggle5},
    {731, 22, 66, 3, Order::Push3},
    {706, 30, 210, 7, Order::Toggle7},
    {710, 30, 90, 3, Order::Push3},
    {711, 30, 90, 3, Order::Push3},
    {705, 30, 210, 7, Order::Toggle7},
    {712, 30, 90, 3, Order::Push3},
    // The choice lists' field icons.
    {560, 9, 15, 1, Order::Single},
    {561, 13, 16, 1, Order::Single},
    {562, 5, 13, 1, Order::Single},
    // Menu icons: one frame for the two-state items, two stacked frames for
    // the items with a disabled or an on state.
    {101, 11, 16, 1, Order::Single},
    {102, 9, 14, 1, Order::Single},
    {103, 9, 17, 1, Order::Single},
    {104, 9, 32, 2, Order::MenuDisabled},
    {105, 22, 22, 1, Order::Single},
    {106, 21, 12, 1, Order::Single},
    {107, 16, 16, 1, Order::Single},
    {108, 24, 17, 1, Order::Single},
    {109, 18, 18, 1, Order::Single},
    {121, 22, 44, 2, Order::MenuDisabled},
    {122, 22, 44, 2, Order::MenuDisabled},
    {123, 22, 44, 2, Order::MenuDisabled},
    {124, 22, 44, 2, Order::MenuDisabled},
    {125, 22, 44, 2, Order::MenuDisabled},
    {126, 13, 15, 1, Order::Single},
    {721, 30, 60, 2, Order::MenuOn},
    {722, 30, 30, 1, Order::Single},
    {723, 30, 60, 2, Order::MenuOn},
    {724, 30, 30, 1, Order::Single},
    {725, 30, 30, 1, Order::Single},
    {741, 21, 34, 2, Order::MenuDisabled},
    {742, 21, 34, 2, Order::MenuDisabled},
    {751, 22, 15, 1, Order::Single},
    {752, 10, 14, 1, Order::Single},
    {753, 32, 32, 1, Order::Single},
    {761, 25, 25, 1, Order::Single},
    {762, 20, 40, 2, Order::MenuDisabled},
    {763, 20, 40, 2, Order::MenuDisabled},
    {764, 24, 42, 2, Order::MenuDisabled},
    {765, 24, 42, 2, Order::MenuDisabled},
    {767, 21, 26, 2, Order::MenuDisabled},
    {768, 16, 34, 2, Order::MenuDisabled},
    {769, 25, 25, 1, Order::Single},
    // The properties dialogs' buttons: as high as the dialogs place them (23
    // for the colour, OK, Cancel and border buttons, 32 for the alignment
    // toggles); OK and Cancel 75 wide, so that Cancel at x 373 ends on the
    // table dialog's closing line at 448; the alignment toggles 40 wide, 2
    // pixels apart at their 42-pixel pitch.
    {803, 48, 69, 3, Order::DialogPush3},
    {804, 75, 69, 3, Order::DialogPush3},
    {805, 75, 69, 3, Order::DialogPush3},
    {806, 23, 115, 5, Order::DialogToggle5},
    {807, 40, 160, 5, Order::DialogToggle5},
    {808, 40, 160, 5, Order::DialogToggle5},
    {809, 40, 160, 5, Order::DialogToggle5},
    {810, 40, 160, 5, Order::DialogToggle5},
    {811, 40, 160, 5, Order::DialogToggle5},
    {812, 40, 160, 5, Order::DialogToggle5},
};

HBITMAP LoadById(int id) { return LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id))); }

int Spread(COLORREF c) {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::max({r, g, b}) - std::min({r, g, b});
}

class CommandPictures : public GraphicsTest {
protected:
    // The strip loaded as its widget loads it.
    std::unique_ptr<PixmapFast> Load(const Picture& p) {
        return std::make_unique<PixmapFast>(*target, u16(p.id), p.frames);
    }

    static COLORREF At(PixmapFast& s, int k, int x, int y) { return GetPixel(s.DC(), x, k * s.FrameHeight() + y); }
    static COLORREF Corner(PixmapFast& s, int k) { return At(s, k, 0, 0); }

    template <typename F>
    static bool Any(PixmapFast& s, int k, F f) {
        for (int y = 0; y < s.FrameHeight(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (f(At(s, k, x, y)))
                    return true;
        return false;
    }
    // No colour left: greys, and the near-grey ground they lie on.
    static bool Greyed(PixmapFast& s, int k) {
        return !Any(s, k, [](COLORREF c) { return Spread(c) > 16; });
    }
    static bool Coloured(PixmapFast& s, int k) {
        return Any(s, k, [](COLORREF c) { return Spread(c) >= 64; });
    }
    static bool Differ(PixmapFast& s, int a, int b) {
        for (int y = 0; y < s.FrameHeight(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (At(s, a, x, y) != At(s, b, x, y))
                    return true;
        return false;
    }
    // A top-left edge pixel of a sunken (pressed or on) frame.
    static bool Dark(COLORREF c) { return GetRValue(c) <= 0x80 && GetGValue(c) <= 0x80 && GetBValue(c) <= 0x80; }

    // The flat frames lie on the ground of the tool bar and the menus.
    LookSet look;
    COLORREF ground = look.sunkenFaceBrush.colour;
};

TEST_F(CommandPictures, EveryPictureLoadsWithItsSizeAndFrameCount) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.id);
        int entries = 0;
        for (size_t i = 0; i < pel::kEmbeddedResourceCount; ++i)
            entries += pel::kEmbeddedResourceTable[i].id == u32(p.id) &&
                       pel::kEmbeddedResourceTable[i].type == pel::kResourceTypeBitmap;
        EXPECT_EQ(entries, 1);
        const pel::EmbeddedResource* r = pel::FindEmbeddedResource(u32(p.id), pel::kResourceTypeBitmap);
        ASSERT_NE(r, nullptr);
        // A PNG whose header gives 8 bits for each of the three colours.
        ASSERT_GT(r->size, 26u);
        EXPECT_EQ(r->data[24], 8);
        EXPECT_EQ(r->data[25], 2);

        HBITMAP b = LoadById(p.id);
        ASSERT_NE(b, nullptr);
        BITMAP info{};
        ASSERT_NE(GetObjectA(b, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, p.width);
        EXPECT_EQ(info.bmHeight, p.height);
        DeleteObject(b);

        auto strip = Load(p);
        EXPECT_EQ(strip->Width(), p.width);
        EXPECT_EQ(strip->FrameHeight() * p.frames, p.height);  // whole frames, nothing left over
    }
}

TEST_F(CommandPictures, FramesFollowTheFrameOrderOfTheirWidget) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.id);
        auto s = Load(p);
        ASSERT_NE(s->Bitmap(), nullptr);
        auto corners = [&](std::initializer_list<int> frames, auto test) {
            for (int k : frames)
                EXPECT_TRUE(test(Corner(*s, k))) << "frame " << k;
        };
        auto isGround = [&](COLORREF c) { return c == ground; };
        auto isWhite = [](COLORREF c) { return c == 0xFFFFFF; };
        switch (p.order) {
        case Order::Single:
            break;
        case Order::Push3:
            corners({0}, isGround);
            corners({1}, isWhite);
            corners({2}, Dark);
            break;
        case Order::Push4:
            EXPECT_TRUE(Greyed(*s, 0));
            EXPECT_TRUE(Coloured(*s, 1));
            corners({0, 1}, isGround);
            corners({2}, isWhite);
            corners({3}, Dark);
            break;
        case Order::Toggle5:
        case Order::DialogToggle5:
            if (p.order == Order::Toggle5) {
                corners({0}, isGround);
                corners({1}, isWhite);
            } else {
                corners({0, 1}, isWhite);
            }
            corners({2, 3, 4}, Dark);
            EXPECT_TRUE(Differ(*s, 2, 3));  // pressed and on are told apart
            EXPECT_TRUE(Differ(*s, 3, 4));
            break;
        case Order::Toggle7:
            EXPECT_TRUE(Greyed(*s, 0));
            EXPECT_TRUE(Coloured(*s, 1));
            corners({0, 1}, isGround);
            corners({2}, isWhite);
            corners({3, 4, 5, 6}, Dark);
            EXPECT_TRUE(Differ(*s, 3, 6));  // off and on pictures differ
            break;
        case Order::Knob:
            EXPECT_TRUE(Differ(*s, 0, 1));
            EXPECT_TRUE(Differ(*s, 0, 2));
            EXPECT_TRUE(Differ(*s, 1, 2));
            break;
        case Order::MenuDisabled:
            EXPECT_TRUE(Coloured(*s, 0));
            EXPECT_TRUE(Greyed(*s, 1));
            break;
        case Order::MenuOn:
            EXPECT_TRUE(Differ(*s, 0, 1));
            break;
        case Order::DialogPush3:
            corners({0, 1}, isWhite);
            corners({2}, Dark);
            EXPECT_TRUE(Differ(*s, 0, 1));
            break;
        }
    }
}

TEST_F(CommandPictures, RecordShowsADotWhenOffAndASquareWhenOn) {
    auto isRed = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    // The corners of the red's bounding box are red for a square, not for a
    // dot.
    auto square = [&](PixmapFast& s, int k) {
        int x0 = s.Width(), y0 = s.FrameHeight(), x1 = -1, y1 = -1;
        for (int y = 0; y < s.FrameHeight(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (isRed(At(s, k, x, y))) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        EXPECT_GE(x1 - x0, 8) << "frame " << k;
        return isRed(At(s, k, x0, y0)) && isRed(At(s, k, x1, y1)) && isRed(At(s, k, x0, y1)) &&
               isRed(At(s, k, x1, y0));
    };
    struct {
        int id, frames;
        std::vector<int> off, on;
    } cases[] = {{706, 7, {1, 2, 3}, {4, 5, 6}}, {721, 2, {0}, {1}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto s = Load({c.id, 0, 0, c.frames, Order::Single});
        for (int k : c.off)
            EXPECT_FALSE(square(*s, k)) << "frame " << k;
        for (int k : c.on)
            EXPECT_TRUE(square(*s, k)) << "frame " << k;
    }
}

}  // namespace
