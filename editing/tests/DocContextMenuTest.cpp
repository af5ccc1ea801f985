// The document's context menu: resource 130 with its texts, the item states
// set from the selection, the transport, Undo/Redo and the clipboard, the
// menu shown 15 pixels below a right click, and what a choice sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editing/DocContextMenu.h"
#include "editing/FormatEtc.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"
#include "widgets/WinMsg.h"

namespace {

namespace hl = pel::headless;

// Holds the wParam of every WM_COMMAND the owner receives. SetUp clears it, so each test sees only
// its own menu choices.
std::vector<WPARAM> commands;

LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Records the command but still passes it on to DefWindowProcA.
    if (m == WM_COMMAND)
        commands.push_back(w);
    return DefWindowProcA(h, m, w, l);
}

class DocContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the window class is registered once per process. If registration fails,
        // CreateWindowExA returns null and the ASSERT_NE below stops the test.
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = OwnerProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "DocContextMenuOwner";
            registered = RegisterClassExA(&wc) != 0;
        }
        owner = CreateWindowExA(0, "DocContextMenuOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 500,
                                400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        // Must return S_OK, so OLE must not already be initialised on this thread. TearDown's
        // OleUninitialize balances it.
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        hl::ClearMenus();
        hl::EmptyForeignClipboard();
        // The pump runs after the menus and foreign clipboard are cleared, so earlier work is
        // handled before the test starts.
        hl::Pump();
        commands.clear();
    }
    void TearDown() override {
        hl::EmptyForeignClipboard();
        OleUninitialize();
        DestroyWindow(owner);
        hl::ClearMenus();
    }
    // Shows the menu for a right click at (100, 200) and dismisses it with
    // Esc; the record of what was shown.
    hl::MenuRecord ShowAndEscape(DocContextMenu& menu) {
        // The action is queued before Track and runs once the popup shows. Esc then closes it
        // without a choice.
        hl::PushMenuAction([](HWND) { hl::KeyPress(VK_ESCAPE); });
        menu.Track(WinMsg::AtPoint(WM_RBUTTONUP, 100, 200));
        hl::Pump();
        EXPECT_FALSE(hl::MenuLog().empty());
        // Guards back() against an empty log, returning a blank record after the expectation above
        // has already failed.
        return hl::MenuLog().empty() ? hl::MenuRecord{} : hl::MenuLog().back();
    }

    HWND owner = nullptr;
};

TEST_F(DocContextMenuTest, ResourceHoldsItsItemsWithTheirTextsAndFirstStates) {
    DocContextMenu menu(owner);
    ASSERT_TRUE(menu.Loaded());
    EXPECT_EQ(docContextMenu, &menu);
    char name[64] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = name;
    info.cch = sizeof name;
    // Position 0 of the loaded menu is the "ContextMenu" item, and its submenu must be the popup
    // the object keeps.
    ASSERT_TRUE(GetMenuItemInfoA(menu.menu, 0, TRUE, &info));
    EXPECT_STREQ(name, "ContextMenu");
    EXPECT_EQ(info.hSubMenu, menu.popup);
    struct Item {
        UINT id;  // 0: a separator
        const char* text;
        bool grayed;
    } items[] = {
        {131, "Cut\tCtrl+X", true},
        {132, "Copy\tCtrl+C", true},
        {133, "Paste\tCtrl+V", true},
        {134, "Delete\tDel", true},
        {0, "", false},
        {135, "Undo\tCtrl+z", true},
        {136, "Redo\tCtrl+y", true},
        {0, "", false},
        {139, "Record\tF8,Ctrl+R", false},
        {140, "To Start\tF9,Ctrl+Home", false},
        {137, "Stop\tF10,Ctrl+Space", false},
        {138, "Play\tF11,Ctrl+Space", false},
        {141, "To End\tF12,Ctrl+End", false},
    };
    ASSERT_EQ(GetMenuItemCount(menu.popup), int(std::size(items)));
    for (int i = 0; i < int(std::size(items)); ++i) {
        SCOPED_TRACE(i);
        const Item& it = items[i];
        // Separators are checked only for MF_SEPARATOR, so their text and id are never read.
        UINT state = GetMenuState(menu.popup, UINT(i), MF_BYPOSITION);
        if (it.id == 0) {
            EXPECT_TRUE(state & MF_SEPARATOR);
            continue;
        }
        EXPECT_EQ(GetMenuItemID(menu.popup, i), it.id);
        char text[64] = {};
        info.fMask = MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(menu.popup, UINT(i), TRUE, &info));
        EXPECT_STREQ(text, it.text);
        // Compares the whole fState to MFS_GRAYED, so a greyed item that carried any other state
        // flag would also fail.
        EXPECT_EQ(info.fState == MFS_GRAYED, it.grayed);
    }
}

