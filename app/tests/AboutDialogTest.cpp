/*
 * Tests the About dialog without a screen. The fixture creates a visible owner window and clears
 * the modal log. Each test queues an action that runs inside the dialog's modal loop and then
 * calls ShowAboutDialog, which returns once that action has ended the dialog. What the action
 * records, and the modal log's entries (owner, answered, result), are checked after it returns.
 */
#include "app/AboutDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/Surface.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class AboutDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the log so that dialogs from earlier tests are not counted here.
        hl::ClearModal();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "AboutOwnerTestClass";
        RegisterClassExA(&wc);
        owner = CreateWindowExA(0, "AboutOwnerTestClass", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner);
        hl::ClearModal();
    }
    HWND owner = nullptr;
};

TEST_F(AboutDialog, ShowsThePictureAtTenTenDialogUnitsAndItsTwoFields) {
    // The committed picture (the tests run in app/tests), decoded apart from
    // the program's resources.
    pel::Surface picture;
    ASSERT_TRUE(hl::ReadPng("../../resources/about_picture.png", picture));
    ASSERT_GT(picture.width, 0);
    std::string product, description, title;
    // Starts at -1 so the check fails if the action never ran.
    int mismatches = -1;
    POINT at{};
    hl::PushAction([&](HWND d) {
        // Handles the dialog's pending messages before its text and image are read.
        hl::Pump();
        char text[512];
        GetWindowTextA(d, text, sizeof text);
        title = text;
        GetDlgItemTextA(d, kAboutProductId, text, sizeof text);
        product = text;
        GetDlgItemTextA(d, kAboutDescriptionId, text, sizeof text);
        description = text;
        // Turns the point 10,10 in dialog units into pixels; the picture's top-left corner is
        // expected there.
        RECT r{10, 10, 10, 10};
        MapDialogRect(d, &r);
        at = POINT{r.left, r.top};
        pel::Surface shown;
        ASSERT_TRUE(pel::ComposeWindowImage(d, shown));
        mismatches = 0;
        // Compares every pixel of the picture with the composed window, offset by at, and counts
        // the differences; only an exact match leaves 0.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                mismatches += shown.Row(at.y + y)[at.x + x] != picture.Row(y)[x];
        if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
            EXPECT_TRUE(hl::WriteWindowPng(d, (std::string(folder) + "/about_dialog.png").c_str()));
        }
        // Enter ends the dialog so that ShowAboutDialog returns.
        hl::KeyPress(VK_RETURN);
    });
    ShowAboutDialog(nullptr, owner);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(at.x, 10);  // dialog units are larger than pixels
    EXPECT_EQ(product, kAboutProduct);
    EXPECT_EQ(description, kAboutDescription);
    EXPECT_NE(product.find("Pelmaret"), std::string::npos);
    // Its title bar says what the box is.
    EXPECT_EQ(title, "About Pelmaret");
    // Exactly one modal dialog ran, and it was owned by the test window.
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].owner, owner);
}

TEST_F(AboutDialog, OkEscapeAndTheCloseBoxEndIt) {
    // Four ways of ending the dialog, each run alone with its own log and named in failure output.
    struct Case {
        const char* name;
        std::function<void(HWND)> end;
    } cases[] = {
        {"OK", [](HWND d) { hl::Click(GetDlgItem(d, IDOK), 5, 5); }},
        {"Enter", [](HWND) { hl::KeyPress(VK_RETURN); }},
        {"Escape", [](HWND) { hl::KeyPress(VK_ESCAPE); }},
        {"the close box", [](HWND d) { hl::CloseRequest(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        hl::PushAction(c.end);
        ShowAboutDialog(nullptr, owner);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_TRUE(hl::ModalLog()[0].answered);  // ended by the action, not for want of input
        EXPECT_EQ(hl::ModalLog()[0].result, 0);
        // The owner is disabled while the modal dialog runs and must be enabled again once it
        // ends.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

}  // namespace
