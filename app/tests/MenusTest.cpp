// The tool bar's seven drop-down menus over a real controller: their rows,
// sizes and place, hover and clicks on the titles, a chosen item running
// its command once the popup is gone, the states read once at the opening,
// the Table menu's variants, the titles, keys, and the items' frames.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ToolBarFixture.h"
#include "app/menus/MenuTables.h"
#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "editing/FormatEtc.h"
#include "graphics/LookSet.h"
#include "platform/headless/Headless.h"
#include "view/Scroll.h"
#include "win/gdi.h"
#include "win/ole.h"

namespace {

namespace hl = pel::headless;

// CF_BITMAP: a picture of another program.
constexpr UINT kBitmapFormat = 2;

// Measures text in DEFAULT_GUI_FONT on a memory DC; the expected sizes below all come from this.
// The old object is selected back before the DC is deleted.
SIZE GuiTextSize(const char* s) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

// A null shortcut counts as width 0, so a row without one adds nothing.
i32 GuiTextWidth(const char* s) { return s ? GuiTextSize(s).cx : 0; }

// An item's row height: its label's height, at least 34.
i32 RowHeight(const char* label) { return std::max<i32>(34, GuiTextSize(label).cy); }

// An item's natural width: 74 plus its label and shortcut.
i32 NaturalWidth(const char* label, const char* shortcut) {
    return 74 + GuiTextWidth(label) + GuiTextWidth(shortcut);
}

// Left, top, right, bottom as a vector, so a whole frame compares in one EXPECT_EQ and prints all
// four edges on failure.
std::vector<i32> Edges(const Frame& f) { return {f.left, f.top, f.right, f.bottom}; }

// One expected popup row: the shown label and shortcut, the command code its item carries, and the
// icon resource it draws.
struct Row {
    const char* label;
    const char* shortcut;  // null: none
    u32 code;
    u32 icon;
};

// One menu: its title, a name used in traces and picture file names, and its rows.
struct MenuRows {
    MenuTitle title;
    const char* name;
    std::vector<Row> rows;
};

// The menus row by row as the user sees them (the Table menu with the caret
// in body text; its third row is the pair of column items).
const std::vector<MenuRows>& AllMenus() {
    // Built once on first use. The rows must stay in the popup's column order, since the tests
    // walk the column and this list by the same index.
    static const std::vector<MenuRows> menus = {
        {MenuTitle::File,
         "file",
         {{"New", "Ctrl-N", 8, 101},
          {"Open", "Ctrl-O", 9, 102},
          {"+Open", nullptr, 10, 103},
          {"Save", "Ctrl-S", 11, 104},
          {"SaveAs", nullptr, 12, 105},
          {"Export as HTML", nullptr, 13, 106},
          {"Print", "Ctrl-P", 14, 107},
          {"SendEmail", "Ctrl-E", 15, 108},
          {"Exit", "Alt+F4", 16, 109}}},
        {MenuTitle::Edit,
         "edit",
         {{"Undo", "Ctrl-Z", 17, 121},
          {"Redo", "Ctrl-Y", 18, 122},
          {"Cut", "Ctrl-X", 19, 123},
          {"Copy", "Ctrl-C", 21, 124},
          {"Past", "Ctrl-V", 22, 125},
          {"Delete", "Del", 23, 126},
          {"Find/Replace", "Ctrl-F", 24, 0}}},
        {MenuTitle::Sound,
         "sound",
         {{"Record", "F10, Ctrl-R", 1, 721},
          {"Go to Start", "F9, Ctrl-Home", 2, 724},
          {"Stop", "F11, Ctrl-Space", 3, 722},
          {"Play", "F11, Ctrl-P", 4, 723},
          {"Go to End", "F12, Ctrl-End", 5, 725}}},
        {MenuTitle::Document, "document", {{"Paragraph", nullptr, 6, 751}}},
        {MenuTitle::Table,
         "table",
         {{"Insert Table", nullptr, 109, 761},
          {"Insert a Row Above", nullptr, 112, 764},
          {"Insert a Column to the Left", nullptr, 110, 762},
          {"Insert a Row Below", nullptr, 113, 765},
          {"Delete Colunm", nullptr, 116, 767},
          {"Delete Row", nullptr, 117, 768},
          {"Combine the Cells", nullptr, 118, 741},
          {"Split the Cell", nullptr, 119, 742}}},
        {MenuTitle::Image, "image", {{"Insert Image", "Ctrl-i", 121, 752}}},
        {MenuTitle::Help,
         "help",
         {{"Contents", nullptr, 122, 753},
          {"Pelmaret on the Web", nullptr, 123, 0},
          {"About Pelmaret", nullptr, 124, 0}}},
    };
    return menus;
}

// The Table menu's pair row: its left half as listed above, then its right.
constexpr Row kRightColumnItem = {"Insert a Column to the Right", nullptr, 111, 763};

// A word's text, its units taken as 8-bit characters.
std::string WordText(BlQK* e) {
    // Callers pass only kWord blocks; WordNamed checks the type before calling.
    auto* w = static_cast<BlQK_WordW*>(e);
    std::string s;
    for (u32 i = 0; i < w->GetLength(); ++i)
        s += char(w->Text()[i]);
    return s;
}

// Returns the first word whose text matches, or null when none does, after a scan of the whole
// block chain.
BlQK* WordNamed(DataQK& document, const char* text) {
    for (BlQK* e = document.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kWord && WordText(e) == text)
            return e;
    return nullptr;
}

class MenusTest : public ToolBarTest {
protected:
    // OLE is initialised for each test and the foreign clipboard emptied, so the Paste row's state
    // starts from an empty clipboard.
    void SetUp() override {
        ToolBarTest::SetUp();
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        hl::EmptyForeignClipboard();
    }
    void TearDown() override {
        // The tool bar is dropped and the clipboard emptied before OLE is uninitialised.
        DropToolBar();
        hl::EmptyForeignClipboard();
        OleUninitialize();
        ToolBarTest::TearDown();
    }

