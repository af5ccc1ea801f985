// Drop-down choice lists over fakes of the controller and the keyboard
// distributor: the popup's size, adding entries, choosing by press and
// release with the command run after the lock, the ways of closing without
// a command, the wheel, partial repaints, and the digits lis
#include <gtest/gtest.h>

#include <memory>

#include "graphics/LookSet.h"
#include "platform/headless/Headless.h"
#include "widgets/ChoiceListEd.h"
#include "widgets/ScrollBars.h"
#include "widgets/tests/PopupFixture.h"

namespace {

class ZoomList : public ChoiceListDrD {
public:
    // Frame is a virtual base of this class, so the most derived class must build it itself. The
    // geometry arguments 20, 40 and 30 are the same for every list in these tests.
    ZoomList(const char* text, u32 value, Window* main, GrCont* gc, BackgroundWithIntRectBPer1l* bg,
             IDeviceCIn2Stages* device)
        : Frame(Rectl(), bg), ChoiceListDrD(20, 40, 30, text, value, nullptr, main, gc, bg, device) {}
    // The fake device logs this code as "stage 101" and "run 101 unlocked", which is how the
    // press-and-release test checks which command ran.
    u32 CommandCode() override { return 101; }
};

// This is the digits variant of the list, bound to the keyboard distributor. The tests below show
// that it keeps at most two typed digits, and that a chosen line with value 2 runs as "4"/4 while
// a chosen 6 stays 6.
class FontHeightList : public ChoiceListDrDEdDigits {
public:
    FontHeightList(const char* text, u32 value, Window* main, GrCont* gc, BackgroundWithIntRectBPer1l* bg,
                   IDeviceCIn2Stages* device, IKBDistributor* keyboard)
        : Frame(Rectl(), bg),
          ChoiceListDrDEdDigits(20, 40, 30, text, value, nullptr, main, gc, bg, device, keyboard, 2, "4", 4) {}
    // Enter in the digits test must log no "stage" entry, so this code shows up in the log only
    // when a line is released.
    u32 CommandCode() override { return 103; }
};

class ChoiceListTest : public PopupWindowTest {
protected:
    // The keyboard fake writes into the same log as the popup fakes. That is why "ReleaseFocus"
    // and "controller key 65" can be checked in order with the indicator entries.
    void SetUp() override {
        PopupWindowTest::SetUp();
        keyboard = std::make_unique<FakeDistributor>(&log);
        ListPopupWindowClass();
        arrow = std::make_unique<PixmapFast>(*gc, 552, 2);
        background = std::make_unique<BackgroundWithIntRectBPer1l>(gc.get(), true, lookSet->faceBrush, arrow.get(),
                                                                   &lookSet->whiteBrush, Rectl(18, 2, 2, 2),
                                                                   &lookSet->blackPen, &lookSet->shadowPen);
        // TextSize measures with this font. The size test then compares those measures with the
        // model's lineHeight and widest.
        font = std::make_unique<FontNormal>();
    }
    // The requirement codes must be empty before anything is torn down. The widgets are reset
    // first, because they were built with raw pointers to the background, device and keyboard that
    // are released after them.
    void TearDown() override {
        EXPECT_EQ(requirements.Codes(), std::vector<std::string>{});
        list.reset();
        digits.reset();
        // Pumping after the widgets go drains the messages left by their destroyed windows while
        // the fixture's window still exists.
        pel::headless::Pump();
        font.reset();
        background.reset();
        arrow.reset();
        keyboard.reset();
        PopupWindowTest::TearDown();
    }

