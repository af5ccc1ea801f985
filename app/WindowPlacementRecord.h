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

// The saved placement under "Software\\Kestrovale\\Pelmaret", value "winPl",
// kept per user (HKEY_CURRENT_USER): each user's window stands where that
// user left it, and saving needs no right to change the machine's settings.
// Load reads the user's value, else one the installation left in
// HKEY_LOCAL_MACHINE; it is false when neither is there or sound. Save
// writes the user's value; false when it cannot be written.
bool LoadSavedPlacement(WINDOWPLACEMENT& wp);
bool SavePlacement(const WINDOWPLACEMENT& wp);
