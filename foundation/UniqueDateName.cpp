/*
 * Generates per-day name numbers. MakeUniqueDateName reads the stored counter from "S1", advances
 * or restarts it, keeps it in counter and formats it; SaveUniqueNameCounter later writes that kept
 * value back.
 */
#include "foundation/UniqueDateName.h"

#include <atomic>

#include "foundation/Dates.h"
#include "foundation/RegistryValues.h"
#include "foundation/StringA.h"
#include "win/registry.h"
#include "win/strings.h"

const char* const kEditorRegistryKey = "Software\\Kestrovale\\Pelmaret";

namespace {
std::atomic<u32> counter{0};
}

u32 UniqueNameCounter() { return counter.load(); }

void MakeUniqueDateName(StringA& out) {
    BYTE bytes[4] = {0, 0, 0, 0};
    if (!ReadRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "S1", REG_DWORD, bytes, sizeof bytes))
        bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
    // The bytes are assembled little-endian, the order SaveUniqueNameCounter writes them in.
    const u32 stored = u32{bytes[0]} | u32{bytes[1]} << 8 | u32{bytes[2]} << 16 | u32{bytes[3]} << 24;
    const u32 today = TodayPackedDate();
    // On the same day, a stored (today << 16) | 4 gives (today << 16) | 5, formatted "_005";
    // another day or a zero value restarts at today << 16, number 0.
    const u32 next = stored != 0 && (stored >> 16) == today ? stored + 1 : today << 16;
    counter.store(next);
    FormatUniqueDateName(out, next);
}

void FormatUniqueDateName(StringA& out, u32 c) {
    // Formatted here and then assigned, so that out grows as needed.
    char text[32];
    // Year from bits 25-31, month from bits 21-24, day from bits 16-20; the number keeps only its
    // low 10 bits, so 1024 prints as 000.
    wsprintfA(text, "y%02dm%02dd%02d_%03d", static_cast<int>(c >> 25), static_cast<int>((c >> 21) & 0xF),
              static_cast<int>((c >> 16) & 0x1F), static_cast<int>(c & 0x3FF));
    out.Assign(text);
}

void SaveUniqueNameCounter() {
    const u32 value = counter.load();
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
    WriteRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "S1", REG_DWORD, bytes, sizeof bytes);
}
