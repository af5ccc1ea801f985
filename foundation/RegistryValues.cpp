/*
 * Reads, writes and deletes registry values through the ANSI API; each function opens the subkey,
 * does its one job, closes the key again and reports success as a bool.
 */
#include "foundation/RegistryValues.h"

#include <vector>

#include "foundation/StringA.h"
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
    // The size read is discarded; callers that need it use the overload below.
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
    // The first query passes no buffer and only learns the type and the size; a value of another
    // type, or one larger than the buffer, fails here without reading anything.
    bool ok = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == expectedType &&
              size <= bufferSize;
    if (ok) {
        // Capacity for the second query; if the value has grown past bufferSize since the first
        // query, the call fails instead of overrunning the buffer.
        size = bufferSize;
        ok = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
             type == expectedType;
        if (ok)
            *sizeRead = size;
    }
    RegCloseKey(key);
    return ok;
}

bool ReadRegistryText(HKEY root, const char* subkey, const char* name, StringA& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // Sized by the value itself; another writer may lengthen it between the
    // two queries, so the read is repeated at the size it then reports.
    bool ok = false;
    // At most four attempts; a value that keeps growing between the two queries makes the function
    // return false.
    for (int attempt = 0; attempt < 4 && !ok; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            break;
        // One extra zero byte, so that a string stored without its terminator still ends inside
        // the buffer.
        std::vector<char> buffer(size + 1, 0);
        DWORD read = size;
        const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS || type != REG_SZ)
            break;
        // The index is capped at size, so it stays within the size + 1 bytes of the buffer.
        buffer[read < size ? read : size] = 0;
        text.Assign(buffer.data());
        ok = true;
    }
    RegCloseKey(key);
    return ok;
}

bool WriteRegistryValue(HKEY root, const char* subkey, const char* name, u32 type, const void* data, u32 size) {
    HKEY key = nullptr;
    // RegCreateKeyEx also creates the subkey when it is missing.
    if (RegCreateKeyExA(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // A size of 0 writes nothing but still counts as success, and the subkey has been created.
    bool ok = size == 0 || RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool DeleteRegistryValue(HKEY root, const char* subkey, const char* name) {
    HKEY key = nullptr;
    // A missing subkey or value returns false.
    if (RegOpenKeyExA(root, subkey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    bool ok = RegDeleteValueA(key, name) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}