    ButtonTopMenuA& Title(MenuTitle t) { return panel->titles[t]; }
    // The titles whose menu is open.
    std::vector<MenuTitle> OpenTitles() {
        std::vector<MenuTitle> open;
        // A title counts as open exactly while its table pointer is non-null.
        for (int i = 0; i < kMenuTitleCount; ++i)
            if (panel->titles.titles[size_t(i)]->table)
                open.push_back(MenuTitle(i));
        return open;
    }
    template <class Table>
    Table* OpenMenu(MenuTitle t) {
        PointAt(Title(t));
        // Null when no menu opened or when the open one is not of type Table.
        return dynamic_cast<Table*>(Title(t).table);
    }
    static HWND PopupOf(MenuTableA* table) { return table->window.Handle(); }
    // The pointer onto the middle of an item of the open popup.
    static void PointInto(MenuTableA* table, const Frame& item) {
        // Coordinates are the popup's client coordinates; the pump lets the move be handled before
        // the caller checks any state.
        hl::MouseMove(PopupOf(table), (item.left + item.right) / 2, (item.top + item.bottom) / 2);
        hl::Pump();
    }
    // The pixels of a rectangle of the popup, row by row.
    static std::vector<COLORREF> Pixels(MenuTableA* table, const Frame& r) {
        std::vector<COLORREF> out;
        for (i32 y = r.top; y < r.bottom; ++y)
            for (i32 x = r.left; x < r.right; ++x)
                out.push_back(GetPixel(table->gc.DC(), x, y) & 0xFFFFFF);
        return out;
    }
    // The caret into a word, without a selection.
    void CaretTo(const char* word, u32 offset) {
        BlQK* w = WordNamed(Doc().file, word);
        ASSERT_NE(w, nullptr);
        Model().ClearSelection();
        // The caret goes to the word's ordinal position plus offset; resetting the selection onto
        // the caret leaves nothing selected.
        Model().caret.PlaceAtOrdinal(w->position + offset);
        Model().selection.Reset(Model().caret);
    }
    // The caret on the first table's first position: a line of the table
    // that is in none of its cells.
    void CaretOnTableOutsideCells() {
        BlQK* table = nullptr;
        // The loop stops at the first table block.
        for (BlQK* e = Doc().file.first; e && !table; e = e->next)
            if (e->GetTypeCode() == BlQKType::kTable)
                table = e;
        ASSERT_NE(table, nullptr);
        Model().ClearSelection();
        Model().caret.PlaceAtOrdinal(table->position);
        Model().selection.Reset(Model().caret);
        // The position must fall inside the table and outside every cell, or the Table menu's case
        // would test another place.
        ASSERT_TRUE(Model().caret.InTable());
        ASSERT_FALSE(Model().caret.InCell());
        // The caret has no screen line of its own there, which the view
        // reports while placing it; the menu adds nothing to that.
        requirements.Clear();
    }
    // A selection from the first word's start to the second's second
    // character.
    void SelectWords(const char* from, const char* to) {
        BlQK* a = WordNamed(Doc().file, from);
        BlQK* b = WordNamed(Doc().file, to);
        ASSERT_TRUE(a && b);
        Model().ClearSelection();
        Model().HideCaret();
        Model().SelectOrdinalRange(a->position, b->position + 1);
        Model().ShowCaret();
        ASSERT_TRUE(Model().SelectionExists());
    }
    void DumpPopup(MenuTableA* table, const std::string& name) {
        // Writes only when PELMARET_PNG_DIR is set, as menu_<name>.png in that folder.
        if (const char* dir = std::getenv("PELMARET_PNG_DIR"))
            hl::WriteWindowPng(PopupOf(table), (std::string(dir) + "/menu_" + name + ".png").c_str());
    }
};

TEST_F(MenusTest, EveryMenuShowsItsRowsInOrderAsWideAsTheWidestBelowItsTitle) {
    Open();
    for (const MenuRows& menu : AllMenus()) {
        SCOPED_TRACE(menu.name);
        ButtonTopMenuA& title = Title(menu.title);
        // Hovering a title opens its menu; exactly that one may be open, so the previous menu
        // closed as the pointer moved on.
        PointAt(title);
        ASSERT_EQ(OpenTitles(), std::vector<MenuTitle>{menu.title});
        MenuTableA* table = title.table;
        HWND popup = PopupOf(table);
        char cls[16] = {};
        GetClassNameA(popup, cls, sizeof cls);
        EXPECT_STREQ(cls, "mtw_00");
        EXPECT_TRUE(IsWindowVisible(popup));
        EXPECT_EQ(table->ready, 1);

        // At the title's bottom-left corner, on the screen.
        POINT corner{title.left, title.bottom};
        // The title's corner is in the tool bar window's client coordinates, while GetWindowRect
        // gives screen ones.
        ClientToScreen(hwnd, &corner);
        RECT placed{};
        GetWindowRect(popup, &placed);
        EXPECT_EQ(placed.left, corner.x);
        EXPECT_EQ(placed.top, corner.y);

        // The widest row decides; the pair row is its two items' widths.
        i32 widest = 0;
        for (const Row& r : menu.rows) {
            i32 w = NaturalWidth(r.label, r.shortcut);
            // Code 110 marks the Table menu's pair row, whose natural width is both halves
            // together.
            if (r.code == 110)
                w += NaturalWidth(kRightColumnItem.label, kRightColumnItem.shortcut);
            widest = std::max(widest, w);
        }
        i32 y = 0;
        size_t i = 0;
        for (auto* n = table->column.first; n; n = n->next, ++i) {
            ASSERT_LT(i, menu.rows.size());
            const Row& r = menu.rows[i];
            SCOPED_TRACE(r.label);
            const i32 h = RowHeight(r.label);
            // Rows stack from y 0 without gaps, each spanning the full popup width.
            EXPECT_EQ(Edges(*n->item), (std::vector<i32>{0, y, widest, y + h}));
            y += h;
            // A single item is a menu item with the row's own texts and
            // code; the pair's first half carries the row's texts.
            auto* pair = dynamic_cast<ButtonMenuItemA_TwoButtons*>(n->item);
            // For the pair, the checks below look at its first half; the second half is checked
            // separately afterwards.
            Frame* shown = pair ? pair->firstItem : n->item;
            auto* picture = dynamic_cast<PixmapFastForMenuItemA*>(shown);
            auto* item = dynamic_cast<ButtonMenuItemA*>(shown);
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(picture->caption.Text(), r.label);
            EXPECT_STREQ(picture->shortcut.Text(), r.shortcut ? r.shortcut : "");
            EXPECT_EQ(picture->iconResource, r.icon);
            EXPECT_EQ(item->commandCode, r.code);
            // Each item sends its command to the controller and names its own title as the one
            // that tears the popup down.
            EXPECT_EQ(item->device, static_cast<IDeviceCIn2Stages*>(bar));
            EXPECT_EQ(item->destroyer, static_cast<IButtonTopMenuTableDestroyer*>(&title));
            if (pair) {
                auto* right = dynamic_cast<PixmapFastForMenuItemA*>(pair->secondItem);
                ASSERT_NE(right, nullptr);
                EXPECT_STREQ(right->caption.Text(), kRightColumnItem.label);
                EXPECT_EQ(right->iconResource, kRightColumnItem.icon);
                EXPECT_EQ(dynamic_cast<ButtonMenuItemA*>(pair->secondItem)->commandCode, kRightColumnItem.code);
            }
        }
        // Equal counts mean the popup holds no row beyond the list.
        EXPECT_EQ(i, menu.rows.size());
        RECT client{};
        GetClientRect(popup, &client);
        EXPECT_EQ(client.right - client.left, widest);
        // The client area is exactly the rows: widest across, the summed row heights high.
        EXPECT_EQ(client.bottom - client.top, y);
        DumpPopup(table, menu.name);
    }
    // Opening all seven menus reported no requirement.
    EXPECT_TRUE(requirements.None());
}

TEST_F(MenusTest, TheIconStandsInTheFirstFortyPixelsCentredOnItsRow) {
    Open();
    // Icon sizes of the drawn frame; the column holds it a little left of
    // its middle: (40 - w) / 2 - (40 - w) / 8, and centred vertically.
    struct Case {
        MenuTitle title;
        int row;
        i32 w, h;
    } const cases[] = {
        {MenuTitle::File, 0, 11, 16},   // New
        {MenuTitle::File, 4, 22, 22},   // SaveAs
        {MenuTitle::Edit, 0, 22, 22},   // Undo, a frame of two
        {MenuTitle::Sound, 2, 30, 30},  // Stop
        {MenuTitle::Help, 0, 32, 32},   // Contents
    };
    const COLORREF ground = lookSet->sunkenFaceBrush.colour & 0xFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MenuTitleText(c.title)) + " row " + std::to_string(c.row));
        PointAt(Title(c.title));
        MenuTableA* table = Title(c.title).table;
        ASSERT_NE(table, nullptr);
        auto* n = table->column.first;
        for (int i = 0; i < c.row; ++i)
            n = n->next;
        const Frame& item = *n->item;
        const i32 rowH = item.bottom - item.top;
        // Worked: w 11 gives 29 >> 1 = 14 minus 29 >> 3 = 3, so x0 is 11; w 32 gives 4 - 1 = 3. In
        // a row 34 high, an icon 16 high starts 9 below the row's top.
        const i32 x0 = ((40 - c.w) >> 1) - ((40 - c.w) >> 3), y0 = item.top + ((rowH - c.h) >> 1);
        // Every pixel of the first 40 columns that is not the ground lies in
        // the icon's box, and some do.
        int inBox = 0, outside = 0;
        for (i32 y = item.top; y < item.bottom; ++y)
            for (i32 x = 0; x < 40; ++x) {
                // Pixels in the sunken face colour are background and are skipped.
                if ((GetPixel(table->gc.DC(), x, y) & 0xFFFFFF) == ground)
                    continue;
                if (x >= x0 && x < x0 + c.w && y >= y0 && y < y0 + c.h)
                    ++inBox;
                else
                    ++outside;
            }
        // Requiring more ink than the icon's width rules out an almost empty box.
        EXPECT_GT(inBox, c.w);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(MenusTest, HoverOpensOneMenuAtATimeAndAClickOnTheTitleClosesAndReopensIt) {
    Open();
    ButtonTopMenuA& file = Title(MenuTitle::File);
    ButtonTopMenuA& edit = Title(MenuTitle::Edit);
    // Each closing of a menu, by moving on, clicking its title or pointing away, adds one post; an
    // opening adds none. So posts is the running total after each step.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<MenuTitle> open;
        int posts;
    } const steps[] = {
        {"hover File", [&] { PointAt(file); }, {MenuTitle::File}, 0},
        {"on to Edit", [&] { PointAt(edit); }, {MenuTitle::Edit}, 1},
        {"click Edit", [&] { ClickOn(edit); }, {}, 2},
        {"click Edit again", [&] { ClickOn(edit); }, {MenuTitle::Edit}, 2},
        {"on to Help", [&] { PointAt(Title(MenuTitle::Help)); }, {MenuTitle::Help}, 3},
        {"away", [&] { PointAway(); }, {}, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(OpenTitles(), s.open);
        EXPECT_EQ(menuPosts, s.posts);
        // No step leaves a command pending.
        EXPECT_EQ(bar->PendingMenuCode(), 0);
    }
    // No post ran a command.
    EXPECT_EQ(bar->ran, std::vector<std::string>{});

    // Reopened by a click, the menu reads the states afresh.
    PointAt(edit);
    // The hover reopened Edit; this click closes it, so the next click opens it with Undo
    // disabled.
    ClickOn(edit);
    ASSERT_EQ(OpenTitles(), std::vector<MenuTitle>{});
    bar->UndoDevice()->Disable();
    ClickOn(edit);
    auto* menu = dynamic_cast<MenuTableAEdit*>(edit.table);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->undo.state, 0);
    bar->UndoDevice()->Enable();
    // One click closes the menu and the next reopens it, now reading Undo as enabled.
    ClickOn(edit);
    ClickOn(edit);
    menu = dynamic_cast<MenuTableAEdit*>(edit.table);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->undo.state, 1);
}

