// The program's resources, found by integer id and type among the resources
// embedded at build time (resources/resources.txt). The module argument is
// ignored: the program has one. Resource memory is never freed or moved.
#pragma once

#include "win/types.h"

#define RT_BITMAP_ID 2u
#define RT_RCDATA_ID 10u

// The resource of an integer id (MAKEINTRESOURCEA) and a type given either
// as an integer id or by name; the one named type is "BINARY" (compared
// without case). Null when there is none.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's memory (null for a null resource).
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes.
LPVOID LockResource(HGLOBAL resourceData);
// The resource's size in bytes; 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
