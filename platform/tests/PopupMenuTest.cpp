// Menu templates and pop-up menus: what a template may hold, item states
// set and read by command or position, and TrackPopupMenuEx chosen by a
// click or the keyboard, dismissed by Esc, a click elsewhere or another
// program, kept on the desktop.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "UserFixture.h"
#include "platform/core/Menus.h"

namespace {

namespace hl = pel::headless;

const char kTemplate[] =
    "# a test menu\n"
    "POPUP \"Edit\"\n"
    "    ITEM 10 \"First\"\n"
    "    ITEM 11 \"Greyed\" GRAYED\n"
    "    SEPARATOR\n"
    "    ITEM 12 \"Checked\" CHECKED\n"
    "    POPUP \"More\"\n"
    "        ITEM 20 \"Deep\"\n"
    "    END\n"
    "END\n";

HMENU Parse(const char* text) {
    std::string error;
    return pel::menu::ParseMenuTemplate(text, std::strlen(text), error);
}

class PopupMenuTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        hl::ClearMenus();
        bar = Parse(kTemplate);
        ASSERT_NE(bar, nullptr);
        popup = GetSubMenu(bar, 0);
        owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetFocus(owner);
        hl::Pump();
        log.clear();
    }
    void TearDown() override {
        DestroyMenu(bar);
        hl::ClearMenus();
        UserTest::TearDown();
    }
    // Shows the pop-up at (x, y) with the scripted action; the commands
    // that reached the owner.
    std::vector<WPARAM> Run(std::function<void(HWND)> action, int x = 300, int y = 300, UINT flags = 0,
                            BOOL* result = nullptr) {
        hl::PushMenuAction(std::move(action));
        BOOL r = TrackPopupMenuEx(popup, flags, x, y, owner, nullptr);
        if (result)
            *result = r;
        hl::Pump();
        std::vector<WPARAM> out;
        for (const Received& m : log)
            if (m.message == WM_COMMAND && m.hwnd == owner)
                out.push_back(m.w);
        log.clear();
        return out;
    }
    static void ClickItem(HWND p, UINT id) {
        RECT r;
        ASSERT_TRUE(pel::PopupMenuItemRect(p, id, &r));
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(p, &c);
        hl::MouseMove(p, c.x, c.y);
        hl::Click(p, c.x, c.y);
    }

    HMENU bar = nullptr;
    HMENU popup = nullptr;
    HWND owner = nullptr;
};

TEST_F(PopupMenuTest, TemplatesAreCheckedLineByLine) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {kTemplate, true},
        {"POPUP \"a\"\nITEM 1 \"x\"\nEND\n", true},
        {"ITEM 1 \"x\"\n", false},
        {"POPUP \"a\"\nITEM 0 \"x\"\nEND\n", false},
        {"POPUP \"a\"\nITEM 70000 \"x\"\nEND\n", false},
        {"POPUP \"a\"\nITEM 1 x\nEND\n", false},
        {"POPUP \"a\"\nITEM 1 \"x\" BOLD\nEND\n", false},
        {"POPUP \"a\"\nITEM 1 \"x\nEND\n", false},
        {"POPUP \"a\"\nITEM 1 \"x\"\n", false},
        {"END\n", false},
        {"POPUP \"a\"\nMENUITEM 1 \"x\"\nEND\n", false},
        {"SEPARATOR\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        HMENU m = pel::menu::ParseMenuTemplate(c.text, std::strlen(c.text), error);
        EXPECT_EQ(m != nullptr, c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        if (m)
            DestroyMenu(m);
    }
    // Resource 130 of the program is a menu; an id without one is refused.
    HMENU own = LoadMenuA(nullptr, MAKEINTRESOURCEA(130));
    EXPECT_NE(own, nullptr);
    DestroyMenu(own);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(131)), nullptr);
}

