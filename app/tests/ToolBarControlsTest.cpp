// The tool bar's buttons bound to the controller, its choice lists and its
// colour buttons, driven by the mouse and the keyboard.
#include <cstring>
#include <functional>

#include "ToolBarFixture.h"
#include "app/toolbar/ToolBarLists.h"
#include "document/StyleTables.h"
#include "platform/headless/ColorDialogScript.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;
using Ran = std::vector<std::string>;

TEST_F(ToolBarTest, EachButtonKicksItsControllerAndShowsItsDevices) {
    Open();
    ButtonsPanel& p = *panel;
    ToolBarController& c = *bar;
    // The states a button shows for its device: disabled, enabled (pointer
    // outside); off and on (pointer outside).
    struct Case {
        const char* name;
        ButtonControl* button;
        const char* ran;
        Dev_DisEn_andIndsList* enable;  // null: not bound to one
        Dev_OffOn_andIndsList* on;      // null: not bound to one
        i32 disabledFrame, enabledFrame, offFrame, onFrame;
    } cases[] = {
        {"undo", &p.undo, "Undo", c.UndoDevice(), nullptr, 0, 1, 0, 0},
        {"redo", &p.redo, "Redo", c.RedoDevice(), nullptr, 0, 1, 0, 0},
        {"new", &p.newDocument, "FileNew", nullptr, nullptr, 0, 0, 0, 0},
        {"open", &p.open, "FileOpen", nullptr, nullptr, 0, 0, 0, 0},
        {"save", &p.save, "FileSave", c.SaveDevice(), nullptr, 0, 1, 0, 0},
        {"print", &p.print, "FilePrint", nullptr, nullptr, 0, 0, 0, 0},
        {"e-mail", &p.email, "FileSendEmail", nullptr, nullptr, 0, 0, 0, 0},
        {"table", &p.table, "TableInsert", nullptr, nullptr, 0, 0, 0, 0},
        {"record", &p.record, "RecordOrStop", c.RecordDevice(), c.RecordingDevice(), 0, 1, 1, 4},
        {"go to start", &p.goToStart, "GoToStart", nullptr, nullptr, 0, 0, 0, 0},
        {"stop", &p.stop, "Stop", nullptr, nullptr, 0, 0, 0, 0},
        {"play", &p.play, "PlayOrStop", c.PlayDevice(), c.PlayingDevice(), 0, 1, 1, 4},
        {"go to end", &p.goToEnd, "GoToEnd", nullptr, nullptr, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.enable) {
            k.enable->Disable();
            EXPECT_EQ(k.button->state, k.disabledFrame);
            ClickOn(*k.button);
            EXPECT_TRUE(c.ran.empty());  // a disabled command ignores the click
            PointAway();
            k.enable->Enable();
            EXPECT_EQ(k.button->state, k.enabledFrame);
        }
        if (k.on) {
            k.on->SetOn();
            EXPECT_EQ(k.button->state, k.onFrame);
            k.on->SetOff();
            EXPECT_EQ(k.button->state, k.offFrame);
        }
        ClickOn(*k.button);
        EXPECT_EQ(c.ran, Ran{k.ran});
        c.ran.clear();
        PointAway();
    }

    // The toggles: a click switches the controller, which lights every
    // button bound to it and runs its operation.
    struct Toggle {
        const char* name;
        ButtonToggle5st_EnAttPrWrAtw_Lal* button;
        Dev_OffOn_andIndsList* device;
        Ran first, second;
    } toggles[] = {
        {"bold", &p.bold, static_cast<ContrBold*>(&c), {"BoldOn"}, {"BoldOff"}},
        {"italic", &p.italic, static_cast<ContrItalic*>(&c), {"ItalicOn"}, {"ItalicOff"}},
        {"underline", &p.underline, static_cast<ContrUnderline*>(&c), {"UnderlineOn"}, {"UnderlineOff"}},
        // A member already on stays on and is applied again.
        {"centre", &p.alignCentre, static_cast<ContrAlignCenter*>(&c), {"AlignmentChanged 1"}, {"AlignmentChanged 1"}},
        {"justify", &p.justify, static_cast<ContrAlignJustify*>(&c), {"AlignmentChanged 3"}, {"AlignmentChanged 3"}},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        ClickOn(*t.button);
        PointAway();
        EXPECT_EQ(c.ran, t.first);
        EXPECT_TRUE(t.device->IsOn());
        EXPECT_EQ(t.button->state, 3);
        c.ran.clear();
        ClickOn(*t.button);
        PointAway();
        EXPECT_EQ(c.ran, t.second);
        c.ran.clear();
    }
    EXPECT_EQ(p.bold.state, 0);
    // Justify came on last: the other alignments are off.
    EXPECT_EQ(p.justify.state, 3);
    EXPECT_EQ(p.alignCentre.state, 0);
    EXPECT_EQ(p.alignLeft.state, 0);
    EXPECT_EQ(c.GetSelected(), 3);

    // A picture with states on: Undo and Save disabled, Bold on, centred,
    // playing, Record disabled.
    c.UndoDevice()->Disable();
    c.SaveDevice()->Disable();
    static_cast<ContrBold&>(c).SetOn();
    c.Select(1);
    c.PlayingDevice()->SetOn();
    c.RecordDevice()->Disable();
    DumpPng("toolbar_states_on");
}

