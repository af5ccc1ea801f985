// Drop-down menus over fakes of the controller: title sizes, opening on
// hover and closing, the two-stage command after the table is gone, the
// caret and meters switched off while a menu is open, item sizes, widening,
// inversion and the items' state tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "graphics/LookSet.h"
#include "platform/headless/Headless.h"
#include "widgets/ButtonTopMenuA.h"
#include "widgets/FramesWithMouse.h"
#include "widgets/MenuItems.h"
#include "widgets/tests/PopupFixture.h"

namespace {

// Incremented in each TestTable's constructor and decremented in its destructor, so the tests can
// see whether a table still exists when the posted command message arrives.
int tablesAlive = 0;

// A small menu: an always-enabled item with a shortcut, a four-frame item
// with an icon (disabled when asked), a six-frame item (on when asked) and
// a double item.
class TestTable : public MenuTableA {
public:
    // The items get codes 11 to 15, which the release test expects back as "stage 11" and so on.
    // left and right become halves of pair, and only pair joins the column.
    TestTable(const POINT& at, Window& parent, ColourPair* colours, IDeviceCIn2Stages* device,
              IButtonTopMenuTableDestroyer* destroyer, bool disableSecond, bool thirdOn)
        : MenuTableA(at, parent, destroyer),
          open(&gc, colours, 0, "Open file", "Ctrl-O", device, 11, destroyer),
          undo(&gc, colours, 551, "Undo", "Ctrl-Z", device, 12, destroyer),
          bold(&gc, colours, 0, "Bold", nullptr, device, 13, destroyer),
          left(&gc, colours, 0, "Left", nullptr, device, 14, destroyer),
          right(&gc, colours, 0, "Right", nullptr, device, 15, destroyer),
          pair(&left, &right) {
        ++tablesAlive;
        column.AddChild(&open);
        column.AddChild(&undo);
        column.AddChild(&bold);
        column.AddChild(&pair);
        // FitToItems runs once all four lines are in the column; the size tests show every line
        // widened to the widest and the window sized to the column.
        FitToItems();
        // The constructor's flags are applied after sizing.
        undo.SetDisabled(disableSecond);
        bold.SetOn(thirdOn);
        ShowReady();
    }
    ~TestTable() override { --tablesAlive; }

    ButtonMenuItemA2St_EnAtt open;
    ButtonMenuItemA4St_DisEnAttdAtte undo;
    ButtonMenuItemA6St_DisEnAttdAtteOnAtton bold;
    ButtonMenuItemA2St_EnAtt left;
    ButtonMenuItemA2St_EnAtt right;
    ButtonMenuItemA_TwoButtons pair;
};

class TestTitle : public ButtonTopMenuA {
public:
    using ButtonTopMenuA::ButtonTopMenuA;
    // Does nothing while a table exists, so a title has at most one; the title passes itself as
    // the destroyer.
    void CreateTable() override {
        if (table)
            return;
        table = new TestTable(TablePoint(), *mainWindow, colours, device, this, disableSecond, thirdOn);
    }
    // Valid because CreateTable only ever makes a TestTable.
    TestTable* Table() { return static_cast<TestTable*>(table); }
    // By default the second item is disabled and the third is off.
    bool disableSecond = true;
    bool thirdOn = false;
};

class MenuTest : public PopupWindowTest {
protected:
    void SetUp() override {
        PopupWindowTest::SetUp();
        MenuTableWindowClass();
        // Each WM_RUN_PENDING_MENU_COMMAND is counted and logged with whether any table is still
        // alive at that moment, and then the device's pending command is run.
        onMessage = [this](HWND, UINT m, WPARAM, LPARAM) {
            if (m != WM_RUN_PENDING_MENU_COMMAND)
                return;
            ++posted;
            log.push_back(tablesAlive ? "posted, table alive" : "posted");
            device->RunPendingMenuCommand();
        };
    }
    void TearDown() override {
        // No requirement report may be left over from a test.
        EXPECT_EQ(requirements.Codes(), std::vector<std::string>{});
        // Titles are freed before root. onMessage is cleared before the final Pump, so any message
        // still queued is drained without being logged or run.
        titles.clear();
        root.reset();
        onMessage = nullptr;
        pel::headless::Pump();
        PopupWindowTest::TearDown();
    }

