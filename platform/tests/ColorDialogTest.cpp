// The colour dialog: ChooseColorA's contract over the headless script, the
// desktop's chooser programs (recording stand-ins first on PATH), their
// answers, and the layer's own dialog driven as a user would.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "UserFixture.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/ColorDialogBackend.h"
#include "platform/core/ColorGridControl.h"
#include "platform/core/FileDialogBackend.h"
#include "platform/core/OwnColorDialog.h"
#include "platform/headless/ColorDialogScript.h"
#include "win/commdlg.h"

namespace {

namespace hl = pel::headless;
using pel::ChooserOutcome;
using Table = hl::CustomColors;

// Entry i is RGB(i, 2i, 3i), so every entry differs and a moved one shows; entry 5 is RGB(5, 10,
// 15), which LooksRight finds on screen.
Table Numbered() {
    Table t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = RGB(static_cast<BYTE>(i), static_cast<BYTE>(i * 2), static_cast<BYTE>(i * 3));
    return t;
}

class ChooseColor : public UserTest {
protected:
    // Clears the headless queue of answers and the log of asked dialogs, opens a visible owner
    // window, and points the request's custom colours at the fixture's own table so that whatever
    // ChooseColorA writes back can be compared afterwards.
    void SetUp() override {
        UserTest::SetUp();
        hl::ClearColorDialogs();
        owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        custom = Numbered();
        request = CHOOSECOLORA{};
        request.lStructSize = sizeof(CHOOSECOLORA);
        request.hwndOwner = owner;
        request.rgbResult = RGB(255, 0, 0);
        // The dialog reads the table from and writes it back to this member, which the tests
        // compare.
        request.lpCustColors = custom.data();
        request.Flags = CC_RGBINIT | CC_FULLOPEN;
    }
    void TearDown() override {
        hl::ClearColorDialogs();
        UserTest::TearDown();
    }

    HWND owner = nullptr;
    Table custom{};
    CHOOSECOLORA request{};
};

TEST_F(ChooseColor, AnswersFromTheScriptAndKeepsTheCustomColoursOfAChooserWithoutThem) {
    Table edited = Numbered();
    edited[3] = RGB(1, 2, 3);
    edited[15] = RGB(250, 251, 252);
    struct Case {
        const char* name;
        std::function<void()> script;
        DWORD flags;
        BOOL result;
        // Stays red when the dialog is cancelled or nothing is queued.
        COLORREF color;      // rgbResult afterwards
        Table table;         // the custom colours afterwards
        COLORREF initial;    // as the dialog was asked
    } cases[] = {
        {"a colour", [] { hl::PushColorDialogAnswer(RGB(18, 52, 86)); }, CC_RGBINIT | CC_FULLOPEN, TRUE,
         RGB(18, 52, 86), Numbered(), RGB(255, 0, 0)},
        {"a colour and new custom colours", [&] { hl::PushColorDialogAnswer(RGB(0, 0, 9), edited); },
         CC_RGBINIT | CC_FULLOPEN, TRUE, RGB(0, 0, 9), edited, RGB(255, 0, 0)},
        {"cancelled", [] { hl::PushColorDialogCancel(); }, CC_RGBINIT | CC_FULLOPEN, FALSE, RGB(255, 0, 0),
         Numbered(), RGB(255, 0, 0)},
        {"nothing queued", [] {}, CC_RGBINIT | CC_FULLOPEN, FALSE, RGB(255, 0, 0), Numbered(), RGB(255, 0, 0)},
        {"without CC_RGBINIT the start is black", [] { hl::PushColorDialogAnswer(RGB(7, 7, 7)); }, CC_FULLOPEN,
         TRUE, RGB(7, 7, 7), Numbered(), RGB(0, 0, 0)},
    };
    // Each case calls SetUp and TearDown itself for a fresh log, queue, owner and table, since the
    // fixture runs them only once around the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp resets Flags, so the case's flags are set after it.
        SetUp();
        request.Flags = c.flags;
        c.script();
        EXPECT_EQ(ChooseColorA(&request), c.result);
        // A cancel or an empty queue is no error: the extended error stays 0.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(request.rgbResult, c.color);
        EXPECT_EQ(custom, c.table);
        // Exactly one record per call, even when nothing was queued.
        ASSERT_EQ(hl::ColorDialogLog().size(), 1u);
        const hl::ColorDialogRecord& r = hl::ColorDialogLog()[0];
        EXPECT_EQ(r.owner, owner);
        // Without CC_RGBINIT the dialog starts from black although rgbResult holds red.
        EXPECT_EQ(r.initial, c.initial);
        EXPECT_EQ(r.fullOpen, (c.flags & CC_FULLOPEN) != 0);
        EXPECT_TRUE(r.hasCustomColors);
        // The record keeps the table as it was passed, before any answer replaced it.
        EXPECT_EQ(r.customColors, Numbered());
        TearDown();
    }
}