TEST_F(DocContextMenuTest, ItemStatesFollowTheFactsAndTheMenuShowsBelowTheClick) {
    const std::vector<u8> own{0x11, 0x11, 0x22, 0x22, 4, 9, 0, 0, 0};
    // The item order of the menu, and for each case the state of every
    // item: 'e' enabled, 'g' greyed (separators left out).
    const std::vector<UINT> order{131, 132, 133, 134, 135, 136, 139, 140, 137, 138, 141};
    struct Case {
        const char* what;
        EditMenuFacts facts;
        std::vector<hl::ClipBlock> clipboard;
        const char* states;
    } cases[] = {
        {"idle, nothing selected, empty clipboard", {false, 0, false, false}, {}, "ggggggeegee"},
        {"a selection, undo possible, text on the clipboard", {true, 0, true, false}, {{CF_TEXT, {'a', 0}}},
         "eeeeegeegee"},
        {"playing, redo possible, own format", {false, 2, false, true}, {{kOwnClipboardFormat, own}},
         "ggeggegeege"},
        {"recording, a selection, UTF-16 text only", {true, 3, true, true}, {{CF_UNICODETEXT, {'a', 0, 0, 0}}},
         "eegeeegeege"},
        {"a picture only on the clipboard", {false, 0, false, false}, {{2, {1}}}, "ggggggeegee"},
    };
    DocContextMenu menu(owner);
    ASSERT_TRUE(menu.Loaded());
    // A point 15 pixels under the click at (100, 200), in screen coordinates to match the shown
    // window's rectangle.
    POINT below{100, 215};
    ClientToScreen(owner, &below);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty case clears the clipboard, so the blocks from the case before do not carry
        // over.
        if (c.clipboard.empty())
            hl::EmptyForeignClipboard();
        else
            hl::SetForeignClipboard(c.clipboard);
        // States are set after the clipboard, so the Paste state can follow what the clipboard now
        // holds.
        SetEditMenuStates(menu, c.facts);
        hl::MenuRecord shown = ShowAndEscape(menu);
        EXPECT_EQ(shown.window.left, below.x);
        EXPECT_EQ(shown.window.top, below.y);
        EXPECT_EQ(shown.owner, owner);
        std::string states;
        // The outer loop walks order and the inner one finds the item by id. The string therefore
        // follows order whatever the popup's positions are. For the idle case it gives six g's for
        // the edit items, then e e g e e for Record, To Start, Stop, Play and To End.
        for (UINT id : order)
            for (const hl::MenuItemRecord& it : shown.items)
                if (!it.separator && it.id == id)
                    states += it.state & MFS_GRAYED ? 'g' : 'e';
        EXPECT_EQ(states, c.states);
        // Both checks show that Esc closed the menu without choosing anything or sending a
        // command.
        EXPECT_EQ(shown.chosen, 0u);
        EXPECT_TRUE(commands.empty()) << "Esc sent a command";
    }
}

TEST_F(DocContextMenuTest, AChoiceComesBackAsACommandAndGreyedItemsCannotBeChosen) {
    DocContextMenu menu(owner);
    // With these facts Copy must be enabled, since the click below chooses it, while Undo stays
    // greyed for the second part.
    SetEditMenuStates(menu, EditMenuFacts{true, 0, false, false});
    // Optional: when PELMARET_PNG_DIR is set, the popup is also saved as a PNG before the click.
    const char* dir = std::getenv("PELMARET_PNG_DIR");
    hl::PushMenuAction([dir](HWND popup) {
        if (dir) {
            std::filesystem::create_directories(dir);
            hl::WriteWindowPng(popup, (std::string(dir) + "/doc_context_menu.png").c_str());
        }
        RECT copy;
        // A failed ASSERT inside this lambda returns only from the action, not from the test.
        ASSERT_TRUE(pel::PopupMenuItemRect(popup, DocMenuId::kCopy, &copy));
        // Five pixels inside the Copy item's screen rectangle, turned into popup client points for
        // the scripted mouse.
        POINT p{copy.left + 5, copy.top + 5};
        ScreenToClient(popup, &p);
        hl::MouseMove(popup, p.x, p.y);
        hl::Click(popup, p.x, p.y);
    });
    menu.Track(WinMsg::AtPoint(WM_RBUTTONUP, 100, 200));
    hl::Pump();
    // Exactly one command, the Copy id, must reach the owner.
    EXPECT_EQ(commands, (std::vector<WPARAM>{DocMenuId::kCopy}));

    // Undo is greyed: a click on it chooses nothing, the menu stays until Esc.
    commands.clear();
    // Asks the popup to choose the greyed Undo item. Chosen stays 0 and no WM_COMMAND arrives.
    hl::PushMenuCommand(DocMenuId::kUndo);
    menu.Track(WinMsg::AtPoint(WM_RBUTTONUP, 100, 200));
    hl::Pump();
    EXPECT_TRUE(commands.empty());
    // Reads back() without a check, so it assumes the Track call above logged a record.
    EXPECT_EQ(hl::MenuLog().back().chosen, 0u);
}

}  // namespace