TEST_F(MenusTest, AChosenItemRunsItsCommandOnlyAfterThePopupIsGone) {
    Open();
    struct Case {
        const char* what;
        bool saveEnabled;
        int row;  // of the File menu
        std::vector<std::string> ran;
    } const cases[] = {
        {"New", false, 0, {"FileNew, popup gone"}},
        {"Open", false, 1, {"FileOpen, popup gone"}},
        {"Save disabled", false, 3, {}},
        {"Save enabled", true, 3, {"FileSave, popup gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->ran.clear();
        menuPosts = 0;
        if (c.saveEnabled)
            bar->SaveDevice()->Enable();
        else
            bar->SaveDevice()->Disable();
        PointAway();
        auto* menu = OpenMenu<MenuTableAFile>(MenuTitle::File);
        ASSERT_NE(menu, nullptr);
        HWND popup = PopupOf(menu);
        // Evaluated when a command runs, so the ran entry records whether the popup window still
        // existed at that moment.
        bar->remark = [popup] { return IsWindow(popup) ? "popup there" : "popup gone"; };
        auto* n = menu->column.first;
        for (int i = 0; i < c.row; ++i)
            n = n->next;
        const Frame& item = *n->item;
        const i32 x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
        // A full move, press and release on the row's middle, then a pump so the posted command
        // runs.
        hl::MouseMove(popup, x, y);
        hl::MouseDown(popup, x, y);
        hl::MouseUp(popup, x, y);
        hl::Pump();
        // Choosing closes the menu at once, even on a disabled row: Save disabled still makes one
        // post but runs nothing.
        EXPECT_EQ(Title(MenuTitle::File).table, nullptr);
        // The title is back at rest at once, without a move in the window.
        EXPECT_EQ(Title(MenuTitle::File).state, 0);
        DumpPng((std::string("menu_chosen_") + std::to_string(c.row)).c_str());
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(menuPosts, 1);
        EXPECT_EQ(bar->ran, c.ran);
        EXPECT_EQ(bar->PendingMenuCode(), 0);
        bar->remark = nullptr;
    }
    EXPECT_TRUE(requirements.None());
}

TEST_F(MenusTest, ItemStatesAreReadOnceWhenTheMenuOpens) {
    Open();
    ControllerA& c = *bar;
    struct Case {
        const char* what;
        MenuTitle title;
        std::function<void()> arrange;
        // The frames of the listed rows, outside the pointer: 0 disabled,
        // 1 enabled, 4 on.
        std::vector<std::pair<int, i32>> frames;
    } const cases[] = {
        {"Save off", MenuTitle::File, [&] { c.SaveDevice()->Disable(); }, {{3, 0}}},
        {"Save on", MenuTitle::File, [&] { c.SaveDevice()->Enable(); }, {{3, 1}}},
        {"Undo and Cut only", MenuTitle::Edit,
         [&] {
             c.UndoDevice()->Enable();
             c.RedoDevice()->Disable();
             c.CutDevice()->Enable();
             c.CopyDevice()->Disable();
         },
         {{0, 1}, {1, 0}, {2, 1}, {3, 0}}},
        {"Redo and Copy only", MenuTitle::Edit,
         [&] {
             c.UndoDevice()->Disable();
             c.RedoDevice()->Enable();
             c.CutDevice()->Disable();
             c.CopyDevice()->Enable();
         },
         {{0, 0}, {1, 1}, {2, 0}, {3, 1}}},
        {"empty clipboard", MenuTitle::Edit, [] { hl::EmptyForeignClipboard(); }, {{4, 0}}},
        {"plain text", MenuTitle::Edit,
         [] { hl::SetForeignClipboard({{CF_TEXT, {'h', 'i', 0}}}); }, {{4, 1}}},
        {"only a picture", MenuTitle::Edit,
         [] { hl::SetForeignClipboard({{kBitmapFormat, {1}}}); }, {{4, 0}}},
        {"the editor's own block", MenuTitle::Edit,
         [] { hl::SetForeignClipboard({{kOwnClipboardFormat, std::vector<u8>(16, 0)}}); }, {{4, 1}}},
        {"playing", MenuTitle::Sound,
         [&] {
             c.RecordingDevice()->SetOff();
             c.PlayingDevice()->SetOn();
         },
         {{0, 1}, {3, 4}}},
        {"recording", MenuTitle::Sound,
         [&] {
             c.PlayingDevice()->SetOff();
             c.RecordingDevice()->SetOn();
         },
         {{0, 4}, {3, 1}}},
        {"idle", MenuTitle::Sound,
         [&] {
             c.PlayingDevice()->SetOff();
             c.RecordingDevice()->SetOff();
         },
         {{0, 1}, {3, 1}}},
    };
    // Each case closes any menu, sets the devices, and then opens by hover, so the states are read
    // at that opening. Paste, Edit's row 4, is enabled by text or by the editor's own format, not
    // by a lone bitmap. Record and Play, Sound's rows 0 and 3, show 4 while on.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PointAway();
        k.arrange();
        PointAt(Title(k.title));
        MenuTableA* table = Title(k.title).table;
        ASSERT_NE(table, nullptr);
        for (auto [row, frame] : k.frames) {
            auto* n = table->column.first;
            for (int i = 0; i < row; ++i)
                n = n->next;
            auto* item = dynamic_cast<Button*>(n->item);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->state, frame) << "row " << row;
        }
    }

    // An open menu keeps what it read: Undo and Copy switched while it is
    // open change nothing in it, the next opening shows them.
    PointAway();
    c.UndoDevice()->Enable();
    c.CopyDevice()->Disable();
    auto* edit = OpenMenu<MenuTableAEdit>(MenuTitle::Edit);
    ASSERT_NE(edit, nullptr);
    // Switched only after the menu has opened.
    c.UndoDevice()->Disable();
    c.CopyDevice()->Enable();
    EXPECT_EQ(edit->undo.state, 1);
    EXPECT_EQ(edit->copy.state, 0);
    PointAway();
    edit = OpenMenu<MenuTableAEdit>(MenuTitle::Edit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->undo.state, 0);
    EXPECT_EQ(edit->copy.state, 1);
}

