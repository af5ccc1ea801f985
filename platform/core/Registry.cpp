// The registry calls over the hive store. An opened key is a handle to its
// hive, path and access rights; the key's contents are looked up afresh on
// every call.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/core/RegistryStore.h"
#include "win/registry.h"

namespace {

// What an opened key's handle points to; the access rights are fixed when it is opened.
struct OpenKey {
    int hive;
    std::string path;
    REGSAM access;
};

// Guards the set of keys handed out, which lets Resolve and RegCloseKey reject a handle never
// issued or already closed without reading through it.
std::mutex keysMutex;
std::set<OpenKey*>& LiveKeys() {
    static std::set<OpenKey*> keys;
    return keys;
}

// The hive and path behind a root or opened key; false for a bad handle.
bool Resolve(HKEY key, int* hive, std::string* path, REGSAM* access) {
    // A predefined root stands for the top of its hive, with an empty path and full access.
    int h = pel::HiveOfRoot(key);
    if (h >= 0) {
        *hive = h;
        path->clear();
        *access = KEY_ALL_ACCESS;
        return true;
    }
    std::lock_guard<std::mutex> lock(keysMutex);
    // The pointer is only compared until it is found in the set.
    auto* k = reinterpret_cast<OpenKey*>(key);
    if (!LiveKeys().count(k))
        return false;
    *hive = k->hive;
    *path = k->path;
    *access = k->access;
    return true;
}

// "A\\B" and "C" give "A\\B\\C" before CleanPath; a null or empty sub keeps the base.
std::string Join(const std::string& base, LPCSTR sub) {
    std::string joined = base;
    if (sub && *sub) {
        if (!joined.empty())
            joined.push_back('\\');
        joined += sub;
    }
    return pel::RegistryHive::CleanPath(joined);
}

// The hive and path of a key that grants the access needed, or the error.
LONG ResolveFor(HKEY key, REGSAM needed, int* hive, std::string* path) {
    // Every needed bit must be granted: a handle opened with only KEY_QUERY_VALUE gets
    // ERROR_ACCESS_DENIED from the value-setting calls.
    REGSAM access;
    if (!Resolve(key, hive, path, &access))
        return ERROR_INVALID_HANDLE;
    return (access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The hive and full path of a subkey, for the calls that return a new key
// (the result is cleared first); the error for a bad argument or handle.
LONG ResolveSubKey(HKEY root, LPCSTR subKey, HKEY* result, int* hive, std::string* path) {
    // Cleared first, so that any failure leaves a null key.
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string base;
    REGSAM access;
    // The parent's access rights are not checked here; the new key gets the access asked for.
    if (!Resolve(root, hive, &base, &access))
        return ERROR_INVALID_HANDLE;
    *path = Join(base, subKey);
    return ERROR_SUCCESS;
}

// Allocated here and freed only by RegCloseKey.
HKEY NewKey(int hive, const std::string& path, REGSAM access) {
    auto* k = new OpenKey{hive, path, access};
    std::lock_guard<std::mutex> lock(keysMutex);
    LiveKeys().insert(k);
    return reinterpret_cast<HKEY>(k);
}

// A key supplied by the store counts as existing without being in the hive.
bool KeyExists(int hive, const std::string& path) {
    bool exists = pel::IsSuppliedKey(hive, path);
    if (!exists)
        pel::ReadHive(hive, [&](const pel::RegistryHive& h) { exists = h.HasKey(path); });
    return exists;
}

}  // namespace

LONG RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD, REGSAM access, HKEY* result) {
    int hive;
    std::string path;
    if (LONG rc = ResolveSubKey(root, subKey, result, &hive, &path); rc != ERROR_SUCCESS)
        return rc;
    if (!KeyExists(hive, path))
        return ERROR_FILE_NOT_FOUND;
    *result = NewKey(hive, path, access);
    return ERROR_SUCCESS;
}

// The root itself (empty path) and supplied keys are never written to the hive; they are reported
// as already existing.
LONG RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, SECURITY_ATTRIBUTES*,
                     HKEY* result, LPDWORD disposition) {
    int hive;
    std::string path;
    if (LONG rc = ResolveSubKey(root, subKey, result, &hive, &path); rc != ERROR_SUCCESS)
        return rc;
    bool created = false;
    if (!path.empty() && !pel::IsSuppliedKey(hive, path)) {
        LONG rc = pel::ModifyHive(hive, [&](pel::RegistryHive& h) { return created = h.CreateKey(path); });
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewKey(hive, path, access);
    return ERROR_SUCCESS;
}

// Supplied values come before the hive's own. A call with null data but a size learns the size
// needed.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    int hive;
    std::string path;
    if (LONG rc = ResolveFor(key, KEY_QUERY_VALUE, &hive, &path); rc != ERROR_SUCCESS)
        return rc;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    std::string valueName = name ? name : "";
    pel::RegistryValue value;
    bool found = pel::SuppliedValue(hive, path, valueName, &value);
    if (!found) {
        pel::ReadHive(hive, [&](const pel::RegistryHive& h) {
            if (const pel::RegistryValue* v = h.FindValue(path, valueName)) {
                value = *v;
                found = true;
            }
        });
    }
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value.type;
    // A value of 8 bytes with *size 4 gives ERROR_MORE_DATA, copies nothing and sets *size to 8.
    DWORD needed = static_cast<DWORD>(value.data.size());
    LONG rc = ERROR_SUCCESS;
    if (data) {
        if (*size < needed)
            rc = ERROR_MORE_DATA;
        else if (needed)
            std::memcpy(data, value.data.data(), needed);
    }
    if (size)
        *size = needed;
    return rc;
}

// A supplied value cannot be overwritten, and the key is made in the hive if it lacks it before
// the value is set.
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    int hive;
    std::string path;
    if (LONG rc = ResolveFor(key, KEY_SET_VALUE, &hive, &path); rc != ERROR_SUCCESS)
        return rc;
    if (size && !data)
        return ERROR_INVALID_PARAMETER;
    std::string valueName = name ? name : "";
    pel::RegistryValue supplied;
    if (pel::SuppliedValue(hive, path, valueName, &supplied))
        return ERROR_ACCESS_DENIED;
    LONG rc = pel::ModifyHive(hive, [&](pel::RegistryHive& h) {
        if (!path.empty())
            h.CreateKey(path);  // an opened key that another process's store lacks
        return h.SetValue(path, valueName, type, data, size);
    });
    if (rc == ERROR_SUCCESS)
        pel::NoteRegistryWrite(valueName);
    return rc;
}

// No supplied check here; a value that is not in the hive gives ERROR_FILE_NOT_FOUND.
LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    int hive;
    std::string path;
    if (LONG rc = ResolveFor(key, KEY_SET_VALUE, &hive, &path); rc != ERROR_SUCCESS)
        return rc;
    bool deleted = false;
    LONG rc = pel::ModifyHive(hive, [&](pel::RegistryHive& h) { return deleted = h.DeleteValue(path, name ? name : ""); });
    if (rc != ERROR_SUCCESS)
        return rc;
    return deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Closing a root always succeeds; a key is deleted only if erase finds it, so a second close gives
// ERROR_INVALID_HANDLE without freeing twice.
LONG RegCloseKey(HKEY key) {
    if (pel::HiveOfRoot(key) >= 0)
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(keysMutex);
    auto* k = reinterpret_cast<OpenKey*>(key);
    if (!LiveKeys().erase(k))
        return ERROR_INVALID_HANDLE;
    delete k;
    return ERROR_SUCCESS;
}