TEST_F(ChooseColor, CustomColoursSetInOneQuestionComeBackInTheNext) {
    Table edited = Numbered();
    edited[0] = RGB(9, 8, 7);
    hl::PushColorDialogAnswer(RGB(1, 1, 1), edited);
    // The answer's table is written through lpCustColors into custom, so the second call passes
    // the edited table.
    ASSERT_TRUE(ChooseColorA(&request));
    hl::PushColorDialogAnswer(RGB(2, 2, 2));
    // A new rgbResult shows that the starting colour is read afresh on each call.
    request.rgbResult = RGB(0, 0, 255);
    ASSERT_TRUE(ChooseColorA(&request));
    ASSERT_EQ(hl::ColorDialogLog().size(), 2u);
    EXPECT_EQ(hl::ColorDialogLog()[1].customColors, edited);
    EXPECT_EQ(hl::ColorDialogLog()[1].initial, RGB(0, 0, 255));
    EXPECT_EQ(custom, edited);
}

TEST_F(ChooseColor, MalformedRequestsAreRefusedWithTheirReason) {
    hl::PushColorDialogAnswer(RGB(1, 2, 3));
    // Checked before anything else: no dialog is logged and rgbResult stays red.
    request.lStructSize = 36;  // the record's size on another platform, not this one's
    EXPECT_FALSE(ChooseColorA(&request));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    EXPECT_FALSE(ChooseColorA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_TRUE(hl::ColorDialogLog().empty());
    EXPECT_EQ(request.rgbResult, RGB(255, 0, 0));

    // No custom table: the colour is still chosen and nothing is written.
    request.lStructSize = sizeof(CHOOSECOLORA);
    request.lpCustColors = nullptr;
    // Drops the answer queued above, so the next call takes the one queued here.
    hl::ClearColorDialogs();
    // The answer carries a table, but with lpCustColors null nothing can receive it.
    hl::PushColorDialogAnswer(RGB(4, 5, 6), Numbered());
    EXPECT_TRUE(ChooseColorA(&request));
    EXPECT_EQ(request.rgbResult, RGB(4, 5, 6));
    ASSERT_EQ(hl::ColorDialogLog().size(), 1u);
    EXPECT_FALSE(hl::ColorDialogLog()[0].hasCustomColors);
}

TEST(ChooserColor, TextsTheProgramsTakeAndGive) {
    EXPECT_EQ(pel::ChooserColorText(0x0000FF), "#ff0000");  // COLORREF is 0x00bbggrr
    // RGB(18, 52, 86) packs 0x12, 0x34 and 0x56 as red, green and blue, read back in that order as
    // "#123456".
    EXPECT_EQ(pel::ChooserColorText(RGB(18, 52, 86)), "#123456");
    struct Case {
        const char* text;
        bool ok;
        COLORREF color;
    } cases[] = {
        {"#123456", true, RGB(0x12, 0x34, 0x56)},
        {" #ABCDEF\n", true, RGB(0xAB, 0xCD, 0xEF)},
        {"#f80", true, RGB(0xFF, 0x88, 0x00)},
        {"#ffff80800000", true, RGB(255, 128, 0)},
        // 0x8000 is 127.5 of 255: rounded, not cut.
        {"#800080008000", true, RGB(128, 128, 128)},
        {"rgb(18,52,86)\n", true, RGB(18, 52, 86)},
        {"rgba(1, 2, 3, 0.5)", true, RGB(1, 2, 3)},
        {"rgb(255,255,255)", true, RGB(255, 255, 255)},
        {"", false, 0},
        {"#12345", false, 0},
        {"#12345g", false, 0},
        {"rgb(256,0,0)", false, 0},
        {"rgb(1,2)", false, 0},
        {"rgb(1,2,3,4)", false, 0},
        {"rgb(1,2,3", false, 0},
        {"red", false, 0},
    };
    for (const Case& c : cases) {
        // A sentinel, so a failed parse is seen to leave the output untouched.
        COLORREF got = 0xDEADBEEF;
        EXPECT_EQ(pel::ParseChooserColor(c.text, &got), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(got, c.color) << c.text;
        else
            EXPECT_EQ(got, 0xDEADBEEFu) << c.text;
    }
}

// Stand-ins for the chooser programs: each writes its arguments, one a line,
// into a file and answers as told.
class ChooserPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        mkdir(dir.File("bin").c_str(), 0700);
        setenv("PATH", dir.File("bin").c_str(), 1);
    }
    // Puts back the PATH saved in SetUp for the tests that follow.
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    // Writes a shell script that prints each argument on its own line into the args file, prints
    // the answer on stdout and exits with the given status; chmod makes it runnable.
    void StandIn(const std::string& name, const std::string& answer, int status) {
        std::string p = dir.File("bin/" + name);
        std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir.File("args")
                         << "'\nprintf '%s\\n' '" << answer << "'\nexit " << status << "\n";
        chmod(p.c_str(), 0755);
    }
    std::vector<std::string> Args() {
        std::ifstream in(dir.File("args"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    TempDir dir;
    std::string oldPath;
};

TEST_F(ChooserPrograms, ZenityThenKdialogAreAskedWithTheStartingColourAndLeaveTheCustomColours) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* program;
        std::string answer;
        int status;
        bool fullOpen;
        ChooserOutcome outcome;
        COLORREF color;
        Words args;
    } cases[] = {
        {"zenity, full", "zenity", "rgb(18,52,86)", 0, true, ChooserOutcome::Chosen, RGB(18, 52, 86),
         Words{"--color-selection", "--title=Color", "--color=#ff0000"}},
        {"zenity with its palette", "zenity", "#00ff00", 0, false, ChooserOutcome::Chosen, RGB(0, 255, 0),
         Words{"--color-selection", "--title=Color", "--color=#ff0000", "--show-palette"}},
        {"zenity cancelled", "zenity", "", 1, true, ChooserOutcome::Cancelled, 0,
         Words{"--color-selection", "--title=Color", "--color=#ff0000"}},
        {"zenity answering no colour", "zenity", "what?", 0, true, ChooserOutcome::Cancelled, 0,
         Words{"--color-selection", "--title=Color", "--color=#ff0000"}},
        {"zenity answering 16-bit channels", "zenity", "#800080008000", 0, true, ChooserOutcome::Chosen,
         RGB(128, 128, 128), Words{"--color-selection", "--title=Color", "--color=#ff0000"}},
        {"kdialog", "kdialog", "#123456", 0, true, ChooserOutcome::Chosen, RGB(0x12, 0x34, 0x56),
         Words{"--title", "Color", "--getcolor", "--default", "#ff0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(dir.File("bin/zenity").c_str());
        unlink(dir.File("bin/kdialog").c_str());
        unlink(dir.File("args").c_str());
        StandIn(c.program, c.answer, c.status);
        hl::ColorDialogRecord r;
        // 0x0000FF is red as a COLORREF, hence "#ff0000" in every expected argument list.
        r.initial = 0x0000FF;
        // Without a full-open dialog, zenity is also given --show-palette.
        r.fullOpen = c.fullOpen;
        r.hasCustomColors = true;
        r.customColors = Numbered();
        pel::ColorChoice choice;
        choice.color = 0;
        EXPECT_EQ(pel::AskColorX11(r, &choice), c.outcome);
        EXPECT_EQ(Args(), c.args);
        if (c.outcome == ChooserOutcome::Chosen) {
            EXPECT_EQ(choice.color, c.color);
            // These programs return no custom colours, so the caller's table is left as it was.
            EXPECT_FALSE(choice.customColors.has_value());
        }
    }
}

// A file chooser's answer: the path it prints, however long (a path of
// 1 000 bytes, Cyrillic), or Cancel when it answers 1 (as both programs do
// when the person cancels); any other status is its own failure, which is
// never taken for a Cancel.
TEST_F(ChooserPrograms, AFileChooserAnswersAWholeLongPathAndItsFailureIsNoCancel) {
    // Each appended segment is 14 bytes and a slash; 67 of them after the leading slash reach 1
    // 006 bytes, and the file name brings the path to 1 017.
    std::string longPath = "/";
    while (longPath.size() < 1000)
        longPath += "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B/";  // "Проекты/"
    longPath += "Minutes.pmt";
    struct Case {
        const char* program;
        int status;
        ChooserOutcome outcome;
    } const cases[] = {
        {"zenity", 0, ChooserOutcome::Chosen},    {"kdialog", 0, ChooserOutcome::Chosen},
        {"zenity", 1, ChooserOutcome::Cancelled}, {"kdialog", 1, ChooserOutcome::Cancelled},
        {"zenity", 255, ChooserOutcome::Failed},  {"kdialog", 2, ChooserOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " ending with " + std::to_string(c.status));
        unlink(dir.File("bin/zenity").c_str());
        unlink(dir.File("bin/kdialog").c_str());
        StandIn(c.program, longPath, c.status);
        hl::FileDialogRecord r;
        r.initialFolder = "/docs";
        std::string path;
        EXPECT_EQ(pel::AskFileX11(r, &path), c.outcome);
        // The path is filled only when a file was chosen, and stays empty on a cancel and on a
        // failure.
        EXPECT_EQ(path, c.outcome == ChooserOutcome::Chosen ? longPath : "");
    }
}

// The file dialogs of the same programs: each window is named for what it
// does, as the colour dialog is, not after the program that shows it.
TEST_F(ChooserPrograms, TheFileDialogsAreNamedSaveAsAndOpen) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* program;
        bool save;
        Words args;
    } cases[] = {
        {"zenity, save", "zenity", true,
         Words{"--file-selection", "--title=Save As", "--filename=/docs/draft.pmt", "--save",
               "--file-filter=Pelmaret | *.pmt *.pmw"}},
        {"zenity, open", "zenity", false,
         Words{"--file-selection", "--title=Open", "--filename=/docs/draft.pmt",
               "--file-filter=Pelmaret | *.pmt *.pmw"}},
        {"kdialog, save", "kdialog", true,
         Words{"--title", "Save As", "--getsavefilename", "/docs/draft.pmt", "*.pmt *.pmw|Pelmaret"}},
        {"kdialog, open", "kdialog", false,
         Words{"--title", "Open", "--getopenfilename", "/docs/draft.pmt", "*.pmt *.pmw|Pelmaret"}},
    };
    // Folder and name are joined into /docs/draft.pmt; the filter's ";" list becomes a
    // space-separated one, given as "name | patterns" to zenity and "patterns|name" to kdialog,
    // and save picks --save or the save variant of kdialog's getter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(dir.File("bin/zenity").c_str());
        unlink(dir.File("bin/kdialog").c_str());
        unlink(dir.File("args").c_str());
        StandIn(c.program, "/docs/chosen.pmt", 0);
        hl::FileDialogRecord r;
        r.save = c.save;
        r.initialFolder = "/docs";
        r.initialName = "draft.pmt";
        r.filters = {{"Pelmaret", "*.pmt;*.pmw"}};
        std::string path;
        EXPECT_EQ(pel::AskFileX11(r, &path), ChooserOutcome::Chosen);
        EXPECT_EQ(path, "/docs/chosen.pmt");
        EXPECT_EQ(Args(), c.args);
    }
}

