/*
 * Runs the layer's own modal open or save dialog over the POSIX file system: a folder label, a
 * list of the folder's entries, a name field, a list of file types, and OK and Cancel. The
 * OwnDialog data holds the request, the folder being shown, any pattern typed in place of a type,
 * and the chosen path. Refill rebuilds the list and the label from the folder and the patterns,
 * and after the start only Navigate changes the folder. OK, or opening an entry in the list, goes
 * to Accept, which moves to a folder, adopts a pattern, or sets chosen and ends the dialog.
 * AskFileOwnDialog works out the starting folder and name, runs the dialog and answers chosen.
 */
#include "platform/core/OwnFileDialog.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <strings.h>

#include "platform/core/CodePage.h"
#include "platform/core/ControlPaint.h"
#include "platform/core/Controls.h"
#include "platform/core/DialogManager.h"
#include "platform/core/FileListControl.h"
#include "platform/core/OwnDialogParts.h"

namespace pel {
namespace {

using dlg::FileListEntry;

// Pixel layout: a dialog 460 wide, label and button columns 80 wide, a list 12 rows tall and a
// types list 3 rows tall.
constexpr int kMargin = 10;
constexpr int kWidth = 460;
constexpr int kLabelWidth = 80;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kListRows = 12;
constexpr int kTypeRows = 3;

struct OwnDialog {
    // Points at the caller's request and is read for its filters; it is valid for the whole of
    // AskFileOwnDialog.
    const headless::FileDialogRecord* request = nullptr;
    // Resolved by Canonical, unless realpath failed on it.
    std::string folder;
    // A pattern typed into the name field, in force until a type is chosen.
    std::string typedPattern;
    // Set only when Accept ends the dialog with a file; empty otherwise.
    std::string chosen;
};

// stat follows links, so a link to a folder counts as a folder; any failure counts as not one.
bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// realpath resolves ".", ".." and links. On failure, such as a path that does not exist, the path
// comes back unchanged.
std::string Canonical(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out = real;
    std::free(real);
    return out;
}

// An absolute name replaces the folder. Otherwise the two are joined with one slash: ("/", "a")
// gives "/a" and ("/home", "a") gives "/home/a".
std::string Join(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/')
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A typed pattern wins, else the selected type's patterns. No selection, or one past the filters,
// gives "*.*", which MatchesFilter takes as every name.
std::string CurrentPatterns(HWND h, const OwnDialog& d) {
    if (!d.typedPattern.empty())
        return d.typedPattern;
    int i = dlg::FileListSelection(GetDlgItem(h, kOwnDialogTypes));
    const auto& filters = d.request->filters;
    return i >= 0 && static_cast<size_t>(i) < filters.size() ? filters[static_cast<size_t>(i)].second : "*.*";
}

// Orders names ignoring case, and breaks ties with a byte compare, so "A" and "a" always come in
// one order, "A" first.
bool NameLess(const FileListEntry& a, const FileListEntry& b) {
    int c = strcasecmp(a.name.c_str(), b.name.c_str());
    return c != 0 ? c < 0 : a.name < b.name;
}

// The folder's entries: its parent, its sub-folders, then the files that
// match the patterns; hidden entries are left out.
std::vector<FileListEntry> ListFolder(const std::string& folder, const std::string& patterns) {
    std::vector<FileListEntry> folders, files;
    // A folder that cannot be opened gives an empty listing, leaving only "..".
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            // A leading dot also drops readdir's own "." and "..", and ".." is put back at the top
            // below.
            if (name.empty() || name[0] == '.')
                continue;
            // Sub-folders are listed whatever the patterns; only files are filtered.
            if (IsFolder(Join(folder, name)))
                folders.push_back({name, true});
            else if (MatchesFilter(name, patterns))
                files.push_back({name, false});
        }
        closedir(dir);
    }
    std::sort(folders.begin(), folders.end(), NameLess);
    std::sort(files.begin(), files.end(), NameLess);
    std::vector<FileListEntry> out;
    if (folder != "/")
        out.push_back({"..", true});
    out.insert(out.end(), folders.begin(), folders.end());
    out.insert(out.end(), files.begin(), files.end());
    return out;
}

// The folder's path as shown (UTF-8, for a label that shows a name): its
// tail when it is too wide, cut between characters.
std::string ShownFolder(const std::string& folder, int width) {
    // Widths are measured on UTF-16 units. A cut never falls on a low surrogate, so no pair is
    // split. Each step drops one more leading unit until "..." plus the tail fits; if none fits,
    // only "..." is left.
    const std::u16string units = Utf8ToUtf16(folder);
    if (ctl::TextWidthW(units.data(), units.size()) <= width)
        return folder;
    for (size_t cut = 1; cut < units.size(); ++cut) {
        if (units[cut] >= 0xDC00 && units[cut] <= 0xDFFF)
            continue;
        const std::u16string tail = u"..." + units.substr(cut);
        if (ctl::TextWidthW(tail.data(), tail.size()) <= width)
            return Utf16ToUtf8(tail);
    }
    return "...";
}

void Refill(HWND h, OwnDialog& d) {
    HWND list = GetDlgItem(h, kOwnDialogList);
    dlg::SetFileListEntries(list, ListFolder(d.folder, CurrentPatterns(h, d)), -1);
    HWND shown = GetDlgItem(h, kOwnDialogFolder);
    RECT r;
    // The client rectangle's right edge is its width, since its left edge is 0.
    GetClientRect(shown, &r);
    SetWindowTextA(shown, ShownFolder(d.folder, r.right).c_str());
}

// Probes the target with opendir first, so a folder that cannot be opened beeps and leaves the
// dialog where it was. Answers whether the folder changed.
bool Navigate(HWND h, OwnDialog& d, const std::string& to) {
    std::string target = Canonical(to);
    DIR* probe = opendir(target.c_str());
    if (!probe) {
        MessageBeep(0);
        return false;
    }
    closedir(probe);
    d.folder = target;
    Refill(h, d);
    return true;
}

// The root has no parent; elsewhere ".." is joined on and Canonical resolves it.
void NavigateUp(HWND h, OwnDialog& d) {
    if (d.folder != "/")
        Navigate(h, d, Join(d.folder, ".."));
}

// Null when nothing is selected or the selection is past the entries.
const FileListEntry* SelectedEntry(HWND h) {
    HWND list = GetDlgItem(h, kOwnDialogList);
    int i = dlg::FileListSelection(list);
    const auto* entries = dlg::FileListEntries(list);
    return entries && i >= 0 && static_cast<size_t>(i) < entries->size() ? &(*entries)[static_cast<size_t>(i)]
                                                                           : nullptr;
}

// OK: opens a folder (the selected one when the list has the keyboard, or
// one named in the name field), takes a typed pattern as the filter, or
// ends the dialog with the named file.
void Accept(HWND h, OwnDialog& d) {
    HWND nameField = GetDlgItem(h, kOwnDialogName);
    const FileListEntry* selected = SelectedEntry(h);
    bool fromList = GetFocus() == GetDlgItem(h, kOwnDialogList);
    // A selected folder opens when the list has the focus or the name field is empty; otherwise
    // the typed text takes precedence over the selection.
    if (selected && selected->folder && (fromList || dlg::WindowText(nameField).empty())) {
        Navigate(h, d, Join(d.folder, selected->name));
        return;
    }
    std::string text = dlg::WindowText(nameField);
    // An empty field falls back to the selected entry's name; with neither, the only result is a
    // beep.
    if (text.empty() && selected)
        text = selected->name;
    if (text.empty()) {
        MessageBeep(0);
        return;
    }
    // Any * or ? makes the text a filter. It replaces the type's patterns until a type is picked,
    // and the dialog stays open.
    if (text.find_first_of("*?") != std::string::npos) {
        d.typedPattern = text;
        Refill(h, d);
        return;
    }
    std::string path = Join(d.folder, text);
    if (IsFolder(path)) {
        // The name field is cleared only when the move succeeded.
        if (Navigate(h, d, path))
            SetWindowTextA(nameField, "");
        return;
    }
    // Nothing checks here that the file exists, so a new name, as for saving, is accepted.
    d.chosen = path;
    EndDialog(h, IDOK);
}

// Handles the list and types notices passed on by the shared procedure; other ids answer FALSE.
INT_PTR Command(HWND h, OwnDialog& d, int id, WORD code) {
    switch (id) {
    case kOwnDialogList:
        if (code == dlg::kListUp) {
            NavigateUp(h, d);
        } else if (code == dlg::kListOpen) {
            Accept(h, d);
        } else if (code == dlg::kListSelectionChanged) {
            const FileListEntry* e = SelectedEntry(h);
            // Selecting a file copies its name into the name field; selecting a folder leaves the
            // field as it is.
            if (e && !e->folder)
                SetWindowTextA(GetDlgItem(h, kOwnDialogName), e->name.c_str());
        }
        return TRUE;
    case kOwnDialogTypes:
        if (code == dlg::kListSelectionChanged) {
            // Picking a type drops any typed pattern so that the type's patterns apply.
            d.typedPattern.clear();
            Refill(h, d);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

dlg::DialogSpec BuildSpec(bool save) {
    int lh = ctl::LineHeight();
    int row = lh + 2;
    int field = lh + 8;
    dlg::DialogSpec spec;
    spec.pixels = true;
    spec.caption = FileDialogCaption(save);
    auto add = [&spec](dlg::ItemKind kind, int id, RECT r, const char* text, const char* cls = "",
                       DWORD style = 0) { dlg::AddItem(spec, kind, id, r, text, cls, style); };
    int x1 = kMargin + kLabelWidth;
    // x1 is where the fields start after the labels; x2 is where the button column's margin
    // begins: 460-10-80-10 = 360.
    int x2 = kWidth - kMargin - kButtonWidth - kMargin;
    int y = kMargin;
    add(dlg::ItemKind::Static, -1, RECT{kMargin, y + 2, x1, y + 2 + lh}, "Look in:");
    // The folder and the name field hold names as the file system has them.
    add(dlg::ItemKind::Static, kOwnDialogFolder, RECT{x1, y + 2, kWidth - kMargin, y + 2 + lh}, "", "",
        dlg::kNameStyle);
    y += field + 4;
    int listBottom = y + kListRows * row + 4;
    add(dlg::ItemKind::Custom, kOwnDialogList, RECT{kMargin, y, kWidth - kMargin, listBottom}, "",
        dlg::kFileListClass);
    // Created in the order of the tab stops: list, name, types, OK, Cancel.
    y = listBottom + kMargin;
    // The types row sits below whichever is taller, the name field or a button.
    int typesY = y + std::max(field, kButtonHeight) + 6;
    add(dlg::ItemKind::Static, -1, RECT{kMargin, y + 4, x1, y + 4 + lh}, "File name:");
    add(dlg::ItemKind::Edit, kOwnDialogName, RECT{x1, y, x2, y + field}, "", "", dlg::kNameStyle);
    add(dlg::ItemKind::Static, -1, RECT{kMargin, typesY + 4, x1, typesY + 4 + lh}, "Files of type:");
    add(dlg::ItemKind::Custom, kOwnDialogTypes, RECT{x1, typesY, x2, typesY + kTypeRows * row + 4}, "",
        dlg::kFileListClass);
    add(dlg::ItemKind::DefButton, IDOK, RECT{x2 + kMargin, y, kWidth - kMargin, y + kButtonHeight},
        save ? "Save" : "Open");
    add(dlg::ItemKind::Button, IDCANCEL, RECT{x2 + kMargin, typesY, kWidth - kMargin, typesY + kButtonHeight},
        "Cancel");
    y = typesY;
    // The dialog ends one margin below the types list.
    spec.r = RECT{0, 0, kWidth, y + kTypeRows * row + 4 + kMargin};
    return spec;
}

// The filter in force at the start: the custom one (listed first) for index
// 0, else the request's index counted from 1 among the others.
int StartFilter(const headless::FileDialogRecord& r) {
    int n = static_cast<int>(r.filters.size());
    // Example: with three filters and no custom one, filterIndex 2 gives 1, and filterIndex 0
    // gives -1, which is clamped to 0. With a custom filter, index 0 selects it. No filters gives
    // -1, meaning no selection.
    int i = r.customFilter ? static_cast<int>(r.filterIndex) : static_cast<int>(r.filterIndex) - 1;
    return n == 0 ? -1 : std::max(0, std::min(i, n - 1));
}

}  // namespace

// Splits on ';' and trims spaces from each piece; the <= bound also visits an empty last piece,
// which matches nothing. "*.*" and "*" are checked by hand so that names without a dot match too;
// the rest go to fnmatch with FNM_CASEFOLD.
bool MatchesFilter(const std::string& name, const std::string& patterns) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        // An all-space piece is cleared entirely, since find_first_not_of gives npos and erase
        // then removes everything.
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        if (p == "*.*" || p == "*")
            return true;
        if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

ChooserOutcome AskFileOwnDialog(const headless::FileDialogRecord& request, std::string* path) {
    dlg::EnsureFileListClass();
    OwnDialog d;
    d.request = &request;
    // The start: the initial folder (the current one when it is missing),
    // or the folder of an initial name given with its path.
    std::string name = request.initialName;
    std::string folder = request.initialFolder;
    // A name with a slash may carry its folder. With folder "/tmp" and name "docs/a.txt", the
    // dialog starts in "/tmp/docs/" with "a.txt", but only when that folder exists; otherwise the
    // whole name stays in the field.
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        std::string nameFolder = Join(folder.empty() ? "." : folder, name.substr(0, slash + 1));
        if (IsFolder(nameFolder)) {
            folder = nameFolder;
            name = name.substr(slash + 1);
        }
    }
    // A missing start folder, or one that is not a folder, falls back to the process's current
    // folder.
    if (folder.empty() || !IsFolder(folder))
        folder = ".";
    d.folder = Canonical(folder);

    // Labels each type "name (patterns)", converted from the ANSI code page to UTF-8, and selects
    // the start filter before Refill, because CurrentPatterns reads that selection. Answers the
    // name field to take the focus.
    auto fill = [&](HWND h) {
        std::vector<FileListEntry> types;
        for (const auto& f : request.filters)
            types.push_back({AnsiToUtf8(f.first + " (" + f.second + ")"), false});
        dlg::SetFileListEntries(GetDlgItem(h, kOwnDialogTypes), types, StartFilter(request));
        Refill(h, d);
        HWND nameField = GetDlgItem(h, kOwnDialogName);
        SetWindowTextA(nameField, name.c_str());
        return nameField;
    };
    std::optional<INT_PTR> result = dlg::RunOwnDialog(BuildSpec(request.save), request.owner, d,
                                                      dlg::OwnDialogProc<OwnDialog, Accept, Command>, fill);
    if (!result)
        return ChooserOutcome::Unavailable;
    // Anything but OK with a chosen path is reported as cancelled.
    if (*result != IDOK || d.chosen.empty())
        return ChooserOutcome::Cancelled;
    *path = d.chosen;
    return ChooserOutcome::Chosen;
}

}  // namespace pel
