// %VARIABLE% expansion over the process environment.
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/kernel.h"

namespace {

// The value of a variable, or false when it is not set. %TMP% and %TEMP%
// always have a value: $TMPDIR, else /tmp. Values are passed on as the
// environment holds them: they name files and folders, whose names are the
// file system's UTF-8 (see HostPath.h), never the code page's text.
bool Lookup(const std::string& name, std::string* value) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (upper == "TMP" || upper == "TEMP") {
        const char* dir = std::getenv("TMPDIR");
        *value = dir && *dir ? dir : "/tmp";
        return true;
    }
    const char* v = std::getenv(name.c_str());
    if (!v)
        v = std::getenv(upper.c_str());
    if (!v)
        return false;
    *value = v;
    return true;
}

}  // namespace

DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR out, DWORD size) {
    if (!source || (size > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string result;
    const char* p = source;
    while (*p) {
        const char* close = *p == '%' ? std::strchr(p + 1, '%') : nullptr;
        std::string value;
        if (close && close > p + 1 && Lookup(std::string(p + 1, close), &value)) {
            result += value;
            p = close + 1;
        } else if (close && close > p + 1) {
            // Unknown: kept as written, and the closing '%' may open the next name.
            result.append(p, close);
            p = close;
        } else {
            result.push_back(*p++);
        }
    }
    DWORD needed = static_cast<DWORD>(result.size() + 1);
    if (needed <= size)
        std::memcpy(out, result.c_str(), needed);
    else if (size > 0)
        out[0] = 0;
    return needed;
}
