/*
 * Runs the About box as a modal dialog. WM_INITDIALOG fills the product and description fields and
 * focuses OK. WM_PAINT draws the picture at a margin given in dialog units. OK or Cancel ends the
 * box.
 */
#include "app/AboutDlg.h"

#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"

const char* const kAboutProduct = "Kestrovale Pelmaret, version 2.0";
const char* const kAboutDescription =
    "The editor of voice documents: formatted text, tables, pictures and recorded speech side by side in "
    "one file, played with the caret following the sound.";

INT_PTR AboutDlgProc(HWND h, UINT message, WPARAM w, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(h, kAboutProductId, kAboutProduct);
        SetDlgItemTextA(h, kAboutDescriptionId, kAboutDescription);
        SetFocus(GetDlgItem(h, IDOK));
        // FALSE keeps the focus given to OK; TRUE would let the dialog manager move it to its own
        // choice.
        return FALSE;
    case WM_PAINT: {
        GrCont gc(h);
        gc.BeginPaint();
        {
            PixmapFast picture(gc, kAboutPictureId, 1);
            // 10 dialog units from the left and top, mapped to pixels so the picture's margin
            // scales with the dialog font.
            RECT at{10, 10, 10, 10};
            MapDialogRect(h, &at);
            picture.BlitTo(0, 0, gc, at.left, at.top, picture.Width(), picture.FrameHeight());
        }
        gc.EndPaint();
        gc.ReleaseDC();
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {  // OK; Escape and the close box
            EndDialog(h, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        return TRUE;  // nothing was made when the box opened
    default:
        return FALSE;
    }
}

void ShowAboutDialog(HINSTANCE instance, HWND owner) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(kAboutDialogId), owner, AboutDlgProc, 0);
}