// An enumeration that reports the given names, one callback each, and
// stops when the callback answers 0.
std::vector<const char*> fakeFamilies;
int FakeEnumeration(HDC, LOGFONTA* wanted, FONTENUMPROCA proc, LPARAM param, DWORD) {
    EXPECT_EQ(wanted->lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(wanted->lfFaceName[0], 0);
    EXPECT_EQ(wanted->lfPitchAndFamily, 0);
    int answer = 1;
    for (const char* name : fakeFamilies) {
        LOGFONTA font{};
        std::strncpy(font.lfFaceName, name, LF_FACESIZE - 1);
        answer = proc(&font, nullptr, 0, param);
        if (!answer)
            break;
    }
    return answer;
}

TEST_F(ToolBarTest, FontFamiliesAreListedOnceForEachRunOfTheSameName) {
    DropListModel model(nullptr, 4);
    fakeFamilies = {"A", "A", "B", "A"};
    AddFontFamilies(model, nullptr, FakeEnumeration);
    ASSERT_EQ(model.count, 3);
    EXPECT_STREQ(model.Entry(0)->Text(), "A");
    EXPECT_STREQ(model.Entry(1)->Text(), "B");
    EXPECT_STREQ(model.Entry(2)->Text(), "A");
    // The tool bar lists the system's families the same way.
    Open();
    DropListModel expected(nullptr, 4);
    AddFontFamilies(expected, nullptr, EnumFontFamiliesExA);
    ASSERT_GT(expected.count, 0);
    ASSERT_EQ(panel->fontFamily.model.count, expected.count);
    for (i32 i = 0; i < expected.count; ++i)
        EXPECT_STREQ(panel->fontFamily.model.Entry(i)->Text(), expected.Entry(i)->Text());
    EXPECT_STREQ(panel->fontFamily.Text(), "Arial");
}

TEST_F(ToolBarTest, ListsRunTheirCodesAfterThePopupIsGoneOutsideTheLock) {
    Open();
    ButtonsPanel& p = *panel;
    ToolBarController& c = *bar;
    c.remark = [&] {
        bool open = p.fontHeight.popup || p.zoom.popup || p.waveHoriz.popup || p.waveVert.popup;
        return std::string(open ? "popup open" : "popup gone");
    };
    // The zoom starts at 100 %, which the controller answers as the host.
    EXPECT_STREQ(p.zoom.Text(), "100%");
    EXPECT_EQ(static_cast<ICommandContext&>(c).GetZoomIndex(), 32);

    struct Case {
        const char* name;
        ChoiceListDrD* list;
        i32 line;
        const char* text;
        i32 value;
        const char* ran;
    } cases[] = {
        {"font height 12", &p.fontHeight, 6, " 12 ", 12, "FontHeightChosen, popup gone"},
        {"zoom 200 %", &p.zoom, 3, "200%", 64, "DisplaySizeChanged, popup gone"},
        {"the shown item again", &p.zoom, 3, "200%", 64, "DisplaySizeChanged, popup gone"},
        {"wave width 25 %", &p.waveHoriz, 6, "  25%", -2, "SoundZoomHorizChosen, popup gone"},
        {"wave height 800 %", &p.waveVert, 0, " 800%", 3, "SoundZoomVertChosen, popup gone"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClickOn(*k.list);
        Choose(*k.list, k.line);
        EXPECT_EQ(k.list->popup, nullptr);
        EXPECT_STREQ(k.list->Text(), k.text);
        EXPECT_EQ(static_cast<i32>(k.list->value), k.value);
        EXPECT_EQ(c.ran, Ran{k.ran});
        c.ran.clear();
    }
    EXPECT_EQ(p.GetFontHeight(), 12);
    EXPECT_EQ(static_cast<ICommandContext&>(c).GetZoomIndex(), 64);
    EXPECT_EQ(p.GetWaveDimHorizIndex(), -2);
    EXPECT_EQ(p.GetWaveDimVertIndex(), 3);

    // Typing: the field holds " 12 ", four characters, and takes no digit
    // until Backspace has emptied it below two; "3" then changes the text
    // and the number only. Esc closes without a command, and the height
    // reported is at least 4.
    struct Key {
        const char* what;
        const char* text;
        u32 value;
    } keys[] = {
        {"digit refused", " 12 ", 12}, {"backspace", " 12", 1}, {"backspace", " 1", 0},
        {"digit refused", " 1", 0},    {"backspace", " ", 0},   {"backspace", "", 0},
        {"digit", "3", 3},
    };
    ClickOn(p.fontHeight);
    ASSERT_NE(p.fontHeight.popup, nullptr);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.what);
        if (std::strcmp(k.what, "backspace") == 0)
            hl::KeyPress(VK_BACK, 8);
        else
            hl::Type("3");
        hl::Pump();
        EXPECT_STREQ(p.fontHeight.Text(), k.text);
        EXPECT_EQ(p.fontHeight.value, k.value);
    }
    hl::KeyDown(VK_ESCAPE);
    hl::KeyUp(VK_ESCAPE);
    hl::Pump();
    EXPECT_EQ(p.fontHeight.popup, nullptr);
    EXPECT_STREQ(p.fontHeight.Text(), "3");
    EXPECT_EQ(p.fontHeight.value, 3u);
    EXPECT_EQ(p.GetFontHeight(), 4);
    EXPECT_TRUE(c.ran.empty());
    EXPECT_EQ(keyboard->Current(), static_cast<IKBMessTarget*>(&c));

    // An emptied field reports 4 as well; choosing then applies 4 at least.
    ClickOn(p.fontHeight);
    hl::KeyPress(VK_BACK, 8);
    hl::Pump();
    EXPECT_STREQ(p.fontHeight.Text(), "");
    EXPECT_EQ(p.GetFontHeight(), 4);
    hl::KeyDown(VK_ESCAPE);
    hl::KeyUp(VK_ESCAPE);
    hl::Pump();
    EXPECT_TRUE(c.ran.empty());
}

