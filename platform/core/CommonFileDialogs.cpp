// GetOpenFileNameA and GetSaveFileNameA: the backend shows a dialog and
// hands back a path; this layer applies the request's rules to it (the
// default extension, the folder and file that must exist, the question
// before overwriting) and fills the caller's buffer.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/FileDialogBackend.h"
#include "platform/core/SystemMessages.h"
#include "win/commdlg.h"
#include "win/errors.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

thread_local DWORD lastDialogError = 0;

// A user who keeps choosing names that do not fit the request ends up
// cancelling after this many tries.
constexpr int kMaxTries = 16;

void ReadFilters(LPCSTR list, std::vector<std::pair<std::string, std::string>>* out) {
    if (!list) return;
    while (*list) {
        std::string description = list;
        list += description.size() + 1;
        std::string pattern = list;
        out->emplace_back(description, pattern);
        if (!*list) break;
        list += pattern.size() + 1;
    }
}

bool Exists(const std::string& path, bool* isFolder) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    if (isFolder) *isFolder = S_ISDIR(st.st_mode);
    return true;
}

// Whether the file system refuses the path for its length: the whole path,
// or one of its names, longer than it takes.
bool TooLongForTheFileSystem(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) != 0 && errno == ENAMETOOLONG;
}

// A message about a file or folder: its name as the file system spells it
// (UTF-8, shown in any script), then the words of the message.
int NameMessage(HWND owner, const std::string& name, const char* words, const char* caption, UINT type) {
    const std::u16string text = pel::Utf8ToUtf16(name) + pel::AnsiToUtf16(words);
    return MessageBoxW(owner, text.c_str(), pel::AnsiToUtf16(caption).c_str(), type);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the name ends in "." and the extension, letter case aside.
bool EndsInExtension(const std::string& name, const std::string& extension) {
    return name.size() > extension.size() && name[name.size() - extension.size() - 1] == '.' &&
           strcasecmp(name.c_str() + (name.size() - extension.size()), extension.c_str()) == 0;
}

// Whether the default extension goes after the chosen name: a name without
// an extension gets it; a save that offers its default type alone writes
// that type, so there any name not ending in it gets it ("Version 1.2",
// "letter.txt").
bool NeedsDefaultExtension(const pel::headless::FileDialogRecord& request, const std::string& name) {
    const std::string& extension = request.defaultExtension;
    if (extension.empty())
        return false;
    if (name.find('.') == std::string::npos)
        return true;
    const bool onlyItsType =
        request.save && request.filters.size() == 1 && request.filters[0].second == "*." + extension;
    return onlyItsType && !EndsInExtension(name, extension);
}

BOOL RunFileDialog(LPOPENFILENAMEA r, bool save) {
    lastDialogError = 0;
    if (!r || !r->lpstrFile || r->nMaxFile == 0) {
        lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    pel::headless::FileDialogRecord request;
    request.save = save;
    request.owner = r->hwndOwner;
    request.initialFolder = r->lpstrInitialDir ? r->lpstrInitialDir : "";
    request.initialName = std::string(r->lpstrFile, strnlen(r->lpstrFile, r->nMaxFile));
    request.defaultExtension = r->lpstrDefExt ? r->lpstrDefExt : "";
    ReadFilters(r->lpstrCustomFilter, &request.filters);
    request.customFilter = !request.filters.empty();
    ReadFilters(r->lpstrFilter, &request.filters);
    request.filterIndex = r->nFilterIndex;
    request.flags = r->Flags;

    for (int tries = 0; tries < kMaxTries; ++tries) {
        std::string path;
        pel::ChooserOutcome outcome =
            pel::BackendIsHeadless() ? pel::AskFileHeadless(request, &path) : pel::AskFileX11(request, &path);
        if (outcome == pel::ChooserOutcome::Unavailable) lastDialogError = CDERR_INITIALIZATION;
        if (outcome == pel::ChooserOutcome::Failed) lastDialogError = CDERR_DIALOGFAILURE;
        if (outcome != pel::ChooserOutcome::Chosen) return FALSE;
        if (path.empty()) continue;
        if (path[0] != '/') path = (request.initialFolder.empty() ? "." : request.initialFolder) + "/" + path;
        size_t nameStart = path.rfind('/') + 1;
        if (NeedsDefaultExtension(request, path.substr(nameStart)))
            path += "." + request.defaultExtension;
        const std::string name = path.substr(nameStart);
        bool folderIsFolder = false, targetIsFolder = false;
        bool folderExists = Exists(FolderOf(path), &folderIsFolder) && folderIsFolder;
        bool targetExists = Exists(path, &targetIsFolder);
        const char* caption = pel::FileDialogCaption(save);
        // A name the file system refuses is said to be too long, not
        // missing; the person chooses again.
        if (TooLongForTheFileSystem(path)) {
            NameMessage(r->hwndOwner, name, ("\n" + pel::SystemReason(ERROR_FILENAME_EXCED_RANGE)).c_str(), caption,
                        MB_OK | MB_ICONWARNING);
            continue;
        }
        if ((r->Flags & OFN_PATHMUSTEXIST) && !folderExists) {
            NameMessage(r->hwndOwner, path, "\nThe path does not exist.\nCheck the path and try again.", caption,
                        MB_OK | MB_ICONWARNING);
            continue;
        }
        if (targetIsFolder) continue;
        if ((r->Flags & OFN_FILEMUSTEXIST) && !targetExists) {
            NameMessage(r->hwndOwner, name, "\nFile not found.\nCheck the file name and try again.", caption,
                        MB_OK | MB_ICONWARNING);
            continue;
        }
        if (save && (r->Flags & OFN_OVERWRITEPROMPT) && targetExists &&
            NameMessage(r->hwndOwner, name, " already exists.\nDo you want to replace it?", caption,
                        MB_YESNO | MB_ICONWARNING) != IDYES)
            continue;
        if (path.size() + 1 > r->nMaxFile) {
            lastDialogError = FNERR_BUFFERTOOSMALL;
            return FALSE;
        }
        memcpy(r->lpstrFile, path.c_str(), path.size() + 1);
        r->nFileOffset = WORD(nameStart);
        size_t dot = path.rfind('.');
        r->nFileExtension = WORD(dot != std::string::npos && dot >= nameStart ? dot + 1 : 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

namespace pel {
void SetCommonDialogError(DWORD error) { lastDialogError = error; }
}  // namespace pel

BOOL GetOpenFileNameA(LPOPENFILENAMEA request) { return RunFileDialog(request, false); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA request) { return RunFileDialog(request, true); }
DWORD CommDlgExtendedError() { return lastDialogError; }
