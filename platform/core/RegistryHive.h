// One hive of the registry in memory, and its file form.
//
// File form (text, one record a line, LF line ends):
//   PELMARET-REGISTRY 1
//   [<key path>]
//   =<value name> <type, decimal> <data, lowercase hex, or "-" when empty>
// Paths and names are written byte for byte, except that bytes outside
// '!'..'~' and the characters '%', '[', ']', '=' become %XX. Every value line
// belongs to the key line above it. Keys are kept even without values.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace pel {

struct RegistryValue {
    std::string name;  // as first written
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::string path;                              // as first written, components joined by '\'
    std::map<std::string, RegistryValue> values;  // by folded name
};

class RegistryHive {
public:
    // The path with empty components dropped, case kept; "" is the hive's
    // root, which always exists.
    static std::string CleanPath(std::string_view path);
    // ASCII lower case, the form in which names compare.
    static std::string Fold(std::string_view name);

    bool HasKey(std::string_view path) const;
    // Creates the key and its parents; true when it was new.
    bool CreateKey(std::string_view path);
    const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
    // The key must exist.
    bool SetValue(std::string_view path, std::string_view name, DWORD type, const BYTE* data, DWORD size);
    bool DeleteValue(std::string_view path, std::string_view name);
    void Clear() { keys_.clear(); }
    bool Empty() const { return keys_.empty(); }

    std::string Serialize() const;
    // Replaces the contents; false (contents unchanged) for text that is not
    // a complete hive in the file form.
    bool Parse(std::string_view text);

private:
    std::map<std::string, RegistryKey> keys_;  // by folded path
};

}  // namespace pel
