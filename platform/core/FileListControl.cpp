#include "platform/core/FileListControl.h"

#include <algorithm>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/PickerControl.h"
#include "platform/core/UserExtras.h"

namespace pel::dlg {
namespace {

constexpr int kInset = 2;
constexpr int kThumbWidth = 5;

struct ListState : PickerState {
    int Count() const override { return static_cast<int>(entries.size()); }
    void Paint(HWND h, Surface& s) override;
    int ItemAt(HWND h, POINT p) const override;
    bool KeyTarget(HWND h, WPARAM key, int& to) override;
    void Reveal(HWND h) override;
    LRESULT Other(HWND h, UINT m, WPARAM w, LPARAM l) override;

    std::vector<FileListEntry> entries;
    int top = 0;  // the first entry shown
};

ListState* State(HWND h) { return reinterpret_cast<ListState*>(GetWindowLongPtrA(h, 0)); }

int RowHeight() { return ctl::LineHeight() + 2; }

int VisibleRows(HWND h) {
    RECT c;
    GetClientRect(h, &c);
    return std::max(1, static_cast<int>(c.bottom - 2 * kInset) / RowHeight());
}

std::string Shown(const FileListEntry& e) { return e.folder && e.name != ".." ? e.name + "/" : e.name; }

void ScrollIntoView(HWND h, ListState* st) {
    int rows = VisibleRows(h);
    int count = static_cast<int>(st->entries.size());
    if (st->selected >= 0) {
        if (st->selected < st->top)
            st->top = st->selected;
        if (st->selected >= st->top + rows)
            st->top = st->selected - rows + 1;
    }
    st->top = std::max(0, std::min(st->top, count - rows));
}

void ListState::Paint(HWND h, Surface& s) {
    RECT c;
    GetClientRect(h, &c);
    bool enabled = IsWindowEnabled(h) != FALSE;
    ctl::Fill(s, c, enabled ? RGB(255, 255, 255) : RGB(212, 208, 200));
    int rows = VisibleRows(h);
    int count = static_cast<int>(entries.size());
    int rh = RowHeight();
    int right = c.right - kInset - (count > rows ? kThumbWidth + 1 : 0);
    for (int i = top; i < count && i < top + rows; ++i) {
        int y = kInset + (i - top) * rh;
        RECT row{kInset, y, right, y + rh};
        COLORREF ink = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
        if (i == selected) {
            ctl::Fill(s, row, focused ? RGB(10, 36, 106) : RGB(192, 192, 192));
            if (focused)
                ink = RGB(255, 255, 255);
        }
        const std::u16string text = Utf8ToUtf16(Shown(entries[static_cast<size_t>(i)]));
        // Long names are cut at the list's edge, never inside a character.
        size_t n = text.size();
        while (n > 0 && 4 + ctl::TextWidthW(text.data(), n) > right - kInset) {
            --n;
            if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
                --n;
        }
        ctl::TextW(s, kInset + 2, y + 1, text.data(), n, ink);
    }
    if (count > rows) {
        // Where the shown rows stand in the whole list.
        int track = c.bottom - 2 * kInset;
        int thumbTop = kInset + track * top / count;
        int thumbBottom = kInset + track * std::min(count, top + rows) / count;
        ctl::Fill(s, RECT{right + 1, kInset, c.right - kInset, c.bottom - kInset}, RGB(232, 232, 232));
        ctl::Fill(s, RECT{right + 1, thumbTop, c.right - kInset, std::max(thumbBottom, thumbTop + 4)},
                  RGB(128, 128, 128));
    }
    ctl::Bevel(s, c, false);
}

int ListState::ItemAt(HWND, POINT p) const {
    if (p.y < kInset)
        return -1;
    int i = top + (p.y - kInset) / RowHeight();
    return i < static_cast<int>(entries.size()) ? i : -1;
}

// The first character of a name, the file system's UTF-8.
char16_t FirstCharacter(const std::string& name) {
    const std::u16string first = Utf8ToUtf16(std::string_view(name).substr(0, std::min<size_t>(name.size(), 4)));
    return first.empty() ? 0 : first[0];
}

// The next entry after the selection whose name starts with the character
// (a letter in either case).
int NextStartingWith(const ListState* st, char16_t ch) {
    const char16_t wanted = LowerCaseOf(ch);
    int count = static_cast<int>(st->entries.size());
    for (int k = 1; k <= count; ++k) {
        int i = (std::max(st->selected, -1) + k) % count;
        if (LowerCaseOf(FirstCharacter(st->entries[static_cast<size_t>(i)].name)) == wanted)
            return i;
    }
    return -1;
}

void ListState::Reveal(HWND h) { ScrollIntoView(h, this); }

// The arrows go entry by entry, Page Up and Page Down by a list's height
// less one; Backspace asks for the parent folder.
bool ListState::KeyTarget(HWND h, WPARAM key, int& to) {
    int page = std::max(1, VisibleRows(h) - 1);
    switch (key) {
    case VK_UP: to = selected - 1; return true;
    case VK_DOWN: to = selected + 1; return true;
    case VK_PRIOR: to = selected - page; return true;
    case VK_NEXT: to = std::max(selected, 0) + page; return true;
    case VK_BACK: NotifyParent(h, kListUp); return false;
    default: return false;
    }
}

// The wheel scrolls three entries a notch; a typed character selects the
// next entry that starts with it.
LRESULT ListState::Other(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_MOUSEWHEEL: {
        int notches = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
        int count = static_cast<int>(entries.size());
        top = std::max(0, std::min(top - 3 * notches, count - VisibleRows(h)));
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_CHAR: {
        // A typed character is a byte of the code page, or above 0xFF the
        // UTF-16 unit of one the code page lacks (half of a pair, beyond
        // the basic plane, starts no jump).
        const char16_t ch = w <= 0xFF ? AnsiToUtf16(std::string(1, static_cast<char>(w)))[0]
                                      : static_cast<char16_t>(w);
        if (ch > ' ' && ch != 0x7F && (ch < 0xD800 || ch > 0xDFFF)) {
            int i = NextStartingWith(this, ch);
            if (i >= 0)
                Select(h, *this, i);
        }
        return 0;
    }
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

}  // namespace

void EnsureFileListClass() {
    [[maybe_unused]] static const bool registered = RegisterControlClass(
        kFileListClass, ControlProc<ListState, PaintPicker, PickerMessage>, CS_DBLCLKS, sizeof(void*));
}

void SetFileListEntries(HWND list, std::vector<FileListEntry> entries, int selected) {
    ListState* st = State(list);
    if (!st)
        return;
    st->entries = std::move(entries);
    int count = static_cast<int>(st->entries.size());
    st->selected = selected >= 0 && selected < count ? selected : -1;
    st->top = 0;
    ScrollIntoView(list, st);
    InvalidateRect(list, nullptr, TRUE);
}

void SelectFileListEntry(HWND list, int index) {
    if (ListState* st = State(list))
        Select(list, *st, index);
}

int FileListSelection(HWND list) {
    ListState* st = State(list);
    return st ? st->selected : -1;
}

const std::vector<FileListEntry>* FileListEntries(HWND list) {
    ListState* st = State(list);
    return st ? &st->entries : nullptr;
}

}  // namespace pel::dlg