    // Values are handed out from 1 in the order of the texts, counting texts the model drops. So
    // {"a", "a", "b", "a"} offers values 1, 2, 3 and 4, and value 2 is never stored. The starting
    // text "100%" with value 32 is not an entry.
    void MakeList(std::initializer_list<const char*> texts) {
        list = std::make_unique<ZoomList>("100%", 32, window.get(), gc.get(), background.get(), device.get());
        list->MoveX(10);
        list->MoveY(5);
        u32 v = 1;
        for (const char* t : texts)
            list->model.AddItem(t, v++);
    }
    // Here values start at 0 and match the number in "entry i". Twenty-five entries give values 0
    // to 24.
    void MakeNumbered(int n) {
        list = std::make_unique<ZoomList>("100%", 32, window.get(), gc.get(), background.get(), device.get());
        list->MoveX(10);
        list->MoveY(5);
        for (int i = 0; i < n; ++i)
            list->model.AddItem(("entry " + std::to_string(i)).c_str(), static_cast<u32>(i));
    }
    SIZE TextSize(const char* s) {
        HDC dc = gc->DC();
        // The old object is selected back afterwards, so the shared DC is left as it was found.
        HGDIOBJ old = SelectObject(dc, font->GetHandle());
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, s, static_cast<int>(strlen(s)), &size);
        SelectObject(dc, old);
        return size;
    }
    HWND Popup(ChoiceListDrD& l) { return l.popup ? l.popup->Handle() : nullptr; }
    // A point in the middle of line i of the open popup, in its client area.
    POINT LinePoint(ChoiceListDrD& l, i32 i) {
        i32 h = l.model.lineHeight;
        return POINT{10, (i - l.popup->view->firstLine) * h + h / 2};
    }
    RECT Client(HWND h) {
        // The client origin is 0,0, so right and bottom are the width and height.
        RECT r{};
        GetClientRect(h, &r);
        return r;
    }

    std::unique_ptr<FakeDistributor> keyboard;
    std::unique_ptr<PixmapFast> arrow;
    std::unique_ptr<BackgroundWithIntRectBPer1l> background;
    std::unique_ptr<FontNormal> font;
    std::unique_ptr<ZoomList> list;
    std::unique_ptr<FontHeightList> digits;
};

