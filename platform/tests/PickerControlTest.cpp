// The colour grid and the file list of the own dialogs, driven message by
// message: where each key and click puts the selection, how far the list
// scrolls, and what the parent is told.
#include <string>
#include <vector>

#include "UserFixture.h"
#include "platform/core/ColorGridControl.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/FileListControl.h"

namespace {

using namespace pel::dlg;

// The child's id, passed as its HMENU; Run counts a WM_COMMAND only when its low word is this id,
// so notifications from any other child of the parent are left out.
constexpr int kId = 7;

// One message to the control; the selection after it and the notification
// codes the parent got for it, in order.
struct Step {
    // Label printed with each failed expectation of the step.
    const char* what;
    // Message, wParam and lParam handed to SendMessageA as they stand.
    UINT message;
    WPARAM w;
    LPARAM l;
    // Expected value of the selection function after the step; -1 means no entry or box is
    // selected.
    int selected;
    // Expected high words of the parent's WM_COMMAND messages for kId, in the order they were
    // logged.
    std::vector<WORD> told;
};

class PickerControls : public UserTest {
protected:
    // Each call makes a new parent and replaces both parent and control, so Run afterwards drives
    // the latest control; the child sits at (10, 10) with the given size.
    HWND MakeControl(const char* cls, int width, int height) {
        parent = Make();
        control = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, parent,
                                  reinterpret_cast<HMENU>(kId), GetModuleHandleA(nullptr), nullptr);
        made.push_back(control);
        return control;
    }

    // The log is cleared before each message, so the codes gathered afterwards are only those
    // recorded while that step's message was handled; steps run in order, each starting from the
    // selection and scroll the previous step left.
    void Run(const std::vector<Step>& steps, int (*selection)(HWND)) {
        for (const Step& s : steps) {
            log.clear();
            SendMessageA(control, s.message, s.w, s.l);
            std::vector<WORD> told;
            for (const Received& r : log)
                if (r.hwnd == parent && r.message == WM_COMMAND && LOWORD(r.w) == kId)
                    told.push_back(HIWORD(r.w));
            EXPECT_EQ(selection(control), s.selected) << s.what;
            EXPECT_EQ(told, s.told) << s.what;
        }
    }

    // Packs client coordinates as mouse messages take them, x in the low word and y in the high.
    static LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

    HWND parent = nullptr;
    HWND control = nullptr;
};

// Both controls tell a moved selection and a double click with the same codes.
constexpr WORD kMoved = kGridSelectionChanged;
// One Step table serves both controls only because the list's codes equal the grid's; the
// static_assert stops the build if they ever differ.
constexpr WORD kChosen = kGridChosen;
static_assert(kListSelectionChanged == kMoved && kListOpen == kChosen);

