#include "editing/FindReplaceDialog.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "foundation/ProcessObjects.h"
#include "foundation/StringA.h"
#include "graphics/GrCont.h"
#include "view/IScrSel.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"

HWND findReplaceDialog = nullptr;

namespace {

FindReplaceDialogState* dialogState = nullptr;
GrCont* dialogContext = nullptr;

// The x at which the free space of the tool bar's fullest row begins; the
// dialog places itself beside it.
i32 ToolBarWidth() { return 0; }

// The dialog is moved beside the tool bar when that leaves it this much room.
constexpr i32 kRoomBesideToolBar = 240;

// The edit's text, at most 400 characters, ending at its first zero byte.
void ReadText(HWND edit, char (&buffer)[kFindReplaceTextBuffer]) {
    buffer[0] = 0;
    SendMessageA(edit, WM_GETTEXT, kFindReplaceTextBuffer, reinterpret_cast<LPARAM>(buffer));
    buffer[kFindReplaceTextBuffer - 1] = 0;
}

bool CaseSensitive(const FindReplaceDialogState& s) {
    return SendMessageA(s.caseCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Whatever moves the caret first ends playback and recording; the host
// waits for the audio threads, so this never runs under documentLock.
void StopTransport(const FindReplaceDialogState& s) {
    if (s.scroll->host)
        s.scroll->host->StopTransport();
}

bool Search(const FindReplaceDialogState& s, bool forward) {
    if (documentLock) {
        CriticalSectionGuard guard(*documentLock);
        return s.scroll->FindNext(forward, CaseSensitive(s));
    }
    return s.scroll->FindNext(forward, CaseSensitive(s));
}

// Replaces a selection of plain text (both ends in one flow). A block of
// cells, or a selection across a table's edge, is left alone: replacing it
// would take half a table out of the document.
bool ReplaceSimpleSelection(const FindReplaceDialogState& s) {
    Scroll& scroll = *s.scroll;
    if (!scroll.selection.IsActive())
        return false;
    const IScrSel* current = scroll.selection.selection.Current();
    if (!current || current->Kind() != IScrSel::kSimple)
        return false;
    return scroll.ReplaceSelection(scroll.findState.replaceTextAnsi);
}

// Reads the find text (and the replacement text) into the find state;
// false, with nothing stored, when the find text is empty.
bool ReadTexts(const FindReplaceDialogState& s, bool withReplacement) {
    char find[kFindReplaceTextBuffer];
    ReadText(s.findEdit, find);
    if (find[0] == 0)
        return false;
    s.scroll->findState.SetFindText(find);
    if (withReplacement) {
        char replacement[kFindReplaceTextBuffer];
        ReadText(s.replaceEdit, replacement);
        s.scroll->findState.SetReplaceText(replacement);
    }
    return true;
}

void FindButton(const FindReplaceDialogState& s, bool forward) {
    if (!ReadTexts(s, false))
        return;
    StopTransport(s);
    Search(s, forward);
}

// A replacement leaves the caret at the begin of the inserted text, so the
// search on finds a replacement that contains the find text again.
void ReplaceButton(const FindReplaceDialogState& s, bool forward) {
    if (!ReadTexts(s, true))
        return;
    StopTransport(s);
    ReplaceSimpleSelection(s);
    Search(s, forward);
}

// The ordinal just after the document's last element: every replacement
// changes it by as much as it changes the place of what follows it.
u32 DocumentEndOrdinal(const Scroll& scroll) {
    const DataQK* d = scroll.Document();
    return d && d->last ? d->last->position + d->last->GetLength() : 0;
}

// Replaces every hit from the selection (or the next hit) to the document's
// end, each as its own command. The search goes on just after the inserted
// text, so what a replacement inserted is never searched again and the run
// ends after one pass.
void ReplaceAllButton(const FindReplaceDialogState& s) {
    if (!ReadTexts(s, true))
        return;
    StopTransport(s);
    Scroll& scroll = *s.scroll;
    if (!scroll.selection.IsActive() && !Search(s, true))
        return;
    while (scroll.selection.IsActive()) {
        u32 begin = 0, end = 0;
        scroll.selection.selection.RangeOrdinals(begin, end);
        const u32 before = DocumentEndOrdinal(scroll);
        if (ReplaceSimpleSelection(s))
            scroll.caret.PlaceAtOrdinal(end + (DocumentEndOrdinal(scroll) - before));
        else if (!scroll.selection.IsActive())
            scroll.caret.PlaceAtOrdinal(end);
        if (!Search(s, true))
            break;
    }
}

void ToggleCheck(HWND check) {
    const bool checked = SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageA(check, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
}

// Beside the tool bar, the dialog's frame on the main window's client top,
// when the client area is wide enough.
void PlaceBesideToolBar(HWND dialog, HWND mainWindow) {
    RECT client{};
    if (!mainWindow || !GetClientRect(mainWindow, &client))
        return;
    const i32 toolBar = ToolBarWidth();
    if (toolBar + kRoomBesideToolBar >= client.right - client.left)
        return;
    POINT p{toolBar + 5, 0};
    ClientToScreen(mainWindow, &p);
    RECT window{}, own{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &own);
    const i32 w = window.right - window.left, h = window.bottom - window.top;
    const i32 caption = (h - own.bottom) - (w - own.right) / 2;
    SetWindowPos(dialog, nullptr, p.x, p.y - caption, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitDialog(HWND dialog, Scroll* scroll) {
    delete dialogState;
    dialogState = new FindReplaceDialogState;
    dialogState->scroll = scroll;
    dialogState->findEdit = GetDlgItem(dialog, kFindTextEdit);
    dialogState->replaceEdit = GetDlgItem(dialog, kReplaceTextEdit);
    dialogState->caseCheck = GetDlgItem(dialog, kCaseSensitiveCheck);
    findReplaceDialog = dialog;
    if (scroll) {
        scroll->TakeSelectionAsFindText();
        SendMessageA(dialogState->findEdit, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(scroll->findState.findTextAnsi.Text()));
        SendMessageA(dialogState->replaceEdit, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(scroll->findState.replaceTextAnsi.Text()));
    }
    delete dialogContext;
    dialogContext = new GrCont(dialog);
    HWND mainWindow = GetParent(dialog);
    PlaceBesideToolBar(dialog, mainWindow);
    // The document stays usable while the dialog is open.
    if (mainWindow)
        EnableWindow(mainWindow, TRUE);
}

void Command(HWND dialog, int id) {
    if (id == kExitButton || id == IDCANCEL) {
        EndDialog(dialog, 0);
        return;
    }
    if (!dialogState || findReplaceDialog != dialog)
        return;
    const FindReplaceDialogState& s = *dialogState;
    if (id == kCaseSensitiveCheck) {
        ToggleCheck(s.caseCheck);
        return;
    }
    if (!s.scroll)
        return;
    switch (id) {
    case kFindForwardButton:
        FindButton(s, true);
        break;
    case kFindBackwardButton:
        FindButton(s, false);
        break;
    case kReplaceForwardButton:
        ReplaceButton(s, true);
        break;
    case kReplaceBackwardButton:
        ReplaceButton(s, false);
        break;
    case kReplaceAllButton:
        ReplaceAllButton(s);
        break;
    default:
        break;
    }
}

}  // namespace

INT_PTR FindReplaceDlgProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_INITDIALOG:
        InitDialog(dialog, reinterpret_cast<Scroll*>(l));
        return TRUE;
    case WM_PAINT:
        if (dialogContext && dialogContext->WindowHandle() == dialog) {
            dialogContext->BeginPaint();
            dialogContext->EndPaint();
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        Command(dialog, LOWORD(w));
        return TRUE;
    case WM_DESTROY:
        if (findReplaceDialog == dialog) {
            findReplaceDialog = nullptr;
            delete dialogState;
            dialogState = nullptr;
            if (dialogContext) {
                dialogContext->ReleaseDC();
                delete dialogContext;
                dialogContext = nullptr;
            }
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR RunFindReplaceDialog(HWND mainWindow, Scroll* scroll) {
    if (findReplaceDialog)
        return -1;
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kFindReplaceDialogResource), mainWindow, FindReplaceDlgProc,
                           reinterpret_cast<LPARAM>(scroll));
}
