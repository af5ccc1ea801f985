/*
 * Keeps a registry hive as a map of keys by case-folded path, each holding its values by
 * case-folded name, and turns it to and from a line-based text form. Every lookup runs its path
 * through CleanPath and Fold, so "A\\\\b\\" and "a\\B" reach the same key, while the first-written
 * spelling is kept for output. Serialize writes the keys in folded-path order, with names escaped
 * and data in hex. Parse reads the same form into a fresh map and swaps it in only when every line
 * is valid.
 */
#include "platform/core/RegistryHive.h"

#include <cstdlib>

#include "platform/core/HexDigit.h"

namespace pel {

namespace {

constexpr std::string_view kHeader = "PELMARET-REGISTRY 1";

// A space falls below '!', so any space inside a name is escaped, which lets a value line be split
// on its two raw spaces. The brackets and '=' are escaped so that a path or name cannot be read
// back as a key or value line.
bool NeedsEscape(unsigned char c) { return c < '!' || c > '~' || c == '%' || c == '[' || c == ']' || c == '='; }

// Each byte that needs it becomes '%' and two upper-case hex digits; a space (0x20) becomes "%20".
void AppendEscaped(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
}

// Reverses AppendEscaped, and accepts only text in exactly that form. A raw byte that
// AppendEscaped would have escaped fails, and so does a '%' without two hex digits after it.
bool Unescape(std::string_view in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        auto c = static_cast<unsigned char>(in[i]);
        if (c == '%') {
            // For "%4" (size 2) the test 0 + 2 >= 2 fails the text; "%41" passes.
            if (i + 2 >= in.size())
                return false;
            int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out->push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (NeedsEscape(c)) {
            return false;
        } else {
            out->push_back(static_cast<char>(c));
        }
    }
    return true;
}

// "-" is the written form of empty data. Any other text must hold an even, non-zero count of hex
// digits, two per byte.
bool ParseData(std::string_view in, std::vector<BYTE>* out) {
    out->clear();
    if (in == "-")
        return true;
    if (in.empty() || in.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < in.size(); i += 2) {
        int hi = HexDigit(in[i]), lo = HexDigit(in[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out->push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

// The ten-digit cap keeps v within 64 bits before the range check; "4294967296" has ten digits yet
// is refused as too large for a DWORD.
bool ParseType(std::string_view in, DWORD* type) {
    if (in.empty() || in.size() > 10)
        return false;
    u64 v = 0;
    for (char c : in) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<u64>(c - '0');
    }
    if (v > 0xFFFFFFFFu)
        return false;
    *type = static_cast<DWORD>(v);
    return true;
}

}  // namespace

// Splits on '\\' and rejoins only the non-empty components, so "\\a\\\\b\\" gives "a\\b". The loop
// runs while start <= size so that a component ending at the string's end is still taken. An empty
// or all-separator path gives "", the root.
std::string RegistryHive::CleanPath(std::string_view path) {
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            if (!out.empty())
                out.push_back('\\');
            out.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

// Only 'A'..'Z' change; bytes of 0x80 and above stay as they are and compare byte for byte.
std::string RegistryHive::Fold(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool RegistryHive::HasKey(std::string_view path) const {
    std::string clean = CleanPath(path);
    // The root "" counts as present even when no entry for it is stored.
    return clean.empty() || keys_.count(Fold(clean)) > 0;
}

bool RegistryHive::CreateKey(std::string_view path) {
    std::string clean = CleanPath(path);
    if (clean.empty())
        return false;
    bool created = false;
    // The key and every parent exist afterwards.
    size_t end = 0;
    // Each pass takes the prefix up to the next separator. For "a\\b\\c" these are "a", "a\\b",
    // then the whole path once find gives npos. The search may start at 1 because a cleaned path
    // never begins with '\\'.
    do {
        end = clean.find('\\', end + 1);
        std::string prefix = clean.substr(0, end);
        auto [it, inserted] = keys_.try_emplace(Fold(prefix));
        if (inserted)
            it->second.path = prefix;
        // Overwritten on each pass, so the result tells only whether the full path itself was new.
        created = inserted;
    } while (end != std::string::npos);
    return created;
}

const RegistryValue* RegistryHive::FindValue(std::string_view path, std::string_view name) const {
    auto key = keys_.find(Fold(CleanPath(path)));
    if (key == keys_.end())
        return nullptr;
    auto value = key->second.values.find(Fold(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

bool RegistryHive::SetValue(std::string_view path, std::string_view name, DWORD type, const BYTE* data, DWORD size) {
    std::string clean = CleanPath(path);
    auto keyIt = keys_.find(Fold(clean));
    if (keyIt == keys_.end()) {
        // The root is the one key this creates on demand, since CreateKey refuses ""; it
        // serializes as "[]".
        if (!clean.empty())
            return false;
        keyIt = keys_.try_emplace(std::string()).first;  // values of the root itself
    }
    // An existing value keeps its first-written name; only its type and data are replaced.
    auto [it, fresh] = keyIt->second.values.try_emplace(Fold(name));
    if (fresh)
        it->second.name = std::string(name);
    it->second.type = type;
    it->second.data.assign(data, data + size);
    return true;
}

bool RegistryHive::DeleteValue(std::string_view path, std::string_view name) {
    auto key = keys_.find(Fold(CleanPath(path)));
    return key != keys_.end() && key->second.values.erase(Fold(name)) > 0;
}

std::string RegistryHive::Serialize() const {
    static const char hex[] = "0123456789abcdef";
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& [folded, key] : keys_) {
        out.push_back('[');
        AppendEscaped(out, key.path);
        out += "]\n";
        for (const auto& [vf, value] : key.values) {
            out.push_back('=');
            AppendEscaped(out, value.name);
            out.push_back(' ');
            out += std::to_string(value.type);
            out.push_back(' ');
            // The "-" keeps the data field from being empty, so the line still has three fields.
            if (value.data.empty())
                out.push_back('-');
            for (BYTE b : value.data) {
                out.push_back(hex[b >> 4]);
                out.push_back(hex[b & 15]);
            }
            out.push_back('\n');
        }
    }
    return out;
}

bool RegistryHive::Parse(std::string_view text) {
    std::map<std::string, RegistryKey> keys;
    RegistryKey* current = nullptr;
    size_t pos = 0;
    bool first = true;
    // Every line, the last included, must end in '\n'. Empty text never enters the loop and fails
    // at the header check below.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            return false;  // a file always ends with a line end: this one was cut
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line != kHeader)
                return false;
            first = false;
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::string path;
            // A path that is not already clean, such as "a\\\\b", is refused, and so is one whose
            // folded form repeats an earlier key.
            if (!Unescape(line.substr(1, line.size() - 2), &path) || CleanPath(path) != path)
                return false;
            auto [it, inserted] = keys.try_emplace(Fold(path));
            if (!inserted)
                return false;
            it->second.path = path;
            current = &it->second;
            continue;
        }
        // An empty line, or any line that is not a value line under some key, fails the whole
        // parse.
        if (line.empty() || line.front() != '=' || !current)
            return false;
        size_t space1 = line.find(' ');
        size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
        if (space2 == std::string_view::npos || line.find(' ', space2 + 1) != std::string_view::npos)
            return false;
        RegistryValue value;
        if (!Unescape(line.substr(1, space1 - 1), &value.name) ||
            !ParseType(line.substr(space1 + 1, space2 - space1 - 1), &value.type) ||
            !ParseData(line.substr(space2 + 1), &value.data))
            return false;
        // Two value names under one key that fold alike make the text invalid.
        if (!current->values.try_emplace(Fold(value.name), std::move(value)).second)
            return false;
    }
    if (first)
        return false;  // not even the header
    keys_ = std::move(keys);
    return true;
}

}  // namespace pel
