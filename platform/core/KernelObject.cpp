/*
 * CloseHandle refuses null and INVALID_HANDLE_VALUE with ERROR_INVALID_HANDLE; any other handle's
 * object decides what closing does.
 */
#include "platform/core/KernelObject.h"

#include "win/errors.h"

BOOL CloseHandle(HANDLE h) {
    pel::KernelObject* o = pel::KernelObjectFromHandle(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    o->CloseHandleRef();
    return TRUE;
}
