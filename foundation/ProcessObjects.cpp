/*
 * Defines the shared globals; the lock and the window handle start null.
 */
#include "foundation/ProcessObjects.h"

#include "foundation/MainWindowHandle.h"

CriticalSection* documentLock = nullptr;
const char* const programTitle = " Kestrovale Pelmaret Zadezezuda Editor.";
HWND mainWindowHandle = nullptr;
