// Global memory blocks: the moveable memory that clipboard blocks, memory
// streams and resources are handed around in. A handle names a block of the
// layer; GlobalLock gives its bytes. Freed or foreign handles are refused.
#pragma once

#include "win/errors.h"
#include "win/types.h"

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158u
#endif

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A new block of the given size (0 is allowed); null when the memory cannot
// be had (GetLastError: ERROR_NOT_ENOUGH_MEMORY). Blocks of 2 GiB or more are
// refused, as in a 32-bit process. Fixed blocks are handles as well: their
// bytes too come from GlobalLock.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// Resizes a block, keeping its bytes (GMEM_ZEROINIT clears what is added);
// the handle stays the same. Null on failure, the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT flags);
// The block's bytes (never null for a live block, even of size 0); the
// lock count goes up by one.
LPVOID GlobalLock(HGLOBAL memory);
// Lowers the lock count; nonzero while the block stays locked, 0 when it is
// now unlocked (GetLastError NO_ERROR) or was not locked or not a block.
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size in bytes; 0 for a handle that is not a live block.
std::size_t GlobalSize(HGLOBAL memory);
// Frees the block; null on success, the handle itself when it is not a live
// block.
HGLOBAL GlobalFree(HGLOBAL memory);
