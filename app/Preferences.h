// The editor's settings that outlive the process, all values under
// "Software\Kestrovale\Pelmaret" in the registry: the home folder for
// documents (asked for with the home-folder dialog when none is stored) and
// the volume records of the tool bar's two volume controls. One object,
// built by start-up before any window exists and reached through
// `preferences`.
#pragma once

#include "foundation/StringA.h"
#include "foundation/UniqueDateName.h"  // kEditorRegistryKey
#include "win/types.h"

// A volume with the range of the mixer control it was stored for; in the
// registry (values "v1" to "v4") exactly 12 bytes, three little-endian u32.
struct VolumeRecord {
    u32 volume = 0;
    u32 minimum = 0;
    u32 maximum = 0;
};
constexpr u32 kVolumeRecordCount = 4;
constexpr u32 kVolumeRecordSize = 12;

class Preferences {
public:
    // The states: being built, the editor cannot run (no home folder), ready.
    static constexpr u32 kBuilding = 0;
    static constexpr u32 kCannotRun = 1;
    static constexpr u32 kReady = 5;

    // Reads "HomeDir"; when it is missing, runs the home-folder dialog and
    // reads it again. The caller ends the process with exit code 1 when the
    // state is then kCannotRun.
    explicit Preferences(HINSTANCE instance);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    const StringA& GetTitle() const { return displayedTitle; }
    // The volume to apply to a mixer control of the range: the stored one
    // (kept within the range) when it was stored for this range, else 70 %
    // of the range. An empty or inverted range gives the maximum without
    // reading anything.
    u32 GetVolume(u32 index, u32 minimum, u32 maximum);
    // Stores the volume in the record and writes the whole record.
    void SetVolume(u32 index, u32 volume);

    HINSTANCE instance;
    StringA homeFolder;
    StringA title;
    StringA displayedTitle;
    VolumeRecord volumes[kVolumeRecordCount];
    // The document named on the command line; stored by start-up.
    StringA commandLineFile;
    u32 state = kBuilding;
};

// The process-wide preferences, published by start-up (null before and
// after).
extern Preferences* preferences;

// The registry value of a volume record: "v1" to "v4" for 0 to 3.
void VolumeValueName(u32 index, char name[3]);
// The record in its stored form and back.
void EncodeVolumeRecord(const VolumeRecord& r, BYTE out[kVolumeRecordSize]);
VolumeRecord DecodeVolumeRecord(const BYTE in[kVolumeRecordSize]);
