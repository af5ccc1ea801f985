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
#include "platform/core/UserExtras.h"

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

// The text after a tab is the item's shortcut: every shortcut starts in one
// column after the widest label, whatever the length of its own label.
TEST_F(PopupMenuTest, ShortcutsAfterATabLineUpInAColumnOfTheirOwn) {
    const char text[] =
        "POPUP \"Keys\"\n"
        "    ITEM 1 \"Cut\\tCtrl+X\" GRAYED\n"
        "    ITEM 2 \"A much longer label\\tCtrl+Home\"\n"
        "    SEPARATOR\n"
        "    ITEM 3 \"Go\\tCtrl+End\"\n"
        "    ITEM 4 \"No shortcut\"\n"
        "END\n";
    HMENU keys = Parse(text);
    ASSERT_NE(keys, nullptr);
    HMENU keysPopup = GetSubMenu(keys, 0);
    char read[64] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = read;
    info.cch = sizeof read;
    ASSERT_TRUE(GetMenuItemInfoA(keysPopup, 2, FALSE, &info));
    EXPECT_STREQ(read, "A much longer label\tCtrl+Home");
    // Per item row: the columns that hold ink, left to right.
    std::vector<std::vector<int>> inked;
    hl::PushMenuAction([&inked](HWND p) {
        const pel::Surface* s = pel::WindowSurface(p);
        ASSERT_NE(s, nullptr);
        for (UINT id : {1u, 2u, 3u, 4u}) {
            RECT r;
            ASSERT_TRUE(pel::PopupMenuItemRect(p, id, &r));
            POINT a{r.left, r.top}, b{r.right, r.bottom};
            ScreenToClient(p, &a);
            ScreenToClient(p, &b);
            const u32 face = s->Row(a.y)[a.x];
            std::vector<int> columns;
            for (int x = a.x; x < b.x; ++x) {
                bool ink = false;
                for (int y = a.y; y < b.y && !ink; ++y)
                    ink = s->Row(y)[x] != face;
                if (ink)
                    columns.push_back(x);
            }
            inked.push_back(columns);
        }
        hl::KeyPress(VK_ESCAPE);
    });
    TrackPopupMenuEx(keysPopup, 0, 300, 300, owner, nullptr);
    hl::Pump();
    DestroyMenu(keys);
    ASSERT_EQ(inked.size(), 4u);
    // The shortcut is the first ink after a blank run wider than any gap
    // inside a word or between two words.
    auto shortcutStart = [](const std::vector<int>& columns) {
        for (size_t i = 1; i < columns.size(); ++i)
            if (columns[i] - columns[i - 1] > 16)
                return columns[i];
        return -1;
    };
    const int first = shortcutStart(inked[0]);
    ASSERT_GT(first, 0);
    EXPECT_EQ(shortcutStart(inked[1]), first);
    EXPECT_EQ(shortcutStart(inked[2]), first);
    EXPECT_EQ(shortcutStart(inked[3]), -1);
    // The column stands right of the longest label's ink.
    int longLabelEnd = 0;
    for (size_t i = 1; i < inked[1].size() && inked[1][i] < first; ++i)
        longLabelEnd = inked[1][i];
    EXPECT_GT(first, longLabelEnd + 8);
}

}  // namespace