TEST_F(PopupMenuTest, ItemsAreFoundByCommandThroughPopupsOrByPosition) {
    EXPECT_EQ(GetMenuItemCount(popup), 5);
    EXPECT_EQ(GetMenuItemID(popup, 2), 0u);  // a separator has no command
    EXPECT_EQ(GetMenuItemID(popup, 4), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(popup, 11, MF_BYCOMMAND), UINT(MF_GRAYED | MF_DISABLED));
    EXPECT_EQ(GetMenuState(popup, 12, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_TRUE(GetMenuState(popup, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(popup, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = MFS_GRAYED;
    // The deep item is found from the menu bar by its command.
    ASSERT_TRUE(SetMenuItemInfoA(bar, 20, FALSE, &info));
    EXPECT_EQ(GetMenuState(GetSubMenu(popup, 4), 0, MF_BYPOSITION), UINT(MF_GRAYED | MF_DISABLED));
    info.fState = MFS_ENABLED;
    ASSERT_TRUE(SetMenuItemInfoA(popup, 1, TRUE, &info));
    EXPECT_EQ(GetMenuState(popup, 11, MF_BYCOMMAND), 0u);
    EXPECT_FALSE(SetMenuItemInfoA(popup, 99, FALSE, &info));
    info.cbSize = 44;  // the record's size elsewhere; here it is refused
    EXPECT_FALSE(SetMenuItemInfoA(popup, 10, FALSE, &info));
    // A pop-up of a menu goes with its menu.
    EXPECT_FALSE(DestroyMenu(popup));
    EXPECT_EQ(GetMenuItemCount(popup), 5);
}

TEST_F(PopupMenuTest, AClickOrEnterChoosesAnEnabledItem) {
    const char* dir = std::getenv("PELMARET_PNG_DIR");
    EXPECT_EQ(Run([this, dir](HWND p) {
                  if (dir) {
                      std::filesystem::create_directories(dir);
                      hl::WriteWindowPng(p, (std::string(dir) + "/popup_menu.png").c_str());
                  }
                  ClickItem(p, 12);
              }),
              std::vector<WPARAM>{12});
    // A greyed item takes no click; Esc then closes the menu.
    EXPECT_EQ(Run([](HWND p) {
                  ClickItem(p, 11);
                  hl::KeyPress(VK_ESCAPE);
              }),
              std::vector<WPARAM>{});
    EXPECT_EQ(hl::MenuLog().back().chosen, 0u);
    EXPECT_TRUE(hl::MenuLog().back().answered);
    // Down moves over the separator: First, Greyed, Checked.
    EXPECT_EQ(Run([](HWND) {
                  for (int i = 0; i < 3; ++i)
                      hl::KeyPress(VK_DOWN);
                  hl::KeyPress(VK_RETURN);
              }),
              std::vector<WPARAM>{12});
    // The right button chooses only with TPM_RIGHTBUTTON.
    auto rightClick = [](HWND p) {
        RECT r;
        pel::PopupMenuItemRect(p, 10, &r);
        POINT c{r.left + 2, r.top + 2};
        ScreenToClient(p, &c);
        hl::MouseDown(p, c.x, c.y, 1);
        hl::MouseUp(p, c.x, c.y, 1);
    };
    EXPECT_EQ(Run(rightClick, 300, 300, TPM_RIGHTBUTTON), std::vector<WPARAM>{10});
    EXPECT_EQ(Run(rightClick), std::vector<WPARAM>{});
    // TPM_RETURNCMD returns the choice and posts nothing.
    BOOL chosen = 0;
    EXPECT_EQ(Run([](HWND p) { ClickItem(p, 10); }, 300, 300, TPM_RETURNCMD, &chosen), std::vector<WPARAM>{});
    EXPECT_EQ(chosen, 10);
}

TEST_F(PopupMenuTest, EscAClickElsewhereOrAnotherProgramCloseWithoutAChoice) {
    struct Case {
        const char* what;
        std::function<void(HWND)> action;
    } cases[] = {
        {"Esc", [](HWND) { hl::KeyPress(VK_ESCAPE); }},
        {"a click on the owner", [this](HWND) { hl::Click(owner, 5, 5); }},
        {"another program", [](HWND) { hl::ActivateOtherProgram(); }},
        {"nothing at all", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WPARAM> got;
        if (c.action) {
            got = Run(c.action);
        } else {
            BOOL r = TrackPopupMenuEx(popup, 0, 300, 300, owner, nullptr);
            EXPECT_TRUE(r);
            EXPECT_FALSE(hl::MenuLog().back().answered);
        }
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(hl::MenuLog().back().chosen, 0u);
        hl::ActivateThisProgram(owner);
        hl::Pump();
        log.clear();
    }
    EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 0, 0, owner, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(popup, 0, 0, 0, nullptr, nullptr));
}

TEST_F(PopupMenuTest, TheMenuStaysOnTheDesktop) {
    hl::SetDesktopSize(800, 600);
    Run([](HWND) { hl::KeyPress(VK_ESCAPE); }, 100, 120);
    RECT placed = hl::MenuLog().back().window;
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 120);
    const int w = placed.right - placed.left, h = placed.bottom - placed.top;
    // Near the bottom right corner it opens to the left of and above the point.
    Run([](HWND) { hl::KeyPress(VK_ESCAPE); }, 790, 590);
    RECT turned = hl::MenuLog().back().window;
    EXPECT_EQ(turned.left, 790 - w);
    EXPECT_EQ(turned.top, 590 - h);
    EXPECT_EQ(turned.right - turned.left, w);
}

}  // namespace