TEST_F(MenusTest, SoundShowsPlayOnDuringRealPlayback) {
    Open(TestDocumentContent());
    // With realTransport set, PlayOrStop really plays the document's sound, and the transport
    // reports playing.
    bar->realTransport = true;
    CaretToFirstSound();
    bar->PlayOrStop();
    ASSERT_EQ(bar->TransportState(), IViewModelHost::kPlaying);
    auto* sound = OpenMenu<MenuTableASound>(MenuTitle::Sound);
    ASSERT_NE(sound, nullptr);
    // 4 is the on frame, as in the states test.
    EXPECT_EQ(sound->play.state, 4);
    EXPECT_EQ(sound->record.state, 1);
    DumpPopup(sound, "sound_playing");
    PointAway();
    bar->PlayOrStop();
    // Playback is stopped and pumped to idle before the fixture tears down.
    EXPECT_TRUE(PumpUntilIdle());
}

TEST_F(MenusTest, TheTableMenuFollowsTheCaretAndTheSelection) {
    // The table's first row is one cell over both columns; the second row
    // has two plain cells.
    TestDocumentContent content;
    content.tableAndPicture = true;
    content.combinedFirstRow = true;
    Open(content);
    struct Case {
        const char* what;
        std::function<void()> place;
        const char* firstRow;
        bool cellItems;  // the six row and column items
        bool combine;
        bool split;
    } const cases[] = {
        {"body text", [&] { CaretTo("word0x1", 1); }, "Insert Table", false, false, false},
        {"in a plain cell", [&] { CaretTo("cell10", 1); }, "Table Properties", true, false, false},
        {"in a combined cell", [&] { CaretTo("cell00", 1); }, "Table Properties", true, false, true},
        {"over a block of cells", [&] { SelectWords("cell10", "cell11"); }, "Table Properties", true, true, false},
        // Last: leaving this place the view reports the caret's missing line
        // again.
        {"on the table outside a cell", [&] { CaretOnTableOutsideCells(); }, "Table Properties", false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PointAway();
        k.place();
        auto* menu = OpenMenu<MenuTableATable>(MenuTitle::Table);
        ASSERT_NE(menu, nullptr);
        auto* first = dynamic_cast<PixmapFastForMenuItemA*>(menu->column.first->item);
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->caption.Text(), k.firstRow);
        // The six row and column items are enabled together or not at all.
        const i32 cellFrame = k.cellItems ? 1 : 0;
        for (Button* b : {static_cast<Button*>(&menu->insertRowAbove), static_cast<Button*>(&menu->insertLeftCol),
                          static_cast<Button*>(&menu->insertRightCol), static_cast<Button*>(&menu->insertRowBelow),
                          static_cast<Button*>(&menu->deleteCol), static_cast<Button*>(&menu->deleteRow)})
            EXPECT_EQ(b->state, cellFrame);
        // Combine is enabled only over a block of cells, Split only with the caret in a combined
        // cell.
        EXPECT_EQ(menu->combine.state, k.combine ? 1 : 0);
        EXPECT_EQ(menu->split.state, k.split ? 1 : 0);

        // The pair row: equally high halves that share the row's width, the
        // left taking half the widening rounded down.
        const i32 w = menu->column.right - menu->column.left;
        const i32 leftW = NaturalWidth("Insert a Column to the Left", nullptr);
        const i32 rightW = NaturalWidth("Insert a Column to the Right", nullptr);
        // Worked: w 400, leftW 180 and rightW 190 leave 30 spare; the left takes 15 and ends at
        // 195, and the right spans 195 to 400. An odd spare gives its extra pixel to the right.
        const i32 leftShare = leftW + ((w - leftW - rightW) >> 1);
        const Frame& pair = menu->insertColumns;
        EXPECT_EQ(Edges(menu->insertLeftCol), (std::vector<i32>{0, pair.top, leftShare, pair.bottom}));
        EXPECT_EQ(Edges(menu->insertRightCol), (std::vector<i32>{leftShare, pair.top, w, pair.bottom}));
        // The first row's other choice is as wide as the rows.
        const Frame& hidden = std::strcmp(k.firstRow, "Insert Table") == 0
                                  ? static_cast<const Frame&>(menu->tableProperties)
                                  : static_cast<const Frame&>(menu->tableInsert);
        EXPECT_EQ(hidden.right - hidden.left, w);
        std::string name = k.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        DumpPopup(menu, "table_" + name);
    }
    // The only report, from the outside-cell placement, was cleared by CaretOnTableOutsideCells,
    // so anything left here came from the menu.
    EXPECT_EQ(requirements.Codes(), std::vector<std::string>{});
}

