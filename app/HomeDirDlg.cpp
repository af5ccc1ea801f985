#include "app/HomeDirDlg.h"

#include <algorithm>
#include <string>

#include "app/Preferences.h"
#include "foundation/MessageText.h"
#include "foundation/ParsedDirName.h"
#include "foundation/ProcessObjects.h"
#include "foundation/RegistryValues.h"
#include "graphics/MessageBoxes.h"
#include "win/files.h"
#include "win/registry.h"

HomeDirDlg* homeDirDlg = nullptr;

namespace {

// A path the system holds, a mount point among them, with its closing zero.
constexpr u32 kPathRoom = 4096;
const char* const kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void Complain(HWND owner, const MessageText& text) {
    ShowMessageText(owner, text, programTitle, MB_OK | MB_ICONEXCLAMATION);
}
void Complain(HWND owner, const char* text) { Complain(owner, MessageText(text)); }

}  // namespace

HomeDirDefaults::HomeDirDefaults() : documents("") {
    ReadRegistryText(HKEY_CURRENT_USER, kShellFoldersKey, "Personal", documents);
    if (documents.Length() > 1 && documents.Text()[documents.Length() - 1] == '/')
        documents.DropLastChar();
    documents.Append("/Pelmaret");
}

HomeDirDlg::HomeDirDlg(HWND h)
    : dialog(h), edit(GetDlgItem(h, kHomeDirEditId)), ok(GetDlgItem(h, kHomeDirOkId)), stored("") {}

bool HomeDirDlg::Validate() {
    // The field holds the folder's name as the file system names it, its
    // UTF-8 in any script and of any length; it is taken whole, made and
    // stored so.
    std::string text(static_cast<size_t>(std::max(GetWindowTextLengthA(edit), 0)) + 1, '\0');
    GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    ParsedDirName parsed{StringA(text.c_str())};
    if (!parsed.driveKnown) {
        Complain(dialog, "Wrong drive letter in the Home directory name.");
        return false;
    }
    if (!parsed.valid) {
        Complain(dialog, "You have entered a wrong Home directory name.");
        return false;
    }
    // A separator at the end is dropped, so that names inside the folder
    // are its name, '/' and theirs.
    StringA folder(parsed.normalised.Text());
    if (folder.Length() > 1 && folder.Text()[folder.Length() - 1] == '/')
        folder.DropLastChar();
    if (GetDriveTypeA(folder.Text()) == DRIVE_CDROM) {
        char mount[kPathRoom] = "/";
        GetVolumePathNameA(folder.Text(), mount, sizeof mount);
        Complain(dialog, MessageText("The drive ").Name(mount).Words(" is a CD-ROM."));
        return false;
    }
    StringA prefix("");
    while (parsed.NextPrefix(prefix))
        CreateDirectoryA(prefix.Text(), nullptr);  // one that exists or cannot be made is passed over
    // What could not be made, or may not be written, is no home folder.
    const DWORD attributes = GetFileAttributesA(folder.Text());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        Complain(dialog, "You have entered a wrong Home directory name.");
        return false;
    }
    return WriteRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, folder.Text(),
                              folder.Length() + 1);
}

INT_PTR HomeDirDlgProc(HWND h, UINT message, WPARAM w, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        delete homeDirDlg;
        homeDirDlg = new HomeDirDlg(h);
        // Centred across the desktop, at 5/8 of the height it leaves free.
        RECT desktop, box;
        GetWindowRect(GetDesktopWindow(), &desktop);
        GetWindowRect(h, &box);
        const int width = box.right - box.left, height = box.bottom - box.top;
        const int x = desktop.left + (desktop.right - desktop.left - width) / 2;
        const int y = desktop.top + (desktop.bottom - desktop.top - height) / 8 * 5;
        SetWindowPos(h, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        SetFocus(homeDirDlg->ok);
        if (ReadRegistryText(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", homeDirDlg->stored)) {
            SetWindowTextA(homeDirDlg->edit, homeDirDlg->stored.Text());
        } else {
            SetWindowTextA(homeDirDlg->edit, homeDirDlg->defaults.documents.Text());
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case kHomeDirOkId:
            if (homeDirDlg && homeDirDlg->Validate())
                EndDialog(h, 1);
            return TRUE;
        case kHomeDirCancelId:
        case IDCANCEL:  // Escape
            EndDialog(h, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(h, 0);
        return TRUE;
    case WM_DESTROY:
        delete homeDirDlg;
        homeDirDlg = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
