// The shell's part the editor uses: the opener, which hands a document or a
// web address to the desktop's default program through xdg-open; and files
// dropped on a window that takes them (WS_EX_ACCEPTFILES), which receives
// WM_DROPFILES with the drop's handle in wParam and frees it with
// DragFinish.
#pragma once

#include "win/types.h"

// ShellExecuteA's failures (results of 32 and below).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DDEFAIL 29
#define SE_ERR_NOASSOC 31

// The verb "open" (or none) runs xdg-open with the file or address as its
// one argument (a name that starts with '-' is passed as "./name"), never
// through a shell; parameters and the folder are not used, nor the show
// command. Waits for xdg-open to end, however long it tries (up to the
// hand-off limit, 30 s; a program still running then has taken the page),
// so a window calls it off its message loop. A result above 32 means it
// was taken; otherwise
// SE_ERR_NOASSOC when xdg-open is missing or finds no program for the file
// (or the verb is not "open", or parameters are given), SE_ERR_FNF when the
// file does not exist, SE_ERR_DDEFAIL when the program failed otherwise.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show);

// index 0xFFFFFFFF: the number of files dropped. Otherwise the length of
// that file's name without the terminator when buffer is null; else the
// name, cut to size - 1 characters and terminated, and the count of
// characters copied. 0 for a bad handle or index. Names are the paths
// the system gives, as the editor names files.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The point of the drop in client coordinates of the window that took it;
// TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop's handle.
void DragFinish(HDROP drop);
