// The main window holding a short sample document, as the headless display
// presents it: the picture shown in the README. Set PELMARET_SCREENSHOT_PNG
// to a file name to have the picture written there; ordinary runs write
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MainWindowImage.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Surface.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

constexpr int kDesktopW = 1000;
constexpr int kDesktopH = 620;

int Count(const pel::Surface& s, int top, int bottom, u32 pixel) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.width; ++x)
            n += s.Row(y)[x] == pixel;
    return n;
}

// The picture's pixels: green 64 with red and blue varying.
int PicturePixels(const pel::Surface& s) {
    int n = 0;
    for (u32 p : s.pixels) {
        const u32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        n += g == 64 && (r != 64 || b != 64);
    }
    return n;
}

TEST(MainWindowScreenshot, TheSampleDocumentShowsBetweenTheToolBarAndTheStatusBar) {
    pel::UseMemoryRegistry();
    hl::ClearModal();
    TempDir dir;
    // Named so, the document is shown and not played.
    const std::string path = dir.File("help.pmt");
    ASSERT_TRUE(WriteSampleDocument(path));
    const DocumentWindowShot shot = DocumentWindowImage(kDesktopW, kDesktopH, path);
    ASSERT_TRUE(shot.loaded);
    EXPECT_EQ(shot.tables, 1);
    EXPECT_EQ(shot.pictures, 1);
    EXPECT_EQ(shot.soundBlocks, 150);

    // The maximised window's client area, the whole desktop wide.
    const pel::Surface& s = shot.image;
    ASSERT_EQ(s.width, kDesktopW);
    ASSERT_GT(s.height, kDesktopH / 2);
    ASSERT_LE(s.height, kDesktopH);
    if (const char* out = std::getenv("PELMARET_SCREENSHOT_PNG"); out && *out) {
        EXPECT_TRUE(hl::WritePng(s, out)) << out;
    }

    // The tool bar's band (93 pixels high) in its face colour at the top,
    // the status bar (16) in its light face colour at the bottom.
    constexpr int kToolBar = 93, kStatusBar = 16;
    const u32 face = pel::PixelFromColorref(0xD0D6DC);
    const u32 statusFace = pel::PixelFromColorref(0xF0F3F6);
    EXPECT_GT(Count(s, 0, kToolBar, face), kDesktopW * kToolBar / 3);
    EXPECT_EQ(Count(s, kToolBar + 10, s.height - kStatusBar - 16, face), 0) << "tool bar face below the tool bar";
    EXPECT_GT(Count(s, s.height - kStatusBar, s.height, statusFace), kDesktopW * kStatusBar / 2);

    // Between them the white page with the text's ink, the red words, the
    // picture and the caret on it.
    const int pageTop = kToolBar, pageBottom = s.height - kStatusBar - 16;
    const int page = (pageBottom - pageTop) * (kDesktopW - 16);
    EXPECT_GT(Count(s, pageTop, pageBottom, pel::PixelFromColorref(RGB(255, 255, 255))), page / 2);
    EXPECT_GT(Count(s, pageTop, pageBottom, pel::PixelFromColorref(RGB(0, 0, 0))), 1000);
    EXPECT_GT(Count(s, pageTop, pageBottom, pel::PixelFromColorref(RGB(200, 0, 0))), 50);
    EXPECT_GE(PicturePixels(s), 64 * 64 / 2) << "the picture is not drawn";
    EXPECT_GT(Count(s, pageTop, pageBottom, pel::PixelFromColorref(RGB(0, 255, 0))), 20) << "no caret";
}

}  // namespace
