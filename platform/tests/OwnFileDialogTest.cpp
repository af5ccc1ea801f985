// The layer's own file dialog, driven by keys and clicks as a user would use
// it, and the choice between the desktop's chooser programs and it.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "UserFixture.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/FileListControl.h"
#include "platform/core/OwnFileDialog.h"

namespace {

namespace hl = pel::headless;
using pel::ChooserOutcome;

class OwnFileDialog : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Sub must exist before sub/deeper, since mkdir makes no missing parents.
        mkdir(dir.File("sub").c_str(), 0700);
        mkdir(dir.File("sub/deeper").c_str(), 0700);
        // Each temporary ofstream writes "x" and closes at the end of its statement, so every file
        // exists on disk before any dialog lists the folder.
        for (const char* name : {"a.pmt", "b.PMW", "c.txt", ".hidden.pmt", "sub/inner.pmt"})
            std::ofstream(dir.File(name)) << "x";
        // Every Ask in a test reuses this request, so each starts as a save in the temp folder
        // with "draft" as the name. With filterIndex 1 the list first shows only the "Sound"
        // files, which makes the top folder read "..", "sub/", "a.pmt", "b.PMW", so row 2 is
        // a.pmt.
        request.save = true;
        request.initialFolder = dir.Path();
        request.initialName = "draft";
        request.filters = {{"Sound", "*.pmt;*.pmw"}, {"All", "*.*"}};
        request.filterIndex = 1;
    }

    // The names the file list shows.
    static std::vector<std::string> Listed(HWND dialog) {
        std::vector<std::string> names;
        for (const auto& e : *pel::dlg::FileListEntries(GetDlgItem(dialog, pel::kOwnDialogList)))
            names.push_back(e.folder && e.name != ".." ? e.name + "/" : e.name);
        return names;
    }
    static std::string Text(HWND dialog, int id) {
        // GetDlgItemTextA truncates to the 300-byte buffer and always ends it with a null, so
        // longer text is compared only in part.
        char buf[300];
        GetDlgItemTextA(dialog, id, buf, sizeof buf);
        return buf;
    }
    // A point inside the list's row (the list's client coordinates).
    static POINT Row(int row) { return POINT{20, 2 + row * (pel::ctl::LineHeight() + 2) + 4}; }

    // The queued action is handed the dialog's window and drives it while the modal loop runs.
    // Path is cleared first, so a cancelled run can be checked for leaving it empty.
    ChooserOutcome Ask(std::function<void(HWND)> act) {
        hl::PushAction(std::move(act));
        path.clear();
        return pel::AskFileOwnDialog(request, &path);
    }

    // The temp folder that SetUp fills.
    TempDir dir;
    pel::headless::FileDialogRecord request;
    // Receives the chosen full path from AskFileOwnDialog.
    std::string path;
};

TEST_F(OwnFileDialog, ShowsFoldersThenMatchingFilesAndFollowsTheChosenType) {
    EXPECT_EQ(Ask([&](HWND d) {
                  EXPECT_EQ(GetFocus(), GetDlgItem(d, pel::kOwnDialogName));
                  EXPECT_EQ(Text(d, pel::kOwnDialogName), "draft");
                  EXPECT_EQ(Text(d, pel::kOwnDialogFolder), dir.Path());
                  // .hidden.pmt matches *.pmt but is not listed. Folders come first, and b.PMW
                  // passes the filter despite its upper-case extension.
                  EXPECT_EQ(Listed(d), (std::vector<std::string>{"..", "sub/", "a.pmt", "b.PMW"}));
                  // "All" in the types, by a click.
                  POINT p = Row(1);
                  // Row 1 of the types list is the second filter, "All", and under it c.txt
                  // appears.
                  hl::Click(GetDlgItem(d, pel::kOwnDialogTypes), p.x, p.y);
                  Settle(d);
                  EXPECT_EQ(Listed(d), (std::vector<std::string>{"..", "sub/", "a.pmt", "b.PMW", "c.txt"}));
                  // A pattern typed as the name filters the list.
                  SetFocus(GetDlgItem(d, pel::kOwnDialogName));
                  // The typed pattern replaces the name. Enter then filters instead of choosing,
                  // and folders stay in the list whatever the pattern.
                  hl::Type("*.txt");
                  hl::KeyPress(VK_RETURN, '\r');
                  Settle(d);
                  EXPECT_EQ(Listed(d), (std::vector<std::string>{"..", "sub/", "c.txt"}));
                  // Escape ends the dialog as Cancelled, so no path is written.
                  hl::KeyPress(VK_ESCAPE, 27);
              }),
              ChooserOutcome::Cancelled);
    EXPECT_TRUE(path.empty());
    ASSERT_FALSE(hl::ModalLog().empty());
    // A save request gives the modal window the caption "Save As".
    EXPECT_EQ(hl::ModalLog().back().caption, "Save As");
}