// The own dialog, driven by keys and clicks.
class OwnColorDialog : public UserTest {
protected:
    // White start, full open and the numbered table, for every case unless a test changes them.
    void SetUp() override {
        UserTest::SetUp();
        request.initial = RGB(255, 255, 255);
        request.fullOpen = true;
        request.hasCustomColors = true;
        request.customColors = Numbered();
    }
    // Queues the action to run against the open dialog, and clears choice so that an earlier
    // case's table cannot carry over.
    ChooserOutcome Ask(std::function<void(HWND)> act) {
        hl::PushAction(std::move(act));
        choice = pel::ColorChoice{};
        return pel::AskColorOwnDialog(request, &choice);
    }
    // A press in the middle of a box of a grid.
    static void ClickBox(HWND dialog, int grid, int index, bool twice = false) {
        HWND g = GetDlgItem(dialog, grid);
        RECT b = pel::dlg::ColorGridBox(g, index);
        int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
        hl::Click(g, x, y);
        if (twice)
            hl::Click(g, x, y);
        Settle(dialog);
    }
    static void Tabs(int n) {
        for (int i = 0; i < n; ++i)
            hl::KeyPress(VK_TAB, 9);
    }

    hl::ColorDialogRecord request;
    pel::ColorChoice choice;
};

TEST_F(OwnColorDialog, ChoosesByFieldsBoxesAndKeysAndKeepsCustomColours) {
    Table redAt3 = Numbered();
    redAt3[3] = RGB(255, 0, 0);
    Table added = Numbered();
    added[0] = RGB(255, 128, 0);
    added[1] = RGB(0, 0, 0);
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        ChooserOutcome outcome;
        COLORREF color;
        Table table;
    } cases[] = {
        {"Enter at once keeps the starting colour", [](HWND) { hl::KeyPress(VK_RETURN, '\r'); },
         ChooserOutcome::Chosen, RGB(255, 255, 255), Numbered()},
        {"the red, green and blue fields, typed",
         [](HWND) {
             hl::Type("18");
             Tabs(1);
             hl::Type("52");
             Tabs(1);
             hl::Type("86");
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(18, 52, 86), Numbered()},
        {"a field that holds no number keeps the last whole colour",
         [](HWND) {
             hl::Type("40");
             Tabs(1);
             hl::Type("x");
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(40, 255, 255), Numbered()},
        {"a basic box, clicked: the third row starts with red",
         [](HWND d) {
             ClickBox(d, pel::kOwnColorBasic, 16);
             char red[8];
             GetDlgItemTextA(d, pel::kOwnColorRed, red, sizeof red);
             EXPECT_STREQ(red, "255");
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(255, 0, 0), Numbered()},
        {"a double click chooses: the first grey is black",
         [](HWND d) { ClickBox(d, pel::kOwnColorBasic, 40, true); }, ChooserOutcome::Chosen, RGB(0, 0, 0),
         Numbered()},
        {"the keyboard alone in the basic boxes: the first is pale red, then down and right",
         [](HWND) {
             Tabs(6);  // green, blue, Add, OK, Cancel, the basic boxes
             hl::KeyPress(VK_HOME);
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(255, 153, 153), Numbered()},
        {"down twice and right from the first box is orange",
         [](HWND) {
             Tabs(6);
             hl::KeyPress(VK_HOME);
             hl::KeyPress(VK_DOWN);
             hl::KeyPress(VK_DOWN);
             hl::KeyPress(VK_RIGHT);
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(255, 128, 0), Numbered()},
        {"Add puts the colour into the selected custom box",
         [](HWND d) {
             ClickBox(d, pel::kOwnColorCustom, 3);
             ClickBox(d, pel::kOwnColorBasic, 16);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(pel::kOwnColorAdd, BN_CLICKED), 0);
             ClickBox(d, pel::kOwnColorBasic, 47);  // white, chosen in the end
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(255, 255, 255), redAt3},
        {"Add without a selected custom box fills them in turn",
         [](HWND d) {
             ClickBox(d, pel::kOwnColorBasic, 17);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(pel::kOwnColorAdd, BN_CLICKED), 0);
             ClickBox(d, pel::kOwnColorBasic, 40);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(pel::kOwnColorAdd, BN_CLICKED), 0);
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, RGB(0, 0, 0), added},
        {"Escape cancels, whatever was added",
         [](HWND d) {
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(pel::kOwnColorAdd, BN_CLICKED), 0);
             hl::KeyPress(VK_ESCAPE, 27);
         },
         ChooserOutcome::Cancelled, 0, Numbered()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ask(c.act), c.outcome);
        if (c.outcome != ChooserOutcome::Chosen) {
            EXPECT_FALSE(choice.customColors.has_value());
            continue;
        }
        EXPECT_EQ(choice.color, c.color);
        ASSERT_TRUE(choice.customColors.has_value());
        EXPECT_EQ(*choice.customColors, c.table);
    }
    // Every case ran through one modal dialog titled "Color", the same title the chooser programs
    // are given.
    ASSERT_FALSE(hl::ModalLog().empty());
    EXPECT_EQ(hl::ModalLog().back().caption, "Color");
}

TEST_F(OwnColorDialog, WithoutACustomTableNothingIsKept) {
    request.hasCustomColors = false;
    request.initial = RGB(0, 0, 255);
    EXPECT_EQ(Ask([](HWND d) {
                  // With no table, the custom grid and Add are disabled and only the colour is
                  // returned.
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, pel::kOwnColorCustom)));
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, pel::kOwnColorAdd)));
                  // The starting colour is a basic one: its box is selected.
                  EXPECT_EQ(pel::dlg::ColorGridSelection(GetDlgItem(d, pel::kOwnColorBasic)), 21);
                  hl::KeyPress(VK_RETURN, '\r');
              }),
              ChooserOutcome::Chosen);
    EXPECT_EQ(choice.color, RGB(0, 0, 255));
    EXPECT_FALSE(choice.customColors.has_value());
}