    // Three titles in a row along the top of the main window, on the root
    // frame that distributes the main window's mouse.
    void MakeTitles() {
        // The root receives the main window's mouse. The row starts empty and grows with each
        // title, and rest comes below the row.
        root = std::make_unique<FrameVertLTalInfInfWithMouse>(nullptr, window.get(), Rectl(0, 0, kWidth, kHeight));
        row = std::make_unique<FrameHorizLTalInfFix>(Rectl(0, 0, 0, 0));
        for (const char* t : {"File", "Edit", "Table"}) {
            // Each title gets heights 31..100, x offset 0 and y offset 1.
            titles.push_back(std::make_unique<TestTitle>(31, 100, 0, 1, device.get(), window.get(), gc.get(),
                                                         &colours, t, 0));
            row->AddChild(titles.back().get());
        }
        rest = std::make_unique<Leaf<FrameLTal>>(Rectl(0, 0, kWidth, 40));
        root->AddChild(row.get());
        root->AddChild(rest.get());
    }
    // Press and release on an item of the open table.
    static void ClickInTable(TestTitle& t, const Frame& item) {
        // Coordinates are in the popup's client area, 45 right of and 3 below the item's top-left
        // corner; the Pump lets the posted command run.
        HWND popup = t.table->window.Handle();
        const i32 x = item.left + 45, y = item.top + 3;
        pel::headless::MouseMove(popup, x, y);
        pel::headless::MouseDown(popup, x, y);
        pel::headless::MouseUp(popup, x, y);
        pel::headless::Pump();
    }
    // Both go through the root, which passes the message on to the frame under the point.
    void MoveInMain(i32 x, i32 y) { root->Dispatch(WinMsg::AtPoint(WM_MOUSEMOVE, x, y)); }
    void PressInMain(i32 x, i32 y) { root->Dispatch(WinMsg::AtPoint(WM_LBUTTONDOWN, x, y)); }

    // Text size in the default GUI font, the reference the size tests compute from; the dc's
    // previous font is put back.
    static SIZE GuiTextSize(GrCont& gc, const char* s) {
        HDC dc = gc.DC();
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, s, static_cast<int>(strlen(s)), &size);
        SelectObject(dc, old);
        return size;
    }

    ColourPair colours;
    int posted = 0;
    std::unique_ptr<FrameVertLTalInfInfWithMouse> root;
    std::unique_ptr<FrameHorizLTalInfFix> row;
    std::unique_ptr<Leaf<FrameLTal>> rest;
    std::vector<std::unique_ptr<TestTitle>> titles;
};

TEST_F(MenuTest, TitleSizeFollowsTheTextWithinTheHeights) {
    SIZE text = GuiTextSize(*gc, "File");
    // frameHeight is text.cy + 8, held between minHeight - yOffset and maxHeight - yOffset. With
    // yOffset 1 the range is 30..99. The 5..10 case with yOffset 0 reaches its top at 10, and
    // 40..40 with yOffset 1 gives 39.
    struct Case {
        i32 minHeight, maxHeight, xOffset, yOffset;
        i32 frameHeight;
    } cases[] = {
        {31, 100, 0, 1, std::max<i32>(30, std::min<i32>(99, text.cy + 8))},
        {31, 100, 10, 1, std::max<i32>(30, std::min<i32>(99, text.cy + 8))},
        {5, 10, 0, 0, 10},
        {40, 40, 0, 1, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minHeight) + ".." + std::to_string(c.maxHeight));
        TestTitle title(c.minHeight, c.maxHeight, c.xOffset, c.yOffset, device.get(), window.get(), gc.get(),
                        &colours, "File", 255);
        // The strip is 12 pixels wider than the text.
        EXPECT_EQ(title.PixmapFast::Width(), text.cx + 12);
        EXPECT_EQ(title.FrameHeight(), c.frameHeight);
        EXPECT_EQ(title.FrameCount(), 2);
        // The frame spans the offsets plus the strip: width xOffset + text.cx + 12, height yOffset
        // + frameHeight.
        EXPECT_EQ(Edges(title), (std::vector<i32>{0, 0, c.xOffset + text.cx + 12, c.yOffset + c.frameHeight}));
        EXPECT_EQ(Edges(title.Frame::Extent()), Edges(title));
        // The text is centred in the frame height, rounding down.
        EXPECT_EQ(title.textTop, (c.frameHeight - text.cy) / 2);
    }
}