TEST_F(ChoiceListTest, PopupShowsAtMostTwentyLinesBelowTheField) {
    struct Case {
        int entries;
        i32 lines;
        bool bar;
    } cases[] = {{3, 3, false}, {20, 20, false}, {25, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        MakeNumbered(c.entries);
        // The expected width and line height are computed here from the font alone, independently
        // of the model: the width is 4 plus the text width, and the height is the tallest text.
        i32 widest = 0, h = 0;
        for (int i = 0; i < c.entries; ++i) {
            SIZE s = TextSize(("entry " + std::to_string(i)).c_str());
            widest = std::max<i32>(widest, 4 + s.cx);
            h = std::max<i32>(h, s.cy);
        }
        // Opening also makes the popup take the mouse capture, which is checked next and checked
        // again to be gone after closing.
        list->ToggleList();
        HWND popup = Popup(*list);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(IsWindowVisible(popup));
        EXPECT_EQ(GetCapture(), popup);
        EXPECT_EQ(list->model.lineHeight, h);
        EXPECT_EQ(list->model.widest, widest);
        RECT client = Client(popup);
        // The client area adds 4 pixels to the widest line, plus the bar's arrow width when it has
        // a bar. Its height is lines * h + 3, e.g. 20 * 16 + 3 = 323.
        EXPECT_EQ(client.right, widest + 4 + (c.bar ? list->popup->arrowWidth : 0));
        EXPECT_EQ(client.bottom, c.lines * h + 3);
        EXPECT_EQ(list->popup->view->VisibleLineCount(), c.lines);
        EXPECT_EQ(list->popup->view->verticalBar != nullptr, c.bar);
        RECT r;
        GetWindowRect(popup, &r);
        // The popup's top-left corner sits under the field, moved right by the background's left
        // offset. It is converted from the main window's client coordinates to the screen.
        POINT corner{list->left + background->offsets.left, list->bottom};
        ClientToScreen(hwnd, &corner);
        EXPECT_EQ(r.left, corner.x);
        EXPECT_EQ(r.top, corner.y);
        list->CloseList();
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_NE(GetCapture(), popup);
    }
}

TEST_F(ChoiceListTest, AddingRepeatsOnlyAfterAnotherEntry) {
    // A repeat is dropped only when it follows the same text directly. The second "a" is lost
    // (value 2), while the last "a" after "b" is kept with value 4.
    MakeList({"a", "a", "b", "a"});
    EXPECT_EQ(list->model.count, 3);
    EXPECT_STREQ(list->model.Entry(0)->Text(), "a");
    EXPECT_STREQ(list->model.Entry(1)->Text(), "b");
    EXPECT_STREQ(list->model.Entry(2)->Text(), "a");
    EXPECT_EQ(list->model.FindValue(4), list->model.Entry(2));
    EXPECT_EQ(list->model.FindValue(2), nullptr);
    // An unknown value leaves the field as it was ("100%"), while a known one shows its entry's
    // text and takes its value.
    list->SelectValue(2);
    EXPECT_STREQ(list->Text(), "100%");
    list->SelectValue(3);
    EXPECT_STREQ(list->Text(), "b");
    EXPECT_EQ(list->value, 3u);
}

TEST_F(ChoiceListTest, TextIsCutToTheField) {
    MakeList({});
    const char* longText = "a text far too long for the field";
    // This is the room the text gets: the field width minus the strip and 8 pixels. The loop keeps
    // the last prefix whose width still fits.
    const i32 room = list->right - list->left - list->StripWidth() - 8;
    std::string fitting;
    for (size_t n = 1; n <= strlen(longText); ++n) {
        std::string prefix(longText, n);
        if (TextSize(prefix.c_str()).cx <= room)
            fitting = prefix;
    }
    ASSERT_FALSE(fitting.empty());
    ASSERT_LT(fitting.size(), strlen(longText));
    list->SetText(StringA(longText), 7);
    EXPECT_EQ(std::string(list->Text()), fitting);
    EXPECT_EQ(list->value, 7u);
    // Not even the first character fits: empty, value 0.
    list->right = list->left + list->StripWidth() + 8 + 1;
    list->SetText(StringA("W"), 9);
    EXPECT_STREQ(list->Text(), "");
    EXPECT_EQ(list->value, 0u);
}

TEST_F(ChoiceListTest, PressShowsTheLineAndReleaseRunsItsCommandAfterTheLock) {
    MakeList({"50%", "100%", "200%"});
    list->ToggleList();
    HWND popup = Popup(*list);
    POINT p = LinePoint(*list, 2);
    pel::headless::MouseMove(popup, p.x, p.y);
    pel::headless::MouseDown(popup, p.x, p.y);
    pel::headless::Pump();
    EXPECT_STREQ(list->Text(), "200%");
    EXPECT_EQ(list->value, 3u);
    EXPECT_EQ(list->model.highlighted, 2);
    EXPECT_TRUE(log.empty());
    // The hook records the state at the moment the command runs. The expected "popup gone" shows
    // that the popup is destroyed and the lock is released before the command runs.
    device->onRun = [&](u32) {
        log.push_back(std::string("popup ") + (list->popup ? "open" : "gone") + ", field " + list->Text());
    };
    pel::headless::MouseUp(popup, p.x, p.y);
    pel::headless::Pump();
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(list->popup, nullptr);
    EXPECT_EQ(log, (PopupLog{"stage 101", "run 101 unlocked", "popup gone, field 200%"}));
}

TEST_F(ChoiceListTest, PressMoveReleaseRunsNothing) {
    MakeList({"50%", "100%", "200%"});
    list->ToggleList();
    HWND popup = Popup(*list);
    POINT a = LinePoint(*list, 0), b = LinePoint(*list, 1);
    pel::headless::MouseDown(popup, a.x, a.y);
    pel::headless::MouseMove(popup, b.x, b.y);
    pel::headless::MouseUp(popup, b.x, b.y);
    pel::headless::Pump();
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_STREQ(list->Text(), "50%");
    EXPECT_TRUE(log.empty());
}

TEST_F(ChoiceListTest, ClosingWithoutAChoiceRunsNothing) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
    } cases[] = {
        {"press outside", [this](HWND) { pel::headless::MouseDown(hwnd, 150, 80); }},
        {"second press on the field",
         [this](HWND) { pel::headless::MouseDown(hwnd, list->left + 5, list->top + 5); }},
        {"Esc released", [](HWND) { pel::headless::KeyUp(VK_ESCAPE); }},
        {"losing the activation", [](HWND) { pel::headless::ActivateOtherProgram(); }},
        {"close request", [](HWND popup) { pel::headless::CloseRequest(popup); }},
        {"release below the lines", [this](HWND popup) {
             // The client height is lines * h + 3, so y = bottom - 1 falls in the margin under the
             // last line, where a release picks nothing.
             RECT c = Client(popup);
             pel::headless::MouseDown(popup, 5, c.bottom - 1);
             pel::headless::MouseUp(popup, 5, c.bottom - 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeList({"50%", "100%", "200%"});
        globals->activity.on = true;
        log.clear();
        list->ToggleList();
        pel::headless::Pump();
        HWND popup = Popup(*list);
        ASSERT_TRUE(IsWindowVisible(popup));
        // The popup becomes the active window. The "losing the activation" case relies on this.
        EXPECT_EQ(GetActiveWindow(), popup);
        c.act(popup);
        pel::headless::Pump();
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(list->popup, nullptr);
        EXPECT_STREQ(list->Text(), "100%");
        // Opening switches the caret, record and play indicators off in that order, and closing
        // switches them back on in the same order. The field keeps "100%".
        EXPECT_EQ(log, (PopupLog{"caret off", "record off", "play off", "caret on", "record on", "play on"}));
        // The main program is made active again so that each case starts alike. The activation
        // case leaves another program active.
        pel::headless::ActivateThisProgram(hwnd);
        pel::headless::Pump();
    }
}

TEST_F(ChoiceListTest, EscPressedAloneKeepsTheListOpen) {
    MakeList({"50%", "100%"});
    list->ToggleList();
    // Only the release of Esc closes the list. The press of Esc, the release of another key and a
    // late WM_NCACTIVATE with TRUE all leave it open.
    pel::headless::KeyDown(VK_ESCAPE);
    pel::headless::Pump();
    EXPECT_NE(list->popup, nullptr);
    pel::headless::KeyUp('A');
    pel::headless::Pump();
    EXPECT_NE(list->popup, nullptr);
    // Gaining the activation (late activation news on X11) keeps it open.
    SendMessageA(Popup(*list), WM_NCACTIVATE, TRUE, 0);
    EXPECT_NE(list->popup, nullptr);
    pel::headless::KeyUp(VK_ESCAPE);
    pel::headless::Pump();
    EXPECT_EQ(list->popup, nullptr);
}

TEST_F(ChoiceListTest, WheelScrollsByNotchesAndPages) {
    UINT perNotch = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    struct Case {
        const char* what;
        std::vector<std::pair<i16, WPARAM>> wheel;
        i32 first;
    } cases[] = {
        {"one notch down", {{-120, 0}}, static_cast<i32>(perNotch)},
        {"two half notches", {{-60, 0}, {-60, 0}}, static_cast<i32>(perNotch)},
        {"one half notch", {{-60, 0}}, 0},
        {"a notch with Ctrl: a page of 19, limited to 25 - 20", {{-120, MK_CONTROL}}, 5},
        {"down and up again", {{-120, 0}, {120, 0}}, 0},
        {"past the end", {{-1200, 0}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeNumbered(25);
        list->ToggleList();
        pel::headless::Pump();  // painting resets the amount left over
        HWND popup = Popup(*list);
        for (auto [delta, keys] : c.wheel)
            SendMessageA(popup, WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<u16>(delta)) << 16) | keys, 0);
        EXPECT_EQ(list->popup->view->FirstVisibleLine(), c.first);
        list->CloseList();
    }
}

TEST_F(ChoiceListTest, KnobScrollsAndTheListStillClosesOnAPressOutside) {
    MakeNumbered(25);
    list->ToggleList();
    pel::headless::Pump();
    HWND popup = Popup(*list);
    ScrollBarVert& bar = *list->popup->view->verticalBar;
    // A press and release on the bar's end knob scrolls one line without choosing: the text stays
    // "100%". A press outside the popup still closes it afterwards without running anything.
    POINT knob{bar.endKnob.left + 2, bar.endKnob.top + 2};
    pel::headless::MouseDown(popup, knob.x, knob.y);
    pel::headless::MouseUp(popup, knob.x, knob.y);
    pel::headless::Pump();
    EXPECT_EQ(list->popup->view->FirstVisibleLine(), 1);
    EXPECT_STREQ(list->Text(), "100%");
    pel::headless::MouseDown(hwnd, 150, 80);
    pel::headless::Pump();
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(log.empty());
}

TEST_F(ChoiceListTest, PartialRepaintEqualsAFullOne) {
    MakeNumbered(25);
    list->ToggleList();
    pel::headless::Pump();
    ScrollView0& view = *list->popup->view;
    // The list is scrolled first, so that painting a single line has to account for firstLine.
    view.ScrollSteps(2);
    HDC dc = list->popup->gc.DC();
    RECT client = Client(Popup(*list));
    auto pixels = [&] {
        std::vector<COLORREF> all;
        for (LONG y = 0; y < client.bottom; ++y)
            for (LONG x = 0; x < client.right; ++x)
                all.push_back(GetPixel(dc, x, y));
        return all;
    };
    for (i32 line : {3, 7, 21}) {
        SCOPED_TRACE(line);
        // Each partial repaint must leave exactly the pixels that a full Paint gives. This is
        // checked for the highlight moving to a new line and for removing it.
        list->model.Highlight(line);  // repaints the old and the new line alone
        auto partial = pixels();
        view.Paint();
        EXPECT_EQ(partial, pixels());
    }
    list->model.Unhighlight();
    auto partial = pixels();
    view.Paint();
    EXPECT_EQ(partial, pixels());
    // The PNG is written only when this environment variable names a directory, for looking at the
    // result by eye.
    if (const char* dir = getenv("PELMARET_DUMP_DIR")) {
        list->model.Highlight(5);
        EXPECT_TRUE(pel::headless::WriteWindowPng(Popup(*list), (std::string(dir) + "/list.png").c_str()));
    }
}

// ---- The digits list

class DigitsTest : public ChoiceListTest {
protected:
    // The entries are 2, 6, 8, 10, 12 and 14, each with its own number as value.
    void MakeDigits(const char* text, u32 value) {
        digits = std::make_unique<FontHeightList>(text, value, window.get(), gc.get(), background.get(), device.get(),
                                                  keyboard.get());
        digits->MoveX(10);
        digits->MoveY(5);
        for (int v : {2, 6, 8, 10, 12, 14})
            digits->model.AddItem(std::to_string(v).c_str(), static_cast<u32>(v));
    }
    void Open() {
        // The press goes straight to HandleMouse on the field rather than through window messages,
        // and it must leave an open popup.
        digits->HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, digits->left + 5, digits->top + 5));
        pel::headless::Pump();
        ASSERT_NE(digits->popup, nullptr);
    }
};

