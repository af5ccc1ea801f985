#include "foundation/RegistryValues.h"

#include "win/registry.h"

bool RegistryKeyExists(HKEY root, const char* subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ReadRegistryValue(HKEY root, const char* subkey, const char* name, u32 expectedType, void* buffer,
                       u32 bufferSize) {
    u32 sizeRead = 0;
    return ReadRegistryValue(root, subkey, name, expectedType, buffer, bufferSize, &sizeRead);
}

bool ReadRegistryValue(HKEY root, const char* subkey, const char* name, u32 expectedType, void* buffer,
                       u32 bufferSize, u32* sizeRead) {
    *sizeRead = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // The type and size are checked before anything lands in the buffer.
    DWORD type = 0, size = 0;
    bool ok = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == expectedType &&
              size <= bufferSize;
    if (ok) {
        size = bufferSize;
        ok = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
             type == expectedType;
        if (ok)
            *sizeRead = size;
    }
    RegCloseKey(key);
    return ok;
}

bool WriteRegistryValue(HKEY root, const char* subkey, const char* name, u32 type, const void* data, u32 size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = size == 0 || RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool DeleteRegistryValue(HKEY root, const char* subkey, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    bool ok = RegDeleteValueA(key, name) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}
