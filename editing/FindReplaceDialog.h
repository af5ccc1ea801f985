// The Find/Replace dialog: a dialog box from resource 153 that lets its
// owner, the main window, go on working while it is open. Its buttons search
// the document's text forwards or backwards and replace the selection, one
// undoable command per replacement; the texts and the last hit live in the
// view model's find state and outlive the dialog.
#pragma once

#include "win/user.h"

class GrCont;
class Scroll;

constexpr int kFindReplaceDialogResource = 153;

// The controls of the dialog.
enum FindReplaceControl : int {
    kFindTextEdit = 251,
    kReplaceTextEdit = 252,
    kFindForwardButton = 253,    // "Find ->"
    kFindBackwardButton = 254,   // "<- Find"
    kReplaceForwardButton = 255, // "Replace ->"
    kReplaceBackwardButton = 256,// "<- Replace"
    kReplaceAllButton = 257,     // "Replace All"
    kExitButton = 258,           // "Exit"
    kCaseSensitiveCheck = 259,   // "Case sensitive"
};

// What the open dialog works on: the view model given as its creation
// parameter and the handles of its two edits and its check box.
struct FindReplaceDialogState {
    Scroll* scroll = nullptr;
    HWND findEdit = nullptr;
    HWND replaceEdit = nullptr;
    HWND caseCheck = nullptr;
};

// The open dialog's window, null while none is open.
extern HWND findReplaceDialog;

// The dialog procedure; the creation parameter is the Scroll.
INT_PTR FindReplaceDlgProc(HWND dialog, UINT message, WPARAM w, LPARAM l);

// Runs the dialog over the view model, owned by the main window, and
// returns when it ends (0); when one is already open nothing happens and -1
// is returned, as it is when the dialog cannot be made.
INT_PTR RunFindReplaceDialog(HWND mainWindow, Scroll* scroll);

// Of a longer text in a field, the first this many characters are used.
constexpr size_t kFindReplaceTextLimit = 400;