TEST_F(ToolBarTest, AColourButtonAsksThenKicksWithAnIndexOfTheColourList) {
    Open();
    ButtonsPanel& p = *panel;
    ToolBarController& c = *bar;
    c.remark = [] { return std::to_string(hl::ColorDialogLog().size()) + " asked"; };
    StylePool<ColourWithInverse>& colours = globalStyleTables->colours;
    const u16 count = colours.Count();
    ASSERT_EQ(colours.Find(ColourWithInverse(0x0000FF)), kNoStyle);
    hl::CustomColors mine{};
    mine[0] = 0x123456;
    mine[15] = 0x00A0B0;

    struct Case {
        const char* name;
        ButtonColorAskDialogB* button;
        bool cancel;
        bool setsCustomColours;
        COLORREF answer;
        u16 added;  // entries the colour list gains
        const char* ran;
    } cases[] = {
        {"a new colour", &p.textColour, false, true, 0x0000FF, 1, "ColorTxt, 1 asked"},
        {"the same colour again", &p.textColour, false, false, 0x0000FF, 0, "ColorTxt, 2 asked"},
        {"cancelled: the current colour", &p.textColour, true, false, 0, 0, "ColorTxt, 3 asked"},
        {"the background: an existing colour", &p.backgroundColour, false, false, 0x0000FF, 0,
         "ColorTxtBgnd, 4 asked"},
    };
    u16 expected = count;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.cancel)
            hl::PushColorDialogCancel();
        else if (k.setsCustomColours)
            hl::PushColorDialogAnswer(k.answer, mine);
        else
            hl::PushColorDialogAnswer(k.answer);
        ClickOn(*k.button);
        PointAway();
        expected = static_cast<u16>(expected + k.added);
        EXPECT_EQ(colours.Count(), expected);
        EXPECT_EQ(k.button->colour, 0x0000FFu);
        EXPECT_EQ(k.button->colourIndex, colours.Find(ColourWithInverse(0x0000FF)));
        EXPECT_EQ(c.ran, Ran{k.ran});
        c.ran.clear();
    }
    EXPECT_EQ(p.GetTextColour(), count);
    EXPECT_EQ(p.GetBackgroundColour(), count);
    // Each question starts from its button's colour, and the custom colours
    // set at the text colour are offered at the background colour.
    const auto& log = hl::ColorDialogLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].initial, 0u);
    EXPECT_EQ(log[1].initial, 0x0000FFu);
    EXPECT_EQ(log[3].initial, 0u);
    EXPECT_EQ(log[3].owner, hwnd);
    EXPECT_EQ(log[3].customColors, mine);
}

}  // namespace