TEST_F(MenusTest, EveryTitleIsAsHighAsFileWithItsFirstLetterUnderlined) {
    Open();
    // Text height plus 8, held between 30 and 99, plus one: a 13-pixel font gives 21, raised to
    // 30, so 31.
    const i32 fileHeight = std::max<i32>(30, std::min<i32>(99, GuiTextSize("File").cy + 8)) + 1;
    DumpPng("menu_titles");
    auto dark = [](COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    for (int i = 0; i < kMenuTitleCount; ++i) {
        const MenuTitle t = MenuTitle(i);
        const char* text = MenuTitleText(t);
        SCOPED_TRACE(text);
        const ButtonTopMenuA& title = Title(t);
        EXPECT_EQ(title.bottom - title.top, fileHeight);
        // Six pixels pad each side of the text, which starts at left + 6.
        EXPECT_EQ(title.right - title.left, GuiTextWidth(text) + 12);
        // Below the second letter's lowest ink (the baseline) a row of ink
        // runs under the whole first letter and nowhere under the second.
        const char first[2] = {text[0], 0}, firstTwo[3] = {text[0], text[1], 0};
        // x0 to x1 spans the first letter, x1 to x2 the second.
        const i32 x0 = title.left + 6, x1 = x0 + GuiTextWidth(first), x2 = title.left + 6 + GuiTextWidth(firstTwo);
        i32 baseline = -1;
        // The second letter has no underline, so its lowest dark row marks the baseline.
        for (i32 y = title.top; y < title.bottom; ++y)
            for (i32 x = x1; x < x2; ++x)
                if (dark(Pixel(x, y)))
                    baseline = y;
        ASSERT_GE(baseline, 0);
        bool underlined = false;
        // A row below the baseline qualifies when it is dark across the first letter, one pixel in
        // from each edge, and has no ink under the second letter.
        for (i32 y = baseline + 1; y < title.bottom - 1 && !underlined; ++y) {
            bool under = true, besides = false;
            for (i32 x = x0 + 1; x < x1 - 1; ++x)
                under = under && dark(Pixel(x, y));
            for (i32 x = x1 + 1; x < x2; ++x)
                besides = besides || dark(Pixel(x, y));
            underlined = under && !besides;
        }
        EXPECT_TRUE(underlined);
    }
}

TEST_F(MenusTest, NoKeyOpensAMenuAndAKeyInAnOpenOneOnlyClosesIt) {
    Open();
    // The window is made the active one so the key presses reach it.
    hl::ActivateThisProgram(hwnd);
    hl::Pump();
    struct Key {
        const char* what;
        int modifier;  // 0: none
        int vk;
        int ch;
    } const keys[] = {
        {"Alt+F", VK_MENU, 'F', 0},
        {"Alt", 0, VK_MENU, 0},
        {"Alt+E", VK_MENU, 'E', 0},
        {"F10", 0, VK_F10, 0},
        {"F12", 0, VK_F12, 0},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.what);
        // The modifier is held through the headless key state for this one press only.
        if (k.modifier)
            hl::SetKeyState(k.modifier, true);
        hl::KeyPress(k.vk, k.ch);
        if (k.modifier)
            hl::SetKeyState(k.modifier, false);
        hl::Pump();
        // No key opens a menu, whether it is Alt, an Alt combination or F10.
        EXPECT_EQ(OpenTitles(), std::vector<MenuTitle>{});
    }
    // The key map alone decides what a key does: F12 goes to the end.
    EXPECT_EQ(bar->ran, std::vector<std::string>{"GoToEnd"});

    // Ctrl+N, Ctrl+Z and a letter while File is open: the menu closes and
    // nothing runs.
    for (const Key& k : {Key{"Ctrl+N", VK_CONTROL, 'N', 14}, Key{"Ctrl+Z", VK_CONTROL, 'Z', 26},
                         Key{"letter", 0, 'A', 'a'}, Key{"Escape", 0, VK_ESCAPE, 27}}) {
        SCOPED_TRACE(k.what);
        bar->ran.clear();
        menuPosts = 0;
        PointAway();
        auto* menu = OpenMenu<MenuTableAFile>(MenuTitle::File);
        ASSERT_NE(menu, nullptr);
        // Comparing fingerprints shows the document unchanged, so none of the keys took its usual
        // effect on the text.
        const u32 fingerprint = Doc().file.GetFingerprint();
        if (k.modifier)
            hl::SetKeyState(k.modifier, true);
        hl::KeyPress(k.vk, k.ch);
        if (k.modifier)
            hl::SetKeyState(k.modifier, false);
        hl::Pump();
        EXPECT_EQ(OpenTitles(), std::vector<MenuTitle>{});
        // Closing makes one post, and that post runs nothing.
        EXPECT_EQ(menuPosts, 1);
        EXPECT_EQ(bar->ran, std::vector<std::string>{});
        EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
    }
}