TEST_F(MenuTest, HoveringAcrossTitlesKeepsOneTableAtItsTitle) {
    MakeTitles();
    for (auto& t : titles) {
        // Hovering each title in turn closes the previous table and opens this one, so exactly one
        // table stays alive.
        MoveInMain(t->left + 2, t->top + 5);
        pel::headless::Pump();
        EXPECT_EQ(tablesAlive, 1);
        ASSERT_NE(t->table, nullptr);
        EXPECT_EQ(t->state, 1);
        RECT r;
        GetWindowRect(t->table->window.Handle(), &r);
        // The table's window opens with its top-left at the title's bottom-left, in screen
        // coordinates.
        POINT corner{t->left, t->bottom};
        ClientToScreen(hwnd, &corner);
        EXPECT_EQ(r.left, corner.x);
        EXPECT_EQ(r.top, corner.y);
    }
    // The titles are painted and dumped only when the variable is set.
    if (const char* dir = getenv("PELMARET_DUMP_DIR")) {
        for (auto& t : titles)
            t->Paint();
        EXPECT_TRUE(pel::headless::WriteWindowPng(hwnd, (std::string(dir) + "/titles.png").c_str()));
    }
    // y = 80 lies below the titles' row, so the last table closes and every title returns to state
    // 0; the three closes posted three messages.
    MoveInMain(5, 80);
    pel::headless::Pump();
    EXPECT_EQ(tablesAlive, 0);
    for (auto& t : titles)
        EXPECT_EQ(t->state, 0);
    EXPECT_EQ(posted, 3);
    // Moving onto the next title closed one table and opened the next in
    // the same move: the message of each close finds only the new table.
    EXPECT_EQ(log, (PopupLog{"posted, table alive", "run 0 unlocked", "posted, table alive", "run 0 unlocked",
                             "posted", "run 0 unlocked"}));
}

TEST_F(MenuTest, ClickOnTitleClosesAndReopens) {
    MakeTitles();
    TestTitle& t = *titles[0];
    // Hovering opens the table. The first press closes it but leaves the title in its hover state
    // 1, and the second press opens it again.
    MoveInMain(t.left + 2, t.top + 5);
    ASSERT_NE(t.table, nullptr);
    PressInMain(t.left + 2, t.top + 5);
    EXPECT_EQ(t.table, nullptr);
    EXPECT_EQ(t.state, 1);
    PressInMain(t.left + 2, t.top + 5);
    EXPECT_NE(t.table, nullptr);
    EXPECT_EQ(tablesAlive, 1);
    pel::headless::Pump();
    // Only the one close posted a message.
    EXPECT_EQ(posted, 1);
}

TEST_F(MenuTest, KeyOrCloseRequestInThePopupClosesIt) {
    MakeTitles();
    TestTitle& t = *titles[1];
    // Each round reopens the table by hovering and sends the key or the close request to the
    // popup. It then moves away before the next round.
    for (UINT message : {WM_KEYDOWN, WM_CLOSE}) {
        SCOPED_TRACE(message);
        MoveInMain(t.left + 2, t.top + 5);
        ASSERT_NE(t.table, nullptr);
        HWND popup = t.table->window.Handle();
        SendMessageA(popup, message, message == WM_KEYDOWN ? 'A' : 0, 0);
        EXPECT_EQ(t.table, nullptr);
        // The popup's window is destroyed within SendMessageA.
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(t.state, 1);
        MoveInMain(5, 80);
    }
    pel::headless::Pump();
    EXPECT_EQ(posted, 2);
    // Both closes posted a message, and no command was left pending on the device.
    EXPECT_EQ(device->pending, 0u);
}

