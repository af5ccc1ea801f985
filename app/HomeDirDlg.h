// The home-folder dialog (dialog resource 127): asks for the folder in which
// the open and save dialogs start, proposes the stored one or a folder
// "Pelmaret" in the user's documents folder, checks the name, makes the
// folder with every missing parent and stores it as "HomeDir". The name is
// the file system's (UTF-8, any script), typed into a name field, and the
// stored value is those bytes, read back unchanged.
#pragma once

#include "foundation/StringA.h"
#include "win/user.h"

constexpr int kHomeDirDialogId = 127;
constexpr int kHomeDirTextId = 161;
constexpr int kHomeDirEditId = 128;
constexpr int kHomeDirOkId = 162;
constexpr int kHomeDirCancelId = 163;

// The proposed folder: the documents folder (the user value "Personal"
// under the shell's folders key) with "/Pelmaret", or "/Pelmaret" alone.
struct HomeDirDefaults {
    HomeDirDefaults();
    StringA documents;
};

// The open dialog's state; one dialog at a time.
class HomeDirDlg {
public:
    explicit HomeDirDlg(HWND dialog);

    // The OK button's check: true when the folder was made and stored;
    // otherwise a message tells why and nothing is stored.
    bool Validate();

    HWND dialog;
    HWND edit;
    HWND ok;
    HomeDirDefaults defaults;
    StringA stored;
};

// The open dialog's state, null while none is open.
extern HomeDirDlg* homeDirDlg;

// Answers FALSE for every message except WM_COMMAND and WM_CLOSE: OK ends
// the dialog with 1 once the name is stored, Cancel, Escape and the close
// box with 0, storing nothing.
INT_PTR HomeDirDlgProc(HWND dialog, UINT message, WPARAM w, LPARAM l);