TEST_F(MenusTest, ItemFramesFollowTheirIndicatorsAndThePointerInvertsExactlyTheItem) {
    Open();
    ControllerA& c = *bar;
    struct Case {
        const char* what;
        MenuTitle title;
        int row;
        std::function<void()> arrange;
        std::function<void(MenuTableA*)> afterOpening;
        // Expected Button states without and with the pointer on the item: an enabled four-frame
        // item goes from 1 to 3, a disabled one from 0 to 2, a Play item that is on from 4 to 5.
        i32 outside, inside;
    } const cases[] = {
        {"two frames", MenuTitle::File, 0, [] {}, nullptr, 0, 1},
        {"four, enabled", MenuTitle::Edit, 0, [&] { c.UndoDevice()->Enable(); }, nullptr, 1, 3},
        {"four, disabled", MenuTitle::Edit, 0, [&] { c.UndoDevice()->Disable(); }, nullptr, 0, 2},
        {"six, off", MenuTitle::Sound, 3, [&] { c.PlayingDevice()->SetOff(); }, nullptr, 1, 3},
        {"six, on", MenuTitle::Sound, 3, [&] { c.PlayingDevice()->SetOn(); }, nullptr, 4, 5},
        {"six, on and disabled", MenuTitle::Sound, 3, [&] { c.PlayingDevice()->SetOn(); },
         [](MenuTableA* t) { static_cast<MenuTableASound*>(t)->play.SetDisabled(true); }, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PointAway();
        k.arrange();
        PointAt(Title(k.title));
        MenuTableA* table = Title(k.title).table;
        ASSERT_NE(table, nullptr);
        // Applied to the open table, after the opening has already read the device states.
        if (k.afterOpening)
            k.afterOpening(table);
        auto* n = table->column.first;
        for (int i = 0; i < k.row; ++i)
            n = n->next;
        const Frame& item = *n->item;
        // The last row has no next row, so its previous row serves as neighbour.
        const Frame& neighbour = *(n->next ? n->next : n->prev)->item;
        auto* button = dynamic_cast<Button*>(n->item);
        ASSERT_NE(button, nullptr);
        // Pumped so the popup is drawn before its pixels are read.
        hl::Pump();
        EXPECT_EQ(button->state, k.outside);
        const std::vector<COLORREF> out = Pixels(table, item);
        const std::vector<COLORREF> next = Pixels(table, neighbour);

        PointInto(table, item);
        EXPECT_EQ(button->state, k.inside);
        std::vector<COLORREF> in = Pixels(table, item);
        ASSERT_EQ(in.size(), out.size());
        size_t differing = 0;
        for (size_t i = 0; i < in.size(); ++i)
            differing += in[i] != (out[i] ^ 0xFFFFFF);
        EXPECT_EQ(differing, 0u);
        // The neighbouring row keeps its pixels.
        EXPECT_EQ(Pixels(table, neighbour), next);
        std::string name = k.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), ',', '_');
        DumpPopup(table, "pointed_" + name);

        // Onto the neighbour: the item is as it was.
        PointInto(table, neighbour);
        EXPECT_EQ(button->state, k.outside);
        // Moving off the item restores both its state and its exact pixels.
        EXPECT_EQ(Pixels(table, item), out);
    }
}

}  // namespace