TEST_F(MenuTest, CrucialActivitySwitchesCaretAndMetersOffAndOnAgain) {
    MakeTitles();
    TestTitle& t = *titles[0];
    struct Case {
        bool onAtOpen, onAtClose;
        PopupLog expected;
    } cases[] = {
        {false, false, {}},
        {true, true, {"caret off", "record off", "play off", "caret on", "record on", "play on"}},
        // The playback ended while the menu was open: what was switched off
        // comes back all the same.
        {true, false, {"caret off", "record off", "play off", "caret on", "record on", "play on"}},
        // Started while the menu was open: nothing was switched off.
        {false, true, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        // activity.on is set once before the table opens and again before it closes. The cases
        // show that only its state at opening decides whether the switches happen.
        globals->activity.on = c.onAtOpen;
        t.CreateTable();
        globals->activity.on = c.onAtClose;
        t.CloseTable();
        pel::headless::Pump();
        PopupLog switches;
        // Keeps the on and off entries, which contain " o", and drops the "run" entries.
        for (auto& e : log)
            if (e.find(" o") != std::string::npos && e.rfind("run", 0) != 0)
                switches.push_back(e);
        EXPECT_EQ(switches, c.expected);
    }
}

TEST_F(MenuTest, ItemSizesAndWidening) {
    MakeTitles();
    TestTitle& t = *titles[0];
    t.CreateTable();
    TestTable& table = *t.Table();
    struct Case {
        const char* caption;
        const char* shortcut;
        PixmapFastForMenuItemA* strip;
    } cases[] = {{"Open file", "Ctrl-O", &table.open}, {"Undo", "Ctrl-Z", &table.undo}, {"Bold", nullptr, &table.bold}};
    i32 widest = 0;
    for (const Case& c : cases) {
        // A line is 74 pixels plus its caption and shortcut widths; the widest line sets the width
        // of all.
        i32 w = 74 + GuiTextSize(table.gc, c.caption).cx + (c.shortcut ? GuiTextSize(table.gc, c.shortcut).cx : 0);
        widest = std::max(widest, w);
        EXPECT_GE(c.strip->FrameHeight(), 34);
        // Line height is the caption's height, but at least 34.
        EXPECT_EQ(c.strip->FrameHeight(), std::max<i32>(34, GuiTextSize(table.gc, c.caption).cy));
    }
    // The double item needs 74 for each half plus both captions.
    i32 pairWidth = 2 * 74 + GuiTextSize(table.gc, "Left").cx + GuiTextSize(table.gc, "Right").cx;
    widest = std::max(widest, pairWidth);
    // Every line is as wide as the widest; the column and the window too.
    for (Frame* f : {static_cast<Frame*>(&table.open), static_cast<Frame*>(&table.undo),
                     static_cast<Frame*>(&table.bold), static_cast<Frame*>(&table.pair)}) {
        EXPECT_EQ(f->left, 0);
        EXPECT_EQ(f->right, widest);
    }
    EXPECT_EQ(table.open.PixmapFast::Width(), widest);
    EXPECT_EQ(table.column.right, widest);
    EXPECT_EQ(table.column.bottom, table.pair.bottom);
    RECT client;
    GetClientRect(table.window.Handle(), &client);
    EXPECT_EQ(client.right, widest);
    EXPECT_EQ(client.bottom, table.pair.bottom);
    // The double item split the extra width, the second half taking the odd
    // pixel, and its halves meet.
    i32 extra = widest - pairWidth;
    EXPECT_EQ(table.left.right - table.left.left, 74 + GuiTextSize(table.gc, "Left").cx + extra / 2);
    EXPECT_EQ(table.right.right - table.right.left, 74 + GuiTextSize(table.gc, "Right").cx + extra - extra / 2);
    EXPECT_EQ(table.left.right, table.right.left);
    EXPECT_EQ(table.right.right, widest);
}

TEST_F(MenuTest, OddWideningOfADoubleItemGoesToItsSecondHalf) {
    MakeTitles();
    titles[0]->CreateTable();
    TestTable& table = *titles[0]->Table();
    i32 a = table.left.right - table.left.left, b = table.right.right - table.right.left;
    // Widening by 5 adds 5 / 2 = 2 to the left half and the other 3 to the right.
    EXPECT_EQ(table.pair.ClampRightShift(5), 5);
    table.pair.ShiftRightEdge(5);
    EXPECT_EQ(table.left.right - table.left.left, a + 2);
    EXPECT_EQ(table.right.right - table.right.left, b + 3);
    EXPECT_EQ(table.right.left, table.left.right);
    EXPECT_EQ(table.pair.right, table.right.right);
}

// The colours found in a rectangle of the popup.
std::set<COLORREF> Colours(GrCont& gc, const Rectl& r) {
    // Reads every pixel of the rectangle from the given context's device context.
    std::set<COLORREF> found;
    for (i32 y = r.top; y < r.bottom; ++y)
        for (i32 x = r.left; x < r.right; ++x)
            found.insert(GetPixel(gc.DC(), x, y));
    return found;
}

// 0xFFFFFF - c flips each of the low 24 bits for any c up to 0xFFFFFF.
COLORREF Inverse(COLORREF c) { return 0xFFFFFF - c; }

TEST_F(MenuTest, WidenedItemFillsInvertsAndEndsItsShortcutBeforeTheEdge) {
    MakeTitles();
    titles[0]->CreateTable();
    TestTable& table = *titles[0]->Table();
    ButtonMenuItemA2St_EnAtt& item = table.open;
    const COLORREF face = lookSet->sunkenFaceBrush.colour;
    for (bool over : {false, true}) {
        SCOPED_TRACE(over);
        // Entering inverts the item and leaving restores it; the fill under the last 8 columns
        // follows.
        over ? item.OnMouseEnter() : item.OnMouseLeave();
        item.Paint();
        const COLORREF bg = over ? Inverse(face) : face;
        // The last 8 columns hold the fill alone, over the whole height.
        EXPECT_EQ(Colours(table.gc, Rectl(item.right - 8, item.top, item.right, item.bottom)), std::set<COLORREF>{bg});
        // The shortcut's ink ends within a character of those 8 pixels.
        i32 lastInk = -1;
        // Finds the rightmost column holding any pixel other than the fill.
        for (i32 x = item.left; x < item.right; ++x)
            for (i32 y = item.top; y < item.bottom; ++y)
                if (GetPixel(table.gc.DC(), x, y) != bg)
                    lastInk = x;
        EXPECT_LT(lastInk, item.right - 8);
        EXPECT_GE(lastInk, item.right - 8 - 4);
    }
}

TEST_F(MenuTest, MovingDownInvertsExactlyOneItemOverItsRectangle) {
    MakeTitles();
    titles[0]->CreateTable();
    TestTable& table = *titles[0]->Table();
    HWND popup = table.window.Handle();
    const COLORREF face = lookSet->sunkenFaceBrush.colour;
    Frame* lines[] = {&table.open, &table.undo, &table.bold};
    for (Frame* over : lines) {
        // At x = 20, 2 below the line's top: only that line's four corners may show the inverted
        // face.
        pel::headless::MouseMove(popup, 20, over->top + 2);
        pel::headless::Pump();
        for (Frame* f : lines) {
            COLORREF corner = f == over ? Inverse(face) : face;
            for (POINT p : {POINT{f->left, f->top}, POINT{f->right - 1, f->top}, POINT{f->left, f->bottom - 1},
                            POINT{f->right - 1, f->bottom - 1}})
                EXPECT_EQ(GetPixel(table.gc.DC(), p.x, p.y), corner) << p.x << "," << p.y;
        }
    }
    // For looking at: PELMARET_DUMP_DIR=dir writes the open menu there.
    if (const char* dir = getenv("PELMARET_DUMP_DIR")) {
        EXPECT_TRUE(pel::headless::WriteWindowPng(popup, (std::string(dir) + "/menu.png").c_str()));
    }
}

TEST_F(MenuTest, ItemStatesOfTheThreeFamilies) {
    MakeTitles();
    TestTitle& t = *titles[0];
    t.CreateTable();
    TestTable& table = *t.Table();
    // Two-state items only follow the pointer, 0 or 1. Four-state items: disabled 0, enabled 1,
    // disabled and over 2, enabled and over 3. Six-state items add on 4 and on and over 5, but
    // disabled wins over on, so disabled and on gives 0 or 2.
    struct Case {
        bool disabled, on, over;
        i32 two, four, six;
    } cases[] = {
        {false, false, false, 0, 1, 1}, {false, false, true, 1, 3, 3}, {true, false, false, 0, 0, 0},
        {true, false, true, 1, 2, 2},   {false, true, false, 0, 1, 4}, {false, true, true, 1, 3, 5},
        {true, true, false, 0, 0, 0},   {true, true, true, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.disabled) + std::to_string(c.on) + std::to_string(c.over));
        table.undo.SetDisabled(c.disabled);
        table.bold.SetDisabled(c.disabled);
        table.bold.SetOn(c.on);
        for (ButtonMenuItemA* item : {static_cast<ButtonMenuItemA*>(&table.open),
                                      static_cast<ButtonMenuItemA*>(&table.undo),
                                      static_cast<ButtonMenuItemA*>(&table.bold)})
            c.over ? item->OnMouseEnter() : item->OnMouseLeave();
        EXPECT_EQ(table.open.state, c.two);
        EXPECT_EQ(table.undo.state, c.four);
        EXPECT_EQ(table.bold.state, c.six);
    }
    // What each state draws: the caption's colour and the inversion.
    const COLORREF face = lookSet->sunkenFaceBrush.colour;
    // States 0 and 2 draw the caption in colours.second and the others in colours.first; states 2,
    // 3 and 5 draw inverted.
    struct Look {
        i32 state;
        COLORREF text;
        bool inverted;
    } looks[] = {{0, colours.second, false}, {1, colours.first, false}, {2, colours.second, true},
                 {3, colours.first, true},   {4, colours.first, false}, {5, colours.first, true}};
    ButtonMenuItemA6St_DisEnAttdAtteOnAtton& bold = table.bold;
    // Skipping the first 40 and the last 8 columns leaves only the face and the caption's ink to
    // sample.
    Rectl caption(bold.left + 40, bold.top, bold.right - 8, bold.bottom);
    for (const Look& l : looks) {
        SCOPED_TRACE(l.state);
        // Each state's frame is drawn straight onto the item's place.
        bold.DrawFrameAt(bold.left, bold.top, l.state);
        std::set<COLORREF> expected = {l.inverted ? Inverse(face) : face, l.inverted ? Inverse(l.text) : l.text};
        EXPECT_EQ(Colours(table.gc, caption), expected);
    }
}

