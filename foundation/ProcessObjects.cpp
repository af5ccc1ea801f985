#include "foundation/ProcessObjects.h"

CriticalSection* documentLock = nullptr;
const char* const programTitle = " Kestrovale Pelmaret Zadezezuda Editor.";
