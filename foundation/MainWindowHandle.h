// The main window's handle, published for the parts below the application
// shell that show message boxes.
#pragma once

#include "win/types.h"

// The main window while it stands: the owner of every message box of the
// editor, which is centred over it and gives the keyboard back to it. Null
// before the window is created and after it is destroyed.
extern HWND mainWindowHandle;