// Every family draws each of its frames in its caption colour, inverted or
// not, and a state past its frames draws nothing and is reported.
TEST_F(MenuTest, EachFamilyDrawsItsOwnFramesAndReportsAnyOther) {
    MakeTitles();
    TestTitle& t = *titles[0];
    t.CreateTable();
    TestTable& table = *t.Table();
    const COLORREF face = lookSet->sunkenFaceBrush.colour;
    const COLORREF enabled = colours.first, disabled = colours.second;
    struct Look {
        COLORREF text;
        bool inverted;
    };
    struct Family {
        ButtonMenuItemA* item;
        PixmapFastForMenuItemA* strip;
        std::vector<Look> looks;
        // The requirement code a family reports for a state outside its frames.
        const char* refusal;
    } families[] = {
        {&table.open, &table.open, {{enabled, false}, {enabled, true}}, "PFFMI_2"},
        {&table.undo,
         &table.undo,
         {{disabled, false}, {enabled, false}, {disabled, true}, {enabled, true}},
         "PFFMI_3"},
        {&table.bold,
         &table.bold,
         {{disabled, false}, {enabled, false}, {disabled, true}, {enabled, true}, {enabled, false}, {enabled, true}},
         "PFFMI_5"},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.refusal);
        const Rectl caption(f.item->left + 40, f.item->top, f.item->right - 8, f.item->bottom);
        for (size_t state = 0; state < f.looks.size(); ++state) {
            SCOPED_TRACE(state);
            const Look& l = f.looks[state];
            f.strip->DrawFrameAt(f.item->left, f.item->top, i32(state));
            std::set<COLORREF> expected = {l.inverted ? Inverse(face) : face, l.inverted ? Inverse(l.text) : l.text};
            EXPECT_EQ(Colours(table.gc, caption), expected);
        }
        EXPECT_TRUE(requirements.None());
        const std::set<COLORREF> before = Colours(table.gc, caption);
        // One state below the range and one just past it; each should draw nothing and report
        // once.
        for (i32 state : {-1, i32(f.looks.size())})
            f.strip->DrawFrameAt(f.item->left, f.item->top, state);
        EXPECT_EQ(Colours(table.gc, caption), before);
        EXPECT_EQ(requirements.Count(f.refusal), 2u);
        EXPECT_EQ(requirements.Codes().size(), 2u);
        // Cleared so the next family, and TearDown's check, start with no reports.
        requirements.Clear();
    }
}