TEST_F(DigitsTest, TypedDigitsBuildTheNumber) {
    MakeDigits("", 0);
    Open();
    struct Step {
        std::function<void()> key;
        const char* text;
        u32 value;
    } steps[] = {
        {[] { pel::headless::Type("1"); }, "1", 1},
        {[] { pel::headless::Type("2"); }, "12", 12},
        {[] { pel::headless::Type("3"); }, "12", 12},
        {[] { pel::headless::Type("x"); }, "12", 12},
        {[] { pel::headless::KeyPress(VK_BACK, 8); }, "1", 1},
        {[] { pel::headless::KeyPress(VK_BACK, 8); }, "", 0},
        {[] { pel::headless::KeyPress(VK_BACK, 8); }, "", 0},
        {[] { pel::headless::Type("7"); }, "7", 7},
    };
    for (const Step& s : steps) {
        s.key();
        pel::headless::Pump();
        EXPECT_STREQ(digits->Text(), s.text);
        EXPECT_EQ(digits->value, s.value);
    }
    // The caret stands at the end of the text on the main window.
    POINT caret{};
    // The caret is on the main window: at the field's CaretPoint x and the field's top plus
    // textTop.
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, digits->CaretPoint().x);
    EXPECT_EQ(caret.y, digits->top + digits->textTop);
    EXPECT_NE(digits->popup, nullptr);
    if (const char* dir = getenv("PELMARET_DUMP_DIR")) {
        EXPECT_TRUE(pel::headless::WriteWindowPng(hwnd, (std::string(dir) + "/field.png").c_str()));
    }
    pel::headless::KeyPress(VK_RETURN, 13);
    pel::headless::Pump();
    EXPECT_EQ(digits->popup, nullptr);
    EXPECT_STREQ(digits->Text(), "7");
    for (const auto& e : log)
        EXPECT_EQ(e.rfind("stage", 0), std::string::npos) << e;
    EXPECT_EQ(keyboard->holder.Current(), &keyboard->controller);
}

