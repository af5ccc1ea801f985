// The shell's part the editor uses: files dropped on a window that takes
// them (WS_EX_ACCEPTFILES). The window receives WM_DROPFILES with the drop's
// handle in wParam and frees it with DragFinish.
#pragma once

#include "win/types.h"

// index 0xFFFFFFFF: the number of files dropped. Otherwise the length of
// that file's name without the terminator when buffer is null; else the
// name, cut to size - 1 characters and terminated, and the count of
// characters copied. 0 for a bad handle or index. Names are paths as the
// system gives them.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The point of the drop in client coordinates of the window that took it;
// TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop's handle.
void DragFinish(HDROP drop);
