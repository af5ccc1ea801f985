/*
 * Converts the main window's placement to and from a fixed 44-byte record and keeps it in the
 * registry. EncodePlacement writes the eleven fields in order through Put. DecodePlacement reads
 * them back through Get into a local copy and hands that copy out only after it passes its checks.
 * Loading tries the user's key, then the machine's; saving writes only the user's.
 */
#include "app/WindowPlacementRecord.h"

#include "win/registry.h"

namespace {

// Little-endian on any host: byte i holds bits 8i to 8i+7, so -1 becomes FF FF FF FF and
// 0x01020304 becomes 04 03 02 01. Each call moves p on by four.
void Put(BYTE*& p, i32 v) {
    u32 u = static_cast<u32>(v);
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<BYTE>(u >> (8 * i));
}

i32 Get(const BYTE*& p) {
    u32 u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<u32>(*p++) << (8 * i);
    return static_cast<i32>(u);
}

// The edges of the normal rectangle must lie within plus or minus 65536; a coordinate beyond that
// marks the record as damaged.
constexpr i32 kLimit = 1 << 16;  // coordinates beyond any screen

}  // namespace

void EncodePlacement(const WINDOWPLACEMENT& wp, BYTE out[kPlacementRecordSize]) {
    BYTE* p = out;
    // The length field holds the record size rather than sizeof(WINDOWPLACEMENT), and decoding
    // requires that value back.
    Put(p, static_cast<i32>(kPlacementRecordSize));
    Put(p, static_cast<i32>(wp.flags));
    Put(p, static_cast<i32>(wp.showCmd));
    Put(p, wp.ptMinPosition.x);
    Put(p, wp.ptMinPosition.y);
    Put(p, wp.ptMaxPosition.x);
    Put(p, wp.ptMaxPosition.y);
    Put(p, wp.rcNormalPosition.left);
    Put(p, wp.rcNormalPosition.top);
    Put(p, wp.rcNormalPosition.right);
    Put(p, wp.rcNormalPosition.bottom);
}

bool DecodePlacement(const BYTE* data, DWORD size, WINDOWPLACEMENT& wp) {
    if (!data || size != kPlacementRecordSize)
        return false;
    const BYTE* p = data;
    WINDOWPLACEMENT r{};
    r.length = static_cast<UINT>(Get(p));
    r.flags = static_cast<UINT>(Get(p));
    r.showCmd = static_cast<UINT>(Get(p));
    r.ptMinPosition.x = Get(p);
    r.ptMinPosition.y = Get(p);
    r.ptMaxPosition.x = Get(p);
    r.ptMaxPosition.y = Get(p);
    r.rcNormalPosition.left = Get(p);
    r.rcNormalPosition.top = Get(p);
    r.rcNormalPosition.right = Get(p);
    r.rcNormalPosition.bottom = Get(p);
    const RECT& n = r.rcNormalPosition;
    if (r.length != kPlacementRecordSize || r.showCmd > SW_SHOWDEFAULT)
        return false;
    if (n.right <= n.left || n.bottom <= n.top || n.left < -kLimit || n.top < -kLimit || n.right > kLimit ||
        n.bottom > kLimit)
        return false;
    // wp changes only here, after every check has passed, because the fields were read into r
    // first.
    wp = r;
    return true;
}

namespace {
const char kKey[] = "Software\\Kestrovale\\Pelmaret";
const char kValue[] = "winPl";
}  // namespace

namespace {
bool LoadPlacementFrom(HKEY part, WINDOWPLACEMENT& wp) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(part, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    BYTE data[kPlacementRecordSize];
    DWORD type = 0, size = sizeof data;
    LONG r = RegQueryValueExA(key, kValue, nullptr, &type, data, &size);
    RegCloseKey(key);
    // A value of another type is never decoded; a value longer than the buffer makes the query
    // fail, and any size other than 44 fails in DecodePlacement.
    return r == ERROR_SUCCESS && type == REG_BINARY && DecodePlacement(data, size, wp);
}
}  // namespace

bool LoadSavedPlacement(WINDOWPLACEMENT& wp) {
    // The user's own placement; else one the installation stored for every
    // user of the machine.
    return LoadPlacementFrom(HKEY_CURRENT_USER, wp) || LoadPlacementFrom(HKEY_LOCAL_MACHINE, wp);
}

bool SavePlacement(const WINDOWPLACEMENT& wp) {
    HKEY key = nullptr;
    // Creates the key when it is missing. Only HKEY_CURRENT_USER is written, so a machine-wide
    // value stays as installed.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    BYTE data[kPlacementRecordSize];
    EncodePlacement(wp, data);
    LONG r = RegSetValueExA(key, kValue, 0, REG_BINARY, data, sizeof data);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}
