// The stored form of the main window's placement (the registry value
// "winPl"): the eleven fields of WINDOWPLACEMENT as 32-bit little-endian
// words, 44 bytes.
#pragma once

#include "win/user.h"

constexpr DWORD kPlacementRecordSize = 44;

void EncodePlacement(const WINDOWPLACEMENT& wp, BYTE out[kPlacementRecordSize]);
// False (and wp untouched) for a record of the wrong size, a wrong length
// field, an unknown show command or an empty or absurd normal rectangle.
bool DecodePlacement(const BYTE* data, DWORD size, WINDOWPLACEMENT& wp);

// The saved placement under HKEY_CURRENT_USER "Software\\Kestrovale\\Pelmaret",
// value "winPl". Load is false when there is none or it is damaged; Save is
// false when it cannot be written.
bool LoadSavedPlacement(WINDOWPLACEMENT& wp);
bool SavePlacement(const WINDOWPLACEMENT& wp);