TEST_F(DigitsTest, DestroyedWhileOpenGivesTheKeyboardBack) {
    MakeDigits("14", 14);
    Open();
    HWND popup = Popup(*digits);
    // Destroying the field while it is open must take the popup window with it and give the
    // keyboard back to the controller. HideCaret returns FALSE because the main window has no
    // caret left.
    digits.reset();
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(keyboard->holder.Current(), &keyboard->controller);
    EXPECT_FALSE(HideCaret(hwnd));
}

TEST_F(DigitsTest, ChosenValueBelowTheMinimumRunsAsTheDefault) {
    struct Case {
        i32 line;
        const char* text;
        u32 value;
    } cases[] = {{0, "4", 4}, {1, "6", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MakeDigits("14", 14);
        Open();
        std::string seen;
        device->onRun = [&](u32) { seen = std::string(digits->Text()) + "/" + std::to_string(digits->value); };
        HWND popup = Popup(*digits);
        POINT p = LinePoint(*digits, c.line);
        pel::headless::MouseDown(popup, p.x, p.y);
        pel::headless::MouseUp(popup, p.x, p.y);
        pel::headless::Pump();
        EXPECT_EQ(seen, std::string(c.text) + "/" + std::to_string(c.value));
        EXPECT_EQ(keyboard->holder.Current(), &keyboard->controller);
    }
}

TEST_F(DigitsTest, EveryWayOfClosingHandsTheKeyboardBack) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
    } cases[] = {
        {"a line released",
         [this](HWND popup) {
             POINT p = LinePoint(*digits, 2);
             pel::headless::MouseDown(popup, p.x, p.y);
             pel::headless::MouseUp(popup, p.x, p.y);
         }},
        {"Esc", [](HWND) { pel::headless::KeyPress(VK_ESCAPE); }},
        {"Enter", [](HWND) { pel::headless::KeyPress(VK_RETURN, 13); }},
        {"a press outside", [this](HWND) { pel::headless::MouseDown(hwnd, 150, 80); }},
        {"losing the activation", [](HWND) { pel::headless::ActivateOtherProgram(); }},
        {"a press on the field", [this](HWND) {
             digits->HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, digits->left + 5, digits->top + 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDigits("14", 14);
        log.clear();
        Open();
        // The cast makes both sides point to the same IKBMessTarget base, so the pointers compare
        // equal.
        EXPECT_EQ(keyboard->holder.Current(), static_cast<IKBMessTarget*>(digits.get()));
        c.act(Popup(*digits));
        pel::headless::Pump();
        EXPECT_EQ(digits->popup, nullptr);
        EXPECT_EQ(keyboard->holder.Current(), &keyboard->controller);
        // Every way of closing releases the focus exactly once.
        EXPECT_EQ(std::count(log.begin(), log.end(), "ReleaseFocus"), 1);
        // The field's caret went with the focus.
        EXPECT_FALSE(HideCaret(hwnd));
        // The next key goes to the document again.
        keyboard->holder.HandleKey(WinMsg{'A', WM_CHAR, 0});
        EXPECT_EQ(log.back(), "controller key 65");
        pel::headless::ActivateThisProgram(hwnd);
        pel::headless::Pump();
    }
}

}  // namespace