TEST_F(OwnFileDialog, KeyboardAloneOpensFoldersAndChoosesNames) {
    // Each case runs a fresh dialog from the same request, so every key sequence starts in the top
    // folder with focus in the name field and "draft" replaced by what is typed, as the expected
    // paths show.
    struct Case {
        const char* name;
        std::function<void(HWND)> keys;
        ChooserOutcome outcome;
        std::string path;
    } cases[] = {
        {"a typed folder is opened, then the name is taken there",
         [](HWND) {
             hl::Type("sub");
             hl::KeyPress(VK_RETURN, '\r');
             hl::Type("letter");
             // The second Enter takes "letter" as a name inside sub, even though no such file
             // exists yet.
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, dir.File("sub/letter")},
        {"the list: down to a folder, Enter opens it, a file is taken by Enter",
         [](HWND) {
             for (int i = 0; i < 4; ++i)
                 hl::KeyPress(VK_TAB, 9);   // types, Save, Cancel, the list
             hl::KeyPress(VK_HOME);          // ".."
             hl::KeyPress(VK_DOWN);          // "sub/"
             hl::KeyPress(VK_RETURN, '\r');  // into sub: "..", "deeper/", "inner.pmt"
             // In sub the last row is inner.pmt, so End followed by Enter chooses it.
             hl::KeyPress(VK_END);
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, dir.File("sub/inner.pmt")},
        {"backspace in the list goes up, a letter jumps",
         [](HWND) {
             hl::Type("sub");
             hl::KeyPress(VK_RETURN, '\r');
             for (int i = 0; i < 4; ++i)
                 hl::KeyPress(VK_TAB, 9);
             // Backspace in the list goes back to the top folder. Typing "b" then jumps to b.PMW,
             // and the chosen path keeps the name's own case.
             hl::KeyPress(VK_BACK, 8);
             hl::Type("b");
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, dir.File("b.PMW")},
        {"an absolute path is taken as it is", [&](HWND) {
             // The typed absolute path overrides the current folder; x.pmt does not exist, which a
             // save accepts.
             hl::Type((dir.File("sub/deeper") + "/x.pmt").c_str());
             hl::KeyPress(VK_RETURN, '\r');
         },
         ChooserOutcome::Chosen, dir.File("sub/deeper/x.pmt")},
        {"escape cancels", [](HWND) { hl::KeyPress(VK_ESCAPE, 27); }, ChooserOutcome::Cancelled, ""},
        {"tab to Cancel and space", [](HWND) {
             // Three Tabs from the name field reach Cancel, and Space presses it.
             for (int i = 0; i < 3; ++i)
                 hl::KeyPress(VK_TAB, 9);  // types, Save, Cancel
             hl::KeyPress(VK_SPACE, ' ');
         },
         ChooserOutcome::Cancelled, ""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the case's description.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ask(c.keys), c.outcome);
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(OwnFileDialog, MouseDoubleClicksOpenFoldersAndChooseFiles) {
    // The dialog splits this into the folder sub and the name "inner", as the checks just below
    // expect.
    request.initialName = dir.File("sub/inner");  // a name with its path starts in its folder
    EXPECT_EQ(Ask([&](HWND d) {
                  EXPECT_EQ(Text(d, pel::kOwnDialogFolder), dir.File("sub"));
                  EXPECT_EQ(Text(d, pel::kOwnDialogName), "inner");
                  HWND list = GetDlgItem(d, pel::kOwnDialogList);
                  POINT up = Row(0);
                  hl::Click(list, up.x, up.y);
                  // Two clicks at the same point with no clock advance count as a double click,
                  // which opens "..".
                  hl::Click(list, up.x, up.y);  // "..": back in the first folder
                  Settle(d);
                  EXPECT_EQ(Text(d, pel::kOwnDialogFolder), dir.Path());
                  POINT file = Row(2);  // "a.pmt": a single click names it
                  // Moving the headless clock on separates the next click from the earlier pair,
                  // so it is a single click that only names a.pmt. The click at 161, with no
                  // advance, makes it a double click that chooses the file.
                  hl::AdvanceClock(1000);
                  hl::Click(list, file.x, file.y);
                  Settle(d);
                  EXPECT_EQ(Text(d, pel::kOwnDialogName), "a.pmt");
                  hl::Click(list, file.x, file.y);
              }),
              ChooserOutcome::Chosen);
    EXPECT_EQ(path, dir.File("a.pmt"));
}

// How many pixels of a window's picture differ from the text drawn in the
// dialog font in black on paper (white unless given) with its top-left
// corner at (x0, y0), over the text's extent and a margin; ink counts the
// text's own pixels.
int DifferingFromText(HWND window, int x0, int y0, const std::u16string& text, int* ink,
                      COLORREF paper = RGB(255, 255, 255)) {
    // The reference bitmap is 300 pixels wide and one line high. The font's -11 asks for an
    // 11-pixel character height, so the reference matches the dialog's text only if the controls
    // draw with the same face and size.
    const int h = pel::ctl::LineHeight();
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Shell Dlg");
    HDC shown = GetDC(window);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(shown, 300, h);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, 300, h};
    HBRUSH brush = CreateSolidBrush(paper);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // A transparent background keeps TextOutW from painting a box, so the filled paper colour is
    // the only background.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 0, 0, text.data(), static_cast<int>(text.size()));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    int differing = 0;
    *ink = 0;
    // The check covers the text's width plus 8 pixels of margin over the full line height. The
    // 0xFFFFFF mask drops the top byte before colours are compared. A window pixel that differs
    // from the reference counts, whether it is ink or paper.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < size.cx + 8; ++x) {
            const COLORREF want = GetPixel(dc, x, y) & 0xFFFFFF;
            *ink += want != paper;
            differing += (GetPixel(shown, x0 + x, y0 + y) & 0xFFFFFF) != want;
        }
    // The old bitmap and font go back into the memory DC before they are deleted, since GDI
    // objects still selected into a DC must not be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, shown);
    DeleteObject(font);
    return differing;
}

TEST_F(OwnFileDialog, NamesThatAreNotAsciiReadRightInTheListAndTheFieldAndOpenAsTheirBytes) {
    // UTF-8 names, as the file system holds them, in a folder named so.
    const std::string german = "Gr\xC3\xBC\xC3\x9F" "e.pmt";
    const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.pmt";
    const std::string folder = dir.File("\xD0\x98\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0");  // Имена
    // Listing the folder compares raw byte strings, so the names must reach the list as the same
    // UTF-8 bytes that were written here.
    mkdir(folder.c_str(), 0700);
    for (const std::string& name : {german, russian})
        std::ofstream(folder + "/" + name) << "x";
    request.initialFolder = folder;
    // An open request, so choosing a name is not a save.
    request.save = false;
    // Each row as the dialog font draws the name's characters, on white.
    struct Drawn {
        int row;
        std::u16string name;
    } const rows[] = {{1, u"Gr\u00FC\u00DFe.pmt"}, {2, u"\u041F\u0440\u0438\u0432\u0435\u0442.pmt"}};
    const int h = pel::ctl::LineHeight();
    EXPECT_EQ(Ask([&](HWND d) {
                  Settle(d);
                  EXPECT_EQ(Listed(d), (std::vector<std::string>{"..", german, russian}));
                  EXPECT_EQ(Text(d, pel::kOwnDialogFolder), folder);
                  HWND list = GetDlgItem(d, pel::kOwnDialogList);
                  // UpdateWindow forces a paint so the list's pixels are current before they are
                  // read.
                  UpdateWindow(list);
                  int ink = 0;
                  for (const Drawn& r : rows) {
                      SCOPED_TRACE(r.row);
                      // The row's text starts 4 pixels in, 1 below the row's top.
                      EXPECT_EQ(DifferingFromText(list, 4, 2 + r.row * (h + 2) + 1, r.name, &ink), 0);
                      // More than 30 ink pixels shows the reference text really has glyphs, so
                      // zero differences is not a blank-against-blank match.
                      EXPECT_GT(ink, 30) << "the font draws the name's letters";
                  }
                  // The Russian name, picked by a click, stands in the name
                  // field as itself; its text starts 3 pixels in, centred
                  // in the field's height.
                  POINT p = Row(2);
                  hl::Click(list, p.x, p.y);
                  Settle(d);
                  HWND field = GetDlgItem(d, pel::kOwnDialogName);
                  EXPECT_EQ(Text(d, pel::kOwnDialogName), russian);
                  UpdateWindow(field);
                  RECT c;
                  GetClientRect(field, &c);
                  // Centring example: a client height of 21 with a LineHeight() of 13 puts the
                  // text's top at (21 - 13) / 2 = 4.
                  EXPECT_EQ(DifferingFromText(field, 3, (c.bottom - h) / 2, rows[1].name, &ink), 0);
                  // Only when PELMARET_PNG_DIR is set, a picture of the dialog is written there
                  // for looking at by eye.
                  if (const char* png = std::getenv("PELMARET_PNG_DIR"))
                      hl::WriteWindowPng(d, (std::string(png) + "/own_file_dialog_names.png").c_str());
                  // Chosen by a second click, a double click.
                  hl::Click(list, p.x, p.y);
              }),
              ChooserOutcome::Chosen);
    // The chosen path joins the folder and the name's UTF-8 bytes with "/".
    EXPECT_EQ(path, folder + "/" + russian);
}

// A name typed in any script is the file's UTF-8 name: no character turns
// into '?', so none acts as a pattern.
TEST_F(OwnFileDialog, ANameTypedInAnyScriptIsTakenAsItsUtf8) {
    const std::u32string typed = U"\u041F\u0440\u0438\u0432\u0435\u0442 Gr\u00FC\u00DFe";
    EXPECT_EQ(Ask([&](HWND d) {
                  // Each code point goes in as a VK_PACKET key carrying the character, except the
                  // space, which gets its own virtual key. The typed text replaces "draft".
                  for (char32_t c : typed)
                      hl::KeyPress(c == ' ' ? VK_SPACE : VK_PACKET, c);
                  Settle(d);
                  if (const char* png = std::getenv("PELMARET_PNG_DIR"))
                      hl::WriteWindowPng(d, (std::string(png) + "/own_file_dialog_typed.png").c_str());
                  hl::KeyPress(VK_RETURN, '\r');
              }),
              ChooserOutcome::Chosen);
    // The chosen file sits in the starting folder, with the typed text's UTF-8 as its name.
    EXPECT_EQ(path, dir.File("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 Gr\xC3\xBC\xC3\x9F" "e"));
}

// The UTF-16 of an ASCII path.
std::u16string AsciiUnits(const std::string& ascii) {
    std::u16string units;
    for (char c : ascii) {
        // Where char is signed, bytes from 0x80 up are negative and fail this check, because the
        // widening below is only right for ASCII.
        EXPECT_GT(c, 0) << "not ASCII: " << ascii;
        units.push_back(static_cast<char16_t>(c));
    }
    return units;
}

// The folder the dialog looks in is drawn as the letters of its name, as
// the list and the name field draw names.
TEST_F(OwnFileDialog, TheFolderItLooksInIsDrawnAsItsLetters) {
    const std::string folder = dir.File("Gr\xC3\xBC\xC3\x9F" "e");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    request.initialFolder = folder;
    // The temp path is widened byte for byte, so the expected label text assumes that part of the
    // path is ASCII.
    const std::u16string drawn = AsciiUnits(dir.Path()) + u"/Gr\u00FC\u00DFe";
    EXPECT_EQ(Ask([&](HWND d) {
                  Settle(d);
                  HWND label = GetDlgItem(d, pel::kOwnDialogFolder);
                  ASSERT_EQ(Text(d, pel::kOwnDialogFolder), folder);
                  UpdateWindow(label);
                  RECT c;
                  GetClientRect(label, &c);
                  HDC shown = GetDC(label);
                  // The label's bottom-right client pixel is taken as its background colour and
                  // passed as the paper to compare against.
                  const COLORREF face = GetPixel(shown, c.right - 1, c.bottom - 1) & 0xFFFFFF;
                  ReleaseDC(label, shown);
                  int ink = 0;
                  // The label draws its text from (0, 0), with no margin.
                  EXPECT_EQ(DifferingFromText(label, 0, 0, drawn, &ink, face), 0);
                  EXPECT_GT(ink, 100) << "the font draws the folder's letters";
                  if (const char* png = std::getenv("PELMARET_PNG_DIR"))
                      hl::WriteWindowPng(d, (std::string(png) + "/own_file_dialog_folder.png").c_str());
                  hl::KeyPress(VK_ESCAPE);
              }),
              ChooserOutcome::Cancelled);
}

// A folder too wide for its label shows "..." and the folder's tail, cut
// between characters: never inside the two halves of a character beyond
// the basic plane, at any width of the label.
TEST_F(OwnFileDialog, AFolderTooWideForItsLabelShowsItsTailCutBetweenCharacters) {
    const struct Case {
        const char* what;
        // Each case's character is four UTF-8 bytes, so 30 repeats make a 120-byte folder name.
        std::string repeated;  // a character's UTF-8, repeated for the folder's name
    } cases[] = {{"a face", "\xF0\x9F\x98\x80"}, {"an ideograph beyond the basic plane", "\xF0\xA0\x80\x8B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name;
        for (int i = 0; i < 30; ++i)
            name += c.repeated;
        const std::string folder = dir.File(name);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        request.initialFolder = folder;
        EXPECT_EQ(Ask([&](HWND d) {
                      Settle(d);
                      HWND label = GetDlgItem(d, pel::kOwnDialogFolder), types = GetDlgItem(d, pel::kOwnDialogTypes);
                      RECT r;
                      GetWindowRect(label, &r);
                      // MoveWindow takes coordinates in the parent's client area, so the label's
                      // screen corner is converted first.
                      POINT at{r.left, r.top};
                      ScreenToClient(d, &at);
                      int cut = 0;
                      // The label width sweeps from 10 to 400, 391 widths in all, and at least 100
                      // of them must cut the text.
                      for (int width = 10; width <= 400; ++width) {
                          SCOPED_TRACE(width);
                          MoveWindow(label, at.x, at.y, width, r.bottom - r.top, TRUE);
                          // Clicking the other type row at each width makes the dialog lay out the
                          // folder text again for the new label size.
                          POINT type = Row(width % 2);  // another type: the folder is shown anew
                          hl::Click(types, type.x, type.y);
                          Settle(d);
                          const std::string shown = Text(d, pel::kOwnDialogFolder);
                          // The whole folder fitted, so there is nothing to check at this width.
                          if (shown == folder)
                              continue;
                          ++cut;
                          ASSERT_EQ(shown.substr(0, 3), "...");
                          const std::string tail = shown.substr(3);
                          ASSERT_LE(tail.size(), folder.size());
                          // The shown text is "..." followed by a byte-for-byte suffix of the
                          // folder path.
                          EXPECT_EQ(folder.substr(folder.size() - tail.size()), tail);
                          if (!tail.empty()) {
                              // UTF-8 continuation bytes have the top bits 10, which masks to
                              // 0x80. A lead byte such as 0xF0 masks to 0xC0 and passes, so the
                              // tail must begin at a character boundary.
                              EXPECT_NE(static_cast<unsigned char>(tail[0]) & 0xC0, 0x80)
                                  << "starts inside a character";
                          }
                      }
                      EXPECT_GT(cut, 100) << "the folder must be too wide for most of the widths";
                      hl::KeyPress(VK_ESCAPE);
                  }),
                  ChooserOutcome::Cancelled);
    }
}

// Matching ignores case, splits patterns at ';' and tolerates a space after it. "*.*" matches a
// name with no dot, a pattern must cover the whole name (so x.pmt.bak fails *.pmt), and an empty
// pattern list matches nothing.
TEST(OwnFileDialogFilter, PatternsMatchWithoutCase) {
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    } cases[] = {{"a.pmt", "*.pmt;*.pmw", true}, {"A.PMW", "*.pmt;*.pmw", true}, {"a.txt", "*.pmt;*.pmw", false},
                 {"README", "*.*", true},        {"x.mp3", "*.txt; *.mp3", true}, {"x.pmt.bak", "*.pmt", false},
                 {"a", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(pel::MatchesFilter(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
}

TEST(FileDialogChoice, ZenityThenKdialogThenTheOwnDialog) {
    TempDir dir;
    // Writes a shell script that exits 1 and sets its mode; 0755 makes it executable and 0644 does
    // not.
    auto program = [&](const std::string& name, mode_t mode) {
        std::string p = dir.File(name);
        std::ofstream(p) << "#!/bin/sh\nexit 1\n";
        chmod(p.c_str(), mode);
    };
    for (const char* d : {"both", "kde", "none", "plain"})
        mkdir(dir.File(d).c_str(), 0700);
    program("both/zenity", 0755);
    program("both/kdialog", 0755);
    program("kde/kdialog", 0755);
    program("plain/zenity", 0644);  // not executable
    mkdir(dir.File("none/zenity").c_str(), 0700);  // a folder of that name
    // Each path is a colon-separated folder list. An executable zenity anywhere on the list beats
    // kdialog, even one in an earlier folder ("kde:both"). A non-executable file or a folder named
    // zenity is not counted, and with no usable program the own dialog is chosen.
    struct Case {
        std::string path;
        pel::ChooserProgram chosen;
    } cases[] = {
        {dir.File("both"), pel::ChooserProgram::Zenity},
        {dir.File("none") + ":" + dir.File("kde"), pel::ChooserProgram::Kdialog},
        {dir.File("plain") + ":" + dir.File("kde"), pel::ChooserProgram::Kdialog},
        {dir.File("kde") + ":" + dir.File("both"), pel::ChooserProgram::Zenity},
        {dir.File("none") + ":" + dir.File("plain"), pel::ChooserProgram::Own},
        {dir.File("missing"), pel::ChooserProgram::Own},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pel::DesktopChooser(c.path.c_str()), c.chosen) << c.path;
    // A null path and an empty one must lead to the same choice.
    EXPECT_EQ(pel::DesktopChooser(nullptr), pel::DesktopChooser(""));
}

}  // namespace
