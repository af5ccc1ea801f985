/*
 * Keeps the editor's lasting settings in the current user's registry. The constructor reads the
 * home folder, running the home-folder dialog once when it is missing, and ends in kReady or
 * kCannotRun. Volumes are stored per index as 12-byte little-endian records. GetVolume checks a
 * record against the caller's mixer range and caches it in volumes. SetVolume rewrites the cached
 * record with a new volume, so the range it writes is whatever an earlier GetVolume for that index
 * left there.
 */
#include "app/Preferences.h"

#include <algorithm>

#include "app/HomeDirDlg.h"
#include "foundation/RegistryValues.h"
#include "foundation/Requirement.h"
#include "win/registry.h"
#include "win/user.h"

Preferences* preferences = nullptr;

namespace {

// Reads "HomeDir", however long, into the folder; false when it is missing
// or empty.
bool ReadHomeFolder(StringA& folder) {
    return ReadRegistryText(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", folder) && !folder.IsEmpty();
}

u32 Le32(const BYTE* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

void PutLe32(BYTE* p, u32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

void VolumeValueName(u32 index, char name[3]) {
    name[0] = 'v';
    name[1] = static_cast<char>('1' + index);
    name[2] = 0;
}

void EncodeVolumeRecord(const VolumeRecord& r, BYTE out[kVolumeRecordSize]) {
    PutLe32(out, r.volume);
    PutLe32(out + 4, r.minimum);
    PutLe32(out + 8, r.maximum);
}

VolumeRecord DecodeVolumeRecord(const BYTE in[kVolumeRecordSize]) {
    return VolumeRecord{Le32(in), Le32(in + 4), Le32(in + 8)};
}

Preferences::Preferences(HINSTANCE module)
    : instance(module), homeFolder(""), title(" Kestrovale Pelmaret 2"), displayedTitle(""),
      commandLineFile("") {
    // The second read sees the folder the dialog stored; when there is still none, displayedTitle
    // stays empty and the state is kCannotRun.
    if (!ReadHomeFolder(homeFolder)) {
        DialogBoxParamA(instance, MAKEINTRESOURCEA(kHomeDirDialogId), nullptr, HomeDirDlgProc, 0);
        if (!ReadHomeFolder(homeFolder)) {
            state = kCannotRun;
            return;
        }
    }
    displayedTitle.Assign(title.Text());
    state = kReady;
}

u32 Preferences::GetVolume(u32 index, u32 minimum, u32 maximum) {
    Requirement(index < kVolumeRecordCount, "ePDBgV");
    // 70 % of the range above the minimum, worked in 64 bits so that the product cannot overflow:
    // the range 0 to 65535 gives 45874.
    const u32 fallback = minimum < maximum ? minimum + static_cast<u32>(u64(maximum - minimum) * 7 / 10) : maximum;
    if (index >= kVolumeRecordCount)
        return fallback;
    VolumeRecord& r = volumes[index];
    if (minimum >= maximum) {
        r.volume = maximum;
        return r.volume;
    }
    char name[3];
    VolumeValueName(index, name);
    BYTE stored[kVolumeRecordSize];
    u32 size = 0;
    // A record of another size (shorter ones included) counts as missing.
    if (ReadRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, name, REG_BINARY, stored, sizeof stored, &size) &&
        size == kVolumeRecordSize) {
        r = DecodeVolumeRecord(stored);
        // A record stored for another range is not rescaled; it falls through to the fallback
        // below.
        if (r.minimum == minimum && r.maximum == maximum) {
            r.volume = std::clamp(r.volume, minimum, maximum);
            return r.volume;
        }
    }
    r = VolumeRecord{fallback, minimum, maximum};
    return r.volume;
}

void Preferences::SetVolume(u32 index, u32 volume) {
    Requirement(index < kVolumeRecordCount, "setVolume");
    if (index >= kVolumeRecordCount)
        return;
    volumes[index].volume = volume;
    char name[3];
    VolumeValueName(index, name);
    BYTE record[kVolumeRecordSize];
    EncodeVolumeRecord(volumes[index], record);
    WriteRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, name, REG_BINARY, record, sizeof record);
}
