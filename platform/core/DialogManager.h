// Modal dialogs of the layer: built from a DialogSpec, run in a modal loop
// that disables the owner, ended by EndDialog.
#pragma once

#include "platform/core/DialogTemplates.h"

namespace pel::dlg {

// Creates the dialog window and its controls (hidden), sends WM_INITDIALOG.
HWND CreateDialogFromSpec(const DialogSpec& spec, HWND owner, DLGPROC proc, LPARAM param);
// Replaces the dialog procedure; sets the control that has the focus when
// the dialog is shown.
void SetDialogProc(HWND dialog, DLGPROC proc);
void SetDialogFocus(HWND dialog, HWND control);
// Shows the dialog, runs the modal loop until EndDialog, destroys it and
// returns the result; the keyboard then goes back to the window that had it
// before (else to the owner). text (UTF-8, as drawn) and type describe a
// message box to the backend. unanswered is the result when the backend ends
// the loop for lack of input.
INT_PTR RunModal(HWND dialog, HWND owner, const char* text, UINT type, bool isDialog, INT_PTR unanswered);
// Disables the owner when it is an enabled window; answers whether it did.
bool DisableOwner(HWND owner);
// RunModal for a dialog whose owner the caller has already disabled (or
// left enabled): the owner is enabled again at the end when ownerWasEnabled,
// and the keyboard goes back to focusBefore, the window that had it before
// the owner was disabled.
INT_PTR RunModalLoop(HWND dialog, HWND owner, const char* text, UINT type, bool isDialog, INT_PTR unanswered,
                     bool ownerWasEnabled, HWND focusBefore);

}  // namespace pel::dlg