// The starting orange is replaced by custom box 5, and the check reads the shown pixel, not the
// dialog's state.
TEST_F(OwnColorDialog, LooksRight) {
    request.initial = RGB(255, 128, 0);
    EXPECT_EQ(Ask([](HWND d) {
                  ClickBox(d, pel::kOwnColorCustom, 5);
                  UpdateWindow(d);
                  Settle(d);
                  // When this variable names a file, the dialog is also written there as a PNG.
                  const char* out = std::getenv("PELMARET_DUMP_COLOR_DIALOG");
                  if (out) {
                      EXPECT_TRUE(hl::WriteWindowPng(d, out));
                  }
                  // The screen shows the chosen box's colour in the preview:
                  // its middle pixel.
                  HWND preview = GetDlgItem(d, pel::kOwnColorPreview);
                  RECT box;
                  GetClientRect(preview, &box);
                  // The preview's middle is taken in its own client space, then moved through
                  // screen space into the dialog's, since the presented image is the whole dialog.
                  POINT middle{box.right / 2, box.bottom / 2};
                  ClientToScreen(preview, &middle);
                  ScreenToClient(d, &middle);
                  pel::Surface s;
                  ASSERT_TRUE(hl::PresentedImage(d, s));
                  // The bounds are asserted first so the pixel read cannot fall outside the image.
                  ASSERT_LT(middle.y, s.height);
                  ASSERT_LT(middle.x, s.width);
                  // The top byte is masked off; RGB(5, 10, 15) reads as 0x050A0F.
                  EXPECT_EQ(s.Row(middle.y)[middle.x] & 0xFFFFFFu, 0x050A0Fu);  // custom box 5; pixels are 0x00rrggbb
                  // Escape still ends in a cancel, so clicking a custom box only previews a colour
                  // and does not choose it.
                  hl::KeyPress(VK_ESCAPE, 27);
              }),
              ChooserOutcome::Cancelled);
}

}  // namespace