TEST_F(PickerControls, GridKeysAndClicks) {
    // The class must be registered before MakeControl creates a window of it.
    EnsureColorGridClass();
    // Eight boxes three to a row:  0 1 2 / 3 4 5 / 6 7
    HWND grid = MakeControl(kColorGridClass, 120, 90);
    // Eight same-coloured boxes, three per row: down from 4 gives 7, down from 7 would reach 10,
    // past the last box, so it stays; up from 7 gives 4, keeping the column.
    SetColorGridColors(grid, std::vector<COLORREF>(8, RGB(1, 2, 3)), 3);
    // Clicks go to the middle of the box's own rectangle, so they hit the box whatever the grid's
    // spacing.
    auto centre = [grid](int i) {
        RECT b = ColorGridBox(grid, i);
        return At(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    };
    // A step that leaves the selection where it was expects no notification; a double click on an
    // unselected box expects the move before the choice.
    Run({{"down with nothing selected goes a row below the first box", WM_KEYDOWN, VK_DOWN, 0, 3, {kMoved}},
         {"right", WM_KEYDOWN, VK_RIGHT, 0, 4, {kMoved}},
         {"down", WM_KEYDOWN, VK_DOWN, 0, 7, {kMoved}},
         {"down at the bottom stays", WM_KEYDOWN, VK_DOWN, 0, 7, {}},
         {"right at the last box stays", WM_KEYDOWN, VK_RIGHT, 0, 7, {}},
         {"up keeps the column", WM_KEYDOWN, VK_UP, 0, 4, {kMoved}},
         {"left", WM_KEYDOWN, VK_LEFT, 0, 3, {kMoved}},
         {"left from a row's start goes to the row above", WM_KEYDOWN, VK_LEFT, 0, 2, {kMoved}},
         {"up at the top stays", WM_KEYDOWN, VK_UP, 0, 2, {}},
         {"end", WM_KEYDOWN, VK_END, 0, 7, {kMoved}},
         {"home", WM_KEYDOWN, VK_HOME, 0, 0, {kMoved}},
         {"left at the first box stays", WM_KEYDOWN, VK_LEFT, 0, 0, {}},
         {"page down moves nothing", WM_KEYDOWN, VK_NEXT, 0, 0, {}},
         {"a click selects its box", WM_LBUTTONDOWN, 0, centre(5), 5, {kMoved}},
         {"a double click on the selected box chooses it", WM_LBUTTONDBLCLK, 0, centre(5), 5, {kChosen}},
         {"a double click on another box selects and chooses", WM_LBUTTONDBLCLK, 0, centre(6), 6,
          {kMoved, kChosen}},
         {"a click between boxes does nothing", WM_LBUTTONDOWN, 0, At(POINT{1, 1}), 6, {}},
         {"a character does nothing", WM_CHAR, 'a', 0, 6, {}}},
        ColorGridSelection);
    // After the steps the grid holds the keyboard focus.
    EXPECT_EQ(GetFocus(), grid);

    // Clearing the selection directly, outside Run, so the next single step starts with nothing
    // selected.
    SelectColorGridBox(grid, -1);
    Run({{"left with nothing selected takes the first box", WM_KEYDOWN, VK_LEFT, 0, 0, {kMoved}}},
        ColorGridSelection);
    SelectColorGridBox(grid, -1);
    Run({{"right with nothing selected takes the first box", WM_KEYDOWN, VK_RIGHT, 0, 0, {kMoved}}},
        ColorGridSelection);
}

TEST_F(PickerControls, ListKeysClicksWheelAndLetters) {
    EnsureFileListClass();
    // Each row is the line height plus two pixels; the list's height adds four pixels to five such
    // rows.
    const int rowHeight = pel::ctl::LineHeight() + 2;
    // Five rows shown, so a page is four; twenty entries "afile" to "tfile".
    HWND list = MakeControl(kFileListClass, 200, 4 + 5 * rowHeight);
    std::vector<FileListEntry> entries;
    // Twenty entries, indices 0 for "afile" to 19 for "tfile", none of them folders.
    for (char c = 'a'; c <= 't'; ++c)
        entries.push_back({std::string(1, c) + "file", false});
    SetFileListEntries(list, entries, -1);
    // Centre of the shown row counted from the top after a two-pixel margin; clicking it reveals
    // which entry is there and so how far the list is scrolled.
    auto row = [&](int shown) { return At(POINT{20, 2 + shown * rowHeight + rowHeight / 2}); };
    // Trace: page down 0 to 4 to 8 leaves rows 4..8 shown, so row 0 is 4; end shows 15..19; page
    // up from 15 gives 11 at the top, so row 1 is 12; the wheel moves the top from 11 to 8, then
    // down six to 14; 'C' from 14 wraps to "cfile" at 2, ignoring case.
    Run({{"down with nothing selected takes the first", WM_KEYDOWN, VK_DOWN, 0, 0, {kMoved}},
         {"up at the first stays", WM_KEYDOWN, VK_UP, 0, 0, {}},
         {"page down goes a page less one row", WM_KEYDOWN, VK_NEXT, 0, 4, {kMoved}},
         {"page down again", WM_KEYDOWN, VK_NEXT, 0, 8, {kMoved}},
         {"the list scrolled so the selection is the last row shown", WM_LBUTTONDOWN, 0, row(0), 4, {kMoved}},
         {"end", WM_KEYDOWN, VK_END, 0, 19, {kMoved}},
         {"down at the last stays", WM_KEYDOWN, VK_DOWN, 0, 19, {}},
         {"end scrolled to the bottom", WM_LBUTTONDOWN, 0, row(0), 15, {kMoved}},
         {"page up", WM_KEYDOWN, VK_PRIOR, 0, 11, {kMoved}},
         {"page up scrolled the selection to the top", WM_LBUTTONDOWN, 0, row(1), 12, {kMoved}},
         {"up", WM_KEYDOWN, VK_UP, 0, 11, {kMoved}},
         {"backspace asks for the parent folder", WM_KEYDOWN, VK_BACK, 0, 11, {kListUp}},
         {"the wheel up scrolls three rows", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 11, {}},
         {"...so the top row is three higher", WM_LBUTTONDOWN, 0, row(0), 8, {kMoved}},
         {"the wheel down two notches", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0, 8,
          {}},
         {"...scrolls six rows", WM_LBUTTONDOWN, 0, row(0), 14, {kMoved}},
         {"a letter jumps to the next entry that starts with it", WM_CHAR, 'C', 0, 2, {kMoved}},
         {"a letter with none after the selection wraps", WM_CHAR, 'b', 0, 1, {kMoved}},
         {"a letter no entry starts with moves nothing", WM_CHAR, 'z', 0, 1, {}},
         {"home", WM_KEYDOWN, VK_HOME, 0, 0, {kMoved}},
         {"a double click selects and opens", WM_LBUTTONDBLCLK, 0, row(2), 2, {kMoved, kChosen}},
         {"a click on the last row shown", WM_LBUTTONDOWN, 0, row(4), 4, {kMoved}},
         {"left moves nothing", WM_KEYDOWN, VK_LEFT, 0, 4, {}}},
        FileListSelection);
    // After the steps the list holds the keyboard focus.
    EXPECT_EQ(GetFocus(), list);
}

// Names are the file system's UTF-8; a typed character arrives as a byte of
// the code page (Windows-1252 here: 0xC4 "Ä", 0xE4 "ä") or, for one the code
// page lacks, as its UTF-16 unit.
TEST_F(PickerControls, ListLettersInAnyScriptJumpInEitherCase) {
    EnsureFileListClass();
    // Eight rows tall, so all eight entries are shown at once.
    HWND list = MakeControl(kFileListClass, 200, 4 + 8 * (pel::ctl::LineHeight() + 2));
    const char* const arger = "\xC3\x84rger.txt";  // Ärger.txt
    const char* const privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.pmt";  // Привет.pmt
    const char* const agypten = "\xC3\xA4gypten";  // ägypten
    const char* const prival = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBB";  // привал
    const char* const smile = "\xF0\x9F\x98\x80 smile";  // U+1F600
    const char* const nihon = "\xE6\x97\xA5\xE6\x9C\xAC.pmt";  // 日本.pmt, three bytes a character
    const char* const sarka = "\xC5\xA0\xC3\xA1rka.pmt";           // Šárka.pmt
    SetFileListEntries(list,
                       {{arger, false},
                        {privet, false},
                        {"zeta", false},
                        {agypten, false},
                        {prival, false},
                        {smile, false},
                        {nihon, false},
                        {sarka, false}},
                       -1);
    // Trace: 0xE4 with nothing selected finds Ärger at 0 ignoring case, again ägypten at 3; 0xC4
    // from 3 wraps to 0; surrogate halves alone move nothing, so the smile entry is never reached
    // this way.
    Run({{"a code-page letter finds its capital", WM_CHAR, 0xE4, 0, 0, {kMoved}},
         {"...and then its small letter", WM_CHAR, 0xE4, 0, 3, {kMoved}},
         {"the capital code-page letter wraps to the first", WM_CHAR, 0xC4, 0, 0, {kMoved}},
         {"a small Cyrillic letter finds its capital", WM_CHAR, 0x43F, 0, 1, {kMoved}},
         {"...and then its small letter", WM_CHAR, 0x43F, 0, 4, {kMoved}},
         {"the capital Cyrillic letter wraps", WM_CHAR, 0x41F, 0, 1, {kMoved}},
         {"a Latin capital finds a small letter", WM_CHAR, 'Z', 0, 2, {kMoved}},
         {"a letter no entry starts with moves nothing", WM_CHAR, 0x3B1, 0, 2, {}},
         {"half of a pair moves nothing", WM_CHAR, 0xD83D, 0, 2, {}},
         {"the other half neither", WM_CHAR, 0xDE00, 0, 2, {}},
         {"a character of three bytes", WM_CHAR, 0x65E5, 0, 6, {kMoved}},
         // Windows-1252 has the capital S with caron (U+0160) at 0x8A,
         // where Latin-1 has a control.
         {"a code-page letter beyond Latin-1", WM_CHAR, 0x8A, 0, 7, {kMoved}}},
        FileListSelection);
}

// Neither empty control selects anything or notifies the parent for these keys or a double click.
TEST_F(PickerControls, EmptyControlsTakeKeysAndClicksWithoutTelling) {
    EnsureColorGridClass();
    EnsureFileListClass();
    for (const char* cls : {kColorGridClass, kFileListClass}) {
        // The returned handle is not needed: MakeControl has already made the new control the one
        // Run drives.
        MakeControl(cls, 120, 90);
        // Comparing pointers works because cls iterates over the same two constants.
        int (*selection)(HWND) = cls == kColorGridClass ? ColorGridSelection : FileListSelection;
        Run({{"end", WM_KEYDOWN, VK_END, 0, -1, {}},
             {"down", WM_KEYDOWN, VK_DOWN, 0, -1, {}},
             {"a double click", WM_LBUTTONDBLCLK, 0, At(POINT{10, 10}), -1, {}}},
            selection);
    }
}

}  // namespace
