// The device-independent half of the mixer: destination lines, their source
// lines and the controls of every line, as the mixer calls describe them.
// A backend builds the model when the mixer is opened and reads and writes
// the controls' values on its device.
#pragma once

#include <mutex>
#include <vector>

#include "win/mmsystem.h"

namespace pel {

struct MixerControlEntry {
    MIXERCONTROLA info;  // dwControlID is the entry's index
    DWORD lineId;
    // Values per item: 1 for a uniform control, else the line's channels.
    DWORD channels;
    // The items of a multiple-item control (empty otherwise).
    std::vector<MIXERCONTROLDETAILS_LISTTEXTA> items;

    DWORD ItemCount() const { return items.empty() ? 1 : static_cast<DWORD>(items.size()); }
    DWORD ValueCount() const { return channels * ItemCount(); }
};

class MixerModel {
public:
    MixerModel();
    virtual ~MixerModel() = default;
    MixerModel(const MixerModel&) = delete;
    MixerModel& operator=(const MixerModel&) = delete;

    // Building. Line ids: destination d is d; source s of destination d is
    // ((s + 1) << 16) | d.
    DWORD AddDestination(DWORD componentType, DWORD channels, const char* name);
    DWORD AddSource(DWORD destinationLineId, DWORD componentType, DWORD channels, const char* name);
    // Returns the control id. Items give a multiple-item control; their
    // dwParam1 names the line each item stands for.
    DWORD AddControl(DWORD lineId, DWORD type, DWORD flags, DWORD minimum, DWORD maximum, DWORD steps,
                     const char* name, const std::vector<MIXERCONTROLDETAILS_LISTTEXTA>& items = {});
    void SetName(const char* name);

    // The mixer calls.
    void Caps(MIXERCAPSA* caps) const;
    MMRESULT LineInfo(MIXERLINEA* line, DWORD flags) const;
    MMRESULT LineControls(MIXERLINECONTROLSA* controls, DWORD flags) const;
    MMRESULT GetDetails(MIXERCONTROLDETAILS* details, DWORD flags);
    MMRESULT SetDetails(const MIXERCONTROLDETAILS* details, DWORD flags);

    const MixerControlEntry* Control(DWORD id) const { return id < controls_.size() ? &controls_[id] : nullptr; }
    const MIXERLINEA* Line(DWORD lineId) const;

protected:
    // Values of one control, channels × items (see MIXERCONTROLDETAILS).
    virtual bool ReadValues(const MixerControlEntry& control, std::vector<DWORD>& values) = 0;
    virtual bool WriteValues(const MixerControlEntry& control, const std::vector<DWORD>& values) = 0;

private:
    MIXERLINEA* FindLine(DWORD lineId);

    std::mutex mutex_;
    MIXERCAPSA caps_;
    // destinations_[d] is destination d; sources_[d] its sources in order.
    std::vector<MIXERLINEA> destinations_;
    std::vector<std::vector<MIXERLINEA>> sources_;
    std::vector<MixerControlEntry> controls_;
};

// A list item for AddControl.
MIXERCONTROLDETAILS_LISTTEXTA MixerListItem(DWORD lineId, const char* name);

}  // namespace pel