TEST_F(MenuTest, ReleaseStagesTheCodeAndClosesTheMenuBeforeTheCommandRuns) {
    MakeTitles();
    TestTitle& t = *titles[0];
    // The code staged is the release item's: pressing on open and releasing on bold stages 13. A
    // disabled item stages nothing and the command run is 0. In every case the table is gone
    // before the posted message arrives, so the log says "posted" without "table alive".
    struct Case {
        const char* what;
        Frame* (*press)(TestTable&);
        Frame* (*release)(TestTable&);
        PopupLog expected;
    } cases[] = {
        {"enabled item", [](TestTable& tb) -> Frame* { return &tb.open; }, [](TestTable& tb) -> Frame* { return &tb.open; },
         {"stage 11", "posted", "run 11 unlocked"}},
        {"disabled item", [](TestTable& tb) -> Frame* { return &tb.undo; },
         [](TestTable& tb) -> Frame* { return &tb.undo; }, {"posted", "run 0 unlocked"}},
        {"press on one, release on another", [](TestTable& tb) -> Frame* { return &tb.open; },
         [](TestTable& tb) -> Frame* { return &tb.bold; }, {"stage 13", "posted", "run 13 unlocked"}},
        {"second half of the double item", [](TestTable& tb) -> Frame* { return &tb.right; },
         [](TestTable& tb) -> Frame* { return &tb.right; }, {"stage 15", "posted", "run 15 unlocked"}},
    };
    // The title's pixels at rest, before any hover.
    auto titlePixels = [&] {
        std::vector<COLORREF> out;
        for (i32 y = t.top; y < t.bottom; ++y)
            for (i32 x = t.left; x < t.right; ++x)
                out.push_back(GetPixel(gc->DC(), x, y) & 0xFFFFFF);
        return out;
    };
    // Painted once before any hover to capture the title at rest.
    t.Paint();
    const std::vector<COLORREF> atRest = titlePixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Opened by the pointer on the title, which then goes down into the
        // table without the main window seeing it leave.
        MoveInMain(t.left + 2, t.top + 5);
        ASSERT_EQ(t.state, 1);
        // The hovered title must look different from rest, or the later comparison with atRest
        // would prove nothing.
        ASSERT_NE(titlePixels(), atRest);
        TestTable& table = *t.Table();
        HWND popup = table.window.Handle();
        Frame* p = c.press(table);
        Frame* r = c.release(table);
        // 45 right of and 3 below each chosen item's top-left corner.
        POINT down{p->left + 45, p->top + 3}, up{r->left + 45, r->top + 3};
        pel::headless::MouseMove(popup, down.x, down.y);
        pel::headless::MouseDown(popup, down.x, down.y);
        pel::headless::MouseMove(popup, up.x, up.y);
        pel::headless::MouseUp(popup, up.x, up.y);
        pel::headless::Pump();
        EXPECT_EQ(t.table, nullptr);
        EXPECT_EQ(tablesAlive, 0);
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(log, c.expected);
        // The title is at rest at once, drawn so.
        EXPECT_EQ(t.state, 0);
        EXPECT_EQ(titlePixels(), atRest);
        // The pointer back in the main window below the title.
        MoveInMain(5, 80);
    }
    // Back on the title after a choice, also when the main window never saw
    // the pointer leave it, a move or a click opens the menu again with the
    // hover look.
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "move");
        MoveInMain(t.left + 2, t.top + 5);
        // Choosing open closes the table and returns the title to state 0, while the main window
        // still sees the pointer over the title.
        ClickInTable(t, t.Table()->open);
        ASSERT_EQ(t.state, 0);
        // A press, or a move one pixel along, on the title opens the menu again.
        if (click)
            PressInMain(t.left + 2, t.top + 5);
        else
            MoveInMain(t.left + 3, t.top + 5);
        EXPECT_NE(t.table, nullptr);
        EXPECT_EQ(t.state, 1);
        MoveInMain(5, 80);
    }
}

}  // namespace
