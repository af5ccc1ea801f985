#include "editing/FindReplaceDialog.h"

#include <algorithm>
#include <string>

#include "editing/FindReplaceActions.h"
#include "editing/IToolBarValues.h"
#include "graphics/GrCont.h"
#include "platform/core/CodePage.h"
#include "view/Scroll.h"

HWND findReplaceDialog = nullptr;

namespace {

FindReplaceDialogState* dialogState = nullptr;
GrCont* dialogContext = nullptr;

// The x at which the free space of the tool bar's fullest row begins; the
// dialog places itself beside it. No tool bar takes no room.
i32 ToolBarWidth() { return globalToolBar ? globalToolBar->GetWidth() : 0; }

// The dialog is moved beside the tool bar when that leaves it this much room.
constexpr i32 kRoomBesideToolBar = 240;

// The field's text, its first 400 characters. The fields hold any
// character the user types, as UTF-8.
std::string ReadText(HWND edit) {
    std::string text(static_cast<size_t>(std::max(GetWindowTextLengthA(edit), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextA(edit, text.data(), static_cast<int>(text.size())), 0)));
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == kFindReplaceTextLimit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

void ShowText(HWND edit, const StringW& text) {
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pel::Utf16ToUtf8(text.Text()).c_str()));
}

bool CaseSensitive(const FindReplaceDialogState& s) {
    return SendMessageA(s.caseCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Reads the find text (and the replacement text) into the find state;
// false, with nothing stored, when the find text is empty: the buttons then
// do nothing.
bool ReadTexts(const FindReplaceDialogState& s, bool withReplacement) {
    const std::string find = ReadText(s.findEdit);
    if (find.empty())
        return false;
    s.scroll->findState.SetFindText(find.c_str());
    if (withReplacement)
        s.scroll->findState.SetReplaceText(ReadText(s.replaceEdit).c_str());
    return true;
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
        ShowText(dialogState->findEdit, scroll->findState.findText);
        ShowText(dialogState->replaceEdit, scroll->findState.replaceText);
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
    const bool replacing = id == kReplaceForwardButton || id == kReplaceBackwardButton || id == kReplaceAllButton;
    if ((replacing || id == kFindForwardButton || id == kFindBackwardButton) && !ReadTexts(s, replacing))
        return;
    Scroll& scroll = *s.scroll;
    switch (id) {
    case kFindForwardButton:
    case kFindBackwardButton:
        FindAndSelect(scroll, id == kFindForwardButton, CaseSensitive(s));
        break;
    case kReplaceForwardButton:
    case kReplaceBackwardButton:
        ReplaceAndFindNext(scroll, id == kReplaceForwardButton, CaseSensitive(s));
        break;
    case kReplaceAllButton:
        ReplaceAllToEnd(scroll, CaseSensitive(s));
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
