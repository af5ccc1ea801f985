// The tool bar's rows and sizes, its pictures where they belong, a wider
// window, the point test, the drop places and the 29 tips on the virtual
// clock.
#include <cstring>
#include <functional>

#include "ToolBarFixture.h"
#include "platform/headless/Headless.h"
#include "win/gdi.h"

namespace {

namespace hl = pel::headless;

// Text width in the stock GUI font, measured apart from the tool bar.
i32 GuiTextWidth(const char* s) {
    // Measures on a memory device context of its own rather than the tool bar's, so the expected
    // widths do not depend on the fixture's drawing. The old font is selected back before the
    // context is deleted, as GDI requires.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

// The edges in left, top, right, bottom order, as a vector, so that a failed comparison prints all
// four numbers at once.
std::vector<i32> Edges(const Rectl& r) { return {r.left, r.top, r.right, r.bottom}; }

// A widget named for failure messages, together with an accessor that fetches it from whichever
// panel it is given. This lets the same list be read before and after the window changes.
struct Placed {
    const char* name;
    std::function<Frame&(ButtonsPanel&)> widget;
};

// Every widget of the rows but the fillers and the right group's two.
std::vector<Placed> FixedWidgets() {
    // These widgets' edges should not depend on the window's width. Print and e-mail are left out
    // because they follow the right edge.
    return {
        {"volume", [](ButtonsPanel& p) -> Frame& { return p.volume; }},
        {"recording level", [](ButtonsPanel& p) -> Frame& { return p.recordingLevel; }},
        {"undo", [](ButtonsPanel& p) -> Frame& { return p.undo; }},
        {"redo", [](ButtonsPanel& p) -> Frame& { return p.redo; }},
        {"File", [](ButtonsPanel& p) -> Frame& { return p.titles[MenuTitle::File]; }},
        {"Help", [](ButtonsPanel& p) -> Frame& { return p.titles[MenuTitle::Help]; }},
        {"new", [](ButtonsPanel& p) -> Frame& { return p.newDocument; }},
        {"save", [](ButtonsPanel& p) -> Frame& { return p.save; }},
        {"font family", [](ButtonsPanel& p) -> Frame& { return p.fontFamily; }},
        {"font height", [](ButtonsPanel& p) -> Frame& { return p.fontHeight; }},
        {"bold", [](ButtonsPanel& p) -> Frame& { return p.bold; }},
        {"background colour", [](ButtonsPanel& p) -> Frame& { return p.backgroundColour; }},
        {"justify", [](ButtonsPanel& p) -> Frame& { return p.justify; }},
        {"zoom", [](ButtonsPanel& p) -> Frame& { return p.zoom; }},
        {"record", [](ButtonsPanel& p) -> Frame& { return p.record; }},
        {"go to start", [](ButtonsPanel& p) -> Frame& { return p.goToStart; }},
        {"play", [](ButtonsPanel& p) -> Frame& { return p.play; }},
        {"go to end", [](ButtonsPanel& p) -> Frame& { return p.goToEnd; }},
        {"wave width", [](ButtonsPanel& p) -> Frame& { return p.waveHoriz; }},
        {"wave height", [](ButtonsPanel& p) -> Frame& { return p.waveVert; }},
    };
}

// At the default 800-pixel width the panel is three 31-pixel rows, 93 high. The two sliders, 29
// and 31 wide, take the full height on the left, so every row starts at x 60.
TEST_F(ToolBarTest, RowsOf31AndEveryElementInItsPlace) {
    Open();
    ButtonsPanel& p = *panel;
    // The list fields are as wide as their smallest text widths, which the
    // initial texts stay below.
    ASSERT_LT(GuiTextWidth("Arial"), 114);
    ASSERT_LT(GuiTextWidth("14"), 26);
    ASSERT_LT(GuiTextWidth("100%"), 36);
    // Each of the seven menu titles is its text width plus 12. Row 1 runs undo 60 to 82, redo 82
    // to 104, then the titles from 104, so new starts at 104 plus this sum.
    i32 titles = 0;
    for (const char* t : {"File", "Edit", "Sound", "Document", "Table", "Image", "Help"})
        titles += GuiTextWidth(t) + 12;

    EXPECT_EQ(Edges(p), (std::vector<i32>{0, 0, 800, 93}));
    EXPECT_EQ(Edges(p.row1), (std::vector<i32>{60, 0, 800, 31}));
    EXPECT_EQ(Edges(p.row2), (std::vector<i32>{60, 31, 800, 62}));
    EXPECT_EQ(Edges(p.row3), (std::vector<i32>{60, 62, 800, 93}));
    struct Case {
        const char* name;
        const Frame* widget;
        std::vector<i32> edges;
    } cases[] = {
        {"volume slider", &p.volume, {0, 0, 29, 93}},
        {"recording-level slider", &p.recordingLevel, {29, 0, 60, 93}},
        {"undo", &p.undo, {60, 0, 82, 31}},
        {"redo", &p.redo, {82, 0, 104, 31}},
        {"File", &p.titles[MenuTitle::File], {104, 0, 104 + GuiTextWidth("File") + 12, 31}},
        {"new", &p.newDocument, {104 + titles, 0, 126 + titles, 31}},
        {"save", &p.save, {148 + titles, 0, 170 + titles, 31}},
        {"print", &p.print, {752, 0, 776, 31}},
        {"e-mail", &p.email, {776, 0, 800, 31}},
        // 0 + 2 x 4 + 114; 2 x 4 + 26.
        {"font family", &p.fontFamily, {60, 31, 182, 62}},
        {"font height", &p.fontHeight, {182, 31, 216, 62}},
        {"bold", &p.bold, {216, 31, 238, 62}},
        {"text colour", &p.textColour, {282, 31, 304, 62}},
        {"justify", &p.justify, {392, 31, 414, 62}},
        {"table", &p.table, {414, 31, 436, 62}},
        // icon 2 + 9, 2 x 4 + 36.
        {"zoom", &p.zoom, {436, 31, 491, 62}},
        {"record", &p.record, {60, 62, 90, 93}},
        {"go to start", &p.goToStart, {90, 62, 130, 93}},
        {"stop", &p.stop, {130, 62, 160, 93}},
        {"play", &p.play, {160, 62, 190, 93}},
        {"go to end", &p.goToEnd, {190, 62, 220, 93}},
        // icon 2 + 13, and 2 + 5, each 2 x 4 + 36.
        {"wave width", &p.waveHoriz, {220, 62, 279, 93}},
        {"wave height", &p.waveVert, {279, 62, 330, 93}},
    };
    // Each case names its widget, so a mismatch shows which element moved.
    for (const Case& c : cases)
        EXPECT_EQ(Edges(*c.widget), c.edges) << c.name;

    // Row 3 is as high as the sound-format list, which no row holds.
    EXPECT_EQ(p.soundFormat.bottom - p.soundFormat.top, 31);
    // Walks each row's linked list of items to prove the sound-format list is placed in none of
    // them.
    for (FrameHorizLTalInfFix* row : {&p.row1, &p.row2, &p.row3})
        for (auto* n = row->first; n; n = n->next)
            EXPECT_NE(n->item, static_cast<Frame*>(&p.soundFormat));
    // The panel's width is expected to be its widest fixed content. That is row 1 up to save's
    // right edge or row 2 up to zoom's right edge at 491, whichever is larger; row 3 ends at 330.
    // Print and e-mail do not count.
    EXPECT_EQ(p.GetWidth(), std::max(170 + titles, 491));
    // Opening the tool bar is expected to record no requirement codes.
    EXPECT_EQ(requirements.Codes(), std::vector<std::string>{});
}

TEST_F(ToolBarTest, PicturesStandWhereTheirButtonsPutThem) {
    Open();
    ButtonsPanel& p = *panel;
    struct Case {
        const char* name;
        Button* button;
        i32 x, y;  // where the picture's top-left corner belongs
        i32 w, h;
    } cases[] = {
        {"undo, 4 below the row's top", &p.undo, 60, 4, 22, 22},
        {"bold", &p.bold, 216, 31 + 4, 22, 22},
        {"print, 3 below", &p.print, 752, 3, 24, 25},
        {"e-mail", &p.email, 776, 3, 24, 25},
        {"record, at the top", &p.record, 60, 62, 30, 30},
        {"go to start, 10 from its left edge", &p.goToStart, 100, 62, 30, 30},
        {"go to end", &p.goToEnd, 190, 62, 30, 30},
    };
    // The picture's frame for the button's current state begins at row state times its height in
    // the strip. For example, state 0 of undo is compared with strip rows 0 to 21, state 1 with
    // rows 22 to 43.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.button->strip->Width(), c.w);
        ASSERT_EQ(c.button->strip->FrameHeight(), c.h);
        // Counting mismatches, instead of stopping at the first, makes a failure report how much
        // of the picture is wrong.
        int wrong = 0;
        for (i32 j = 0; j < c.h; ++j)
            for (i32 i = 0; i < c.w; ++i)
                if (Pixel(c.x + i, c.y + j) != GetPixel(c.button->strip->DC(), i, c.button->state * c.h + j))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
    // Left of Go to start's picture lies the tool bar's ground.
    EXPECT_EQ(Pixel(95, 75), 0xD0D6DCu);
    // Writes the picture for inspection; it checks nothing.
    DumpPng("toolbar_at_rest");
}

TEST_F(ToolBarTest, AWiderWindowMovesOnlyPrintAndEmail) {
    Open();
    ButtonsPanel& p = *panel;
    std::vector<std::vector<i32>> before;
    for (const Placed& w : FixedWidgets())
        before.push_back(Edges(w.widget(p)));
    // Taken before the shift, to show later that the width does not follow the window.
    const i32 width = p.GetWidth();
    // The full 200 pixels must be accepted before shifting; otherwise the expected 1000 edges
    // below would not hold.
    ASSERT_EQ(root->ClampRightShift(200), 200);
    // Moves the root's right edge from 800 to 1000, which the rows and the panel follow.
    root->ShiftRightEdge(200);
    size_t k = 0;
    for (const Placed& w : FixedWidgets())
        EXPECT_EQ(Edges(w.widget(p)), before[k++]) << w.name;
    // Print and e-mail keep their 24-pixel widths and move by the whole 200, from 752 to 952 and
    // from 776 to 976.
    EXPECT_EQ(Edges(p.print), (std::vector<i32>{952, 0, 976, 31}));
    EXPECT_EQ(Edges(p.email), (std::vector<i32>{976, 0, 1000, 31}));
    for (FrameHorizLTalInfFix* row : {&p.row1, &p.row2, &p.row3})
        EXPECT_EQ(row->right, 1000);
    EXPECT_EQ(p.right, 1000);
    // The width stays the fixed content's, unaffected by the wider window.
    EXPECT_EQ(p.GetWidth(), width);
}

// The panel is half-open: x 0 to 799 and y 0 to 92 are inside, and 800 or 93 are outside. Play's
// frame, 160 to 190, covers x 160 to 189. Go to end covers 190 to 219, and 220 already belongs to
// wave width, which is no drop place.
TEST_F(ToolBarTest, PointsAndDropPlaces) {
    Open();
    ButtonsPanel& p = *panel;
    struct Case {
        i32 x, y;
        bool inside;
        ToolBarDropPlace place;
    } cases[] = {
        {0, 0, true, ToolBarDropPlace::Elsewhere},
        {799, 92, true, ToolBarDropPlace::Elsewhere},
        {800, 40, false, ToolBarDropPlace::Outside},  // the right edge line
        {40, 93, false, ToolBarDropPlace::Outside},   // the bottom edge line
        {-1, 10, false, ToolBarDropPlace::Outside},
        {160, 62, true, ToolBarDropPlace::Play},
        {189, 92, true, ToolBarDropPlace::Play},
        {190, 70, true, ToolBarDropPlace::GoToEnd},
        {219, 80, true, ToolBarDropPlace::GoToEnd},
        {220, 80, true, ToolBarDropPlace::Elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(p.ContainsPoint(c.x, c.y), c.inside);
        // A drop is allowed exactly where the point lies inside.
        EXPECT_EQ(p.CanDrop(c.x, c.y), c.inside);
        EXPECT_EQ(p.DropPlaceAt(c.x, c.y), c.place);
    }
    // A drop with no object is refused even at a point inside.
    EXPECT_FALSE(p.Drop(10, 10, nullptr));
}

// Pointing at a title raises its state; CloseMenus must then return every title to 0, not only the
// one pointed at.
TEST_F(ToolBarTest, CloseMenusLeavesEveryTitleAtRest) {
    Open();
    ButtonsPanel& p = *panel;
    for (MenuTitle t : {MenuTitle::File, MenuTitle::Help}) {
        PointAt(p.titles[t]);
        ASSERT_NE(p.titles[t].state, 0);
        p.CloseMenus();
        for (auto& title : p.titles.titles)
            EXPECT_EQ(title->state, 0);
    }
}

TEST_F(ToolBarTest, EveryTipComesASecondAfterThePointerRestsBelowItsWidget) {
    Open();
    ButtonsPanel& p = *panel;
    struct Case {
        const char* text;
        i32 dx, dy;
        std::function<Frame&()> widget;
    } cases[] = {
        {"Volume Control", -10, 3, [&]() -> Frame& { return p.volume; }},
        {"Recording Level Control", 0, 3, [&]() -> Frame& { return p.recordingLevel; }},
        {"New Empty: Ctrl+N", 0, 9, [&]() -> Frame& { return p.newDocument; }},
        {"Open: Ctrl+O", 0, 9, [&]() -> Frame& { return p.open; }},
        {"Save: Ctrl+S", 0, 9, [&]() -> Frame& { return p.save; }},
        {"Undo: Ctrl+Z", 0, 9, [&]() -> Frame& { return p.undo; }},
        {"Redo: Ctrl+Y", 0, 9, [&]() -> Frame& { return p.redo; }},
        {"Print: Ctrl-P", -30, 9, [&]() -> Frame& { return p.print; }},
        {"E-mail: Ctrl+E", -52, 9, [&]() -> Frame& { return p.email; }},
        {"Font", 45, 6, [&]() -> Frame& { return p.fontFamily; }},
        {"Font Height", 0, 9, [&]() -> Frame& { return p.fontHeight; }},
        {"Bold", 0, 9, [&]() -> Frame& { return p.bold; }},
        {"Italic", 0, 9, [&]() -> Frame& { return p.italic; }},
        {"Underline", 0, 9, [&]() -> Frame& { return p.underline; }},
        {"Text Color", 0, 9, [&]() -> Frame& { return p.textColour; }},
        {"Text Background Color", 0, 9, [&]() -> Frame& { return p.backgroundColour; }},
        {"Align Left", 0, 9, [&]() -> Frame& { return p.alignLeft; }},
        {"Align Center", 0, 9, [&]() -> Frame& { return p.alignCentre; }},
        {"Align Right", 0, 9, [&]() -> Frame& { return p.alignRight; }},
        {"Align Justify", 0, 9, [&]() -> Frame& { return p.justify; }},
        {"Table: Ctrl+T", 0, 9, [&]() -> Frame& { return p.table; }},
        {"Zoom Text", 0, 9, [&]() -> Frame& { return p.zoom; }},
        {"Sound Wave Horizontal Scale", -30, 9, [&]() -> Frame& { return p.waveHoriz; }},
        {"Sound Wave Vertical Scale", -40, 9, [&]() -> Frame& { return p.waveVert; }},
        {"Record: F8, Ctrl+Shift+Space", 0, 9, [&]() -> Frame& { return p.record; }},
        {"Go to Start: F9, Ctrl+Home", 0, 9, [&]() -> Frame& { return p.goToStart; }},
        {"Stop: F10, Ctrl+Space", 0, 9, [&]() -> Frame& { return p.stop; }},
        {"Play: F11, Ctrl+Space, Mouse Double Click", 0, 9, [&]() -> Frame& { return p.play; }},
        {"Go to End: F12, Ctrl+End", 0, 9, [&]() -> Frame& { return p.goToEnd; }},
    };
    // Keeps the table at exactly 29 tips, so a widget added to or dropped from the table fails the
    // build.
    static_assert(sizeof cases / sizeof cases[0] == 29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Frame& f = c.widget();
        auto* tipped = dynamic_cast<FrameWithTip*>(&f);
        ASSERT_NE(tipped, nullptr);
        ASSERT_NE(tipped->tipRecord, nullptr);
        // The pointer rests on the widget's middle. The virtual clock then shows the threshold is
        // exactly 1000 ms: nothing at 999, the tip at 1000.
        PointAt(f);
        Elapse(999);
        EXPECT_FALSE(tipped->tipRecord->Shown());
        Elapse(1);
        ASSERT_TRUE(tipped->tipRecord->Shown());
        EXPECT_STREQ(tipped->tipRecord->text.Text(), c.text);
        // The tip's window is expected at the widget's bottom-left corner plus the case's offset,
        // in screen coordinates. Undo, for instance, gives client point (60, 40) before
        // conversion.
        RECT r{};
        GetWindowRect(tipped->tipRecord->window->Handle(), &r);
        POINT at{f.left + c.dx, f.bottom + c.dy};
        ClientToScreen(hwnd, &at);
        EXPECT_EQ(r.left, at.x);
        EXPECT_EQ(r.top, at.y);
        // Only the font family's tip is written to a picture.
        if (std::strcmp(c.text, "Font") == 0)
            DumpPng("toolbar_tip_owner");
        // Moving the pointer to a dead place must hide the tip before the next widget is tried.
        PointAway();
        EXPECT_FALSE(tipped->tipRecord->Shown());
    }
    // The sound-format list and the menu titles carry none.
    EXPECT_EQ(p.soundFormat.tipRecord, nullptr);
}

}  // namespace

namespace {

// The strips are checked by index, so the set's order is part of what is tested.
TEST_F(ToolBarTest, TheBitmapSetHoldsTwentySixStripsInItsOrder) {
    Open();
    struct Strip {
        i32 width, frameHeight, frames;
    } expected[ButtonsPanelPixmapSet::kCount] = {
        {26, 9, 1},  {26, 9, 1},  {18, 7, 3},  {18, 7, 3},  {24, 25, 3}, {24, 25, 3}, {22, 22, 3},
        {22, 22, 3}, {22, 22, 3}, {22, 22, 3}, {22, 22, 4}, {22, 22, 4}, {22, 22, 4}, {22, 22, 5},
        {22, 22, 5}, {22, 22, 5}, {22, 22, 5}, {22, 22, 5}, {22, 22, 5}, {22, 22, 5}, {22, 22, 3},
        {30, 30, 7}, {30, 30, 3}, {30, 30, 3}, {30, 30, 7}, {30, 30, 3},
    };
    // Each index gives width, frame height and frame count. For example, index 21 is 30 by 30 with
    // 7 frames and index 0 is 26 by 9 with one.
    for (int i = 0; i < ButtonsPanelPixmapSet::kCount; ++i) {
        SCOPED_TRACE(i);
        PixmapFast* s = panel->pixmaps.Strip(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Width(), expected[i].width);
        EXPECT_EQ(s->FrameHeight(), expected[i].frameHeight);
        EXPECT_EQ(s->FrameCount(), expected[i].frames);
    }
    // Each button draws the strip of its own picture.
    EXPECT_EQ(panel->undo.strip, &panel->pixmaps.undo);
    EXPECT_EQ(panel->play.strip, &panel->pixmaps.play);
    EXPECT_EQ(panel->goToStart.strip, &panel->pixmaps.goToStart);
}

}  // namespace
