// Typed reads and writes of registry values. Every operation opens and
// closes its own key and returns true only on full success.
#pragma once

#include "win/types.h"

class StringA;

// The key can be opened for reading.
bool RegistryKeyExists(HKEY root, const char* subkey);
// False when the value is missing, its stored type differs from the
// expected one, or its data is longer than the buffer.
bool ReadRegistryValue(HKEY root, const char* subkey, const char* name, u32 expectedType, void* buffer,
                       u32 bufferSize);
// The same, with the size of the data read in *sizeRead.
bool ReadRegistryValue(HKEY root, const char* subkey, const char* name, u32 expectedType, void* buffer,
                       u32 bufferSize, u32* sizeRead);
// A text value (REG_SZ) whole, whatever its length, without the closing
// zero; false (text unchanged) when it is missing or of another type.
bool ReadRegistryText(HKEY root, const char* subkey, const char* name, StringA& text);
// Creates the key when it is missing; with size 0 that is all it does.
bool WriteRegistryValue(HKEY root, const char* subkey, const char* name, u32 type, const void* data, u32 size);
bool DeleteRegistryValue(HKEY root, const char* subkey, const char* name);
