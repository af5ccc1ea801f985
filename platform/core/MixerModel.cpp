/*
 * Holds a mixer's destination lines, their sources and their controls, and answers the mixer
 * queries from them, while a subclass supplies the device side through ReadValues and WriteValues.
 * Building comes first: AddDestination, then AddSource for it, then AddControl for any line, each
 * returning the id that later queries use. A line id carries the source number plus one in its
 * high 16 bits and the destination in its low 16, and a control id is an index into controls_.
 * LineInfo and LineControls copy stored structures out; GetDetails and SetDetails check a
 * request's shape against the control and then call ReadValues or WriteValues under mutex_.
 */
#include "platform/core/MixerModel.h"

#include <cstdio>
#include <cstring>

namespace pel {

namespace {

template <size_t N>
void CopyName(CHAR (&to)[N], const char* from) {
    // snprintf cuts a long name to N - 1 characters and always ends it with a zero; a null name
    // becomes an empty one.
    std::snprintf(to, N, "%s", from ? from : "");
}

// A line's fields that do not depend on where it stands. The wave-in
// destination and the wave-out source name the wave device they lead to.
MIXERLINEA NewLine(DWORD flags, DWORD componentType, DWORD channels, const char* name) {
    MIXERLINEA line{};
    line.cbStruct = sizeof(MIXERLINEA);
    line.fdwLine = flags;
    line.dwComponentType = componentType;
    line.cChannels = channels;
    CopyName(line.szShortName, name);
    CopyName(line.szName, name);
    // Only these two component types get a target type; every other line keeps Target zeroed.
    if (componentType == MIXERLINE_COMPONENTTYPE_DST_WAVEIN)
        line.Target.dwType = MIXERLINE_TARGETTYPE_WAVEIN;
    else if (componentType == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT)
        line.Target.dwType = MIXERLINE_TARGETTYPE_WAVEOUT;
    return line;
}

// Compares the top four bits of the type with one class value; only controls it accepts have their
// values checked against Bounds in SetDetails.
bool IsFader(DWORD type) { return (type & 0xF0000000u) == 0x50000000u; }

}  // namespace

MIXERCONTROLDETAILS_LISTTEXTA MixerListItem(DWORD lineId, const char* name) {
    MIXERCONTROLDETAILS_LISTTEXTA item{};
    item.dwParam1 = lineId;
    CopyName(item.szName, name);
    return item;
}

MixerModel::MixerModel() : caps_{} {}

void MixerModel::SetName(const char* name) { CopyName(caps_.szPname, name); }

DWORD MixerModel::AddDestination(DWORD componentType, DWORD channels, const char* name) {
    MIXERLINEA line = NewLine(MIXERLINE_LINEF_ACTIVE, componentType, channels, name);
    // A destination's index serves as both its dwDestination and its line id, and it gets an empty
    // source list at the same index.
    line.dwDestination = static_cast<DWORD>(destinations_.size());
    line.dwLineID = line.dwDestination;
    destinations_.push_back(line);
    sources_.emplace_back();
    caps_.cDestinations = static_cast<DWORD>(destinations_.size());
    return line.dwLineID;
}

DWORD MixerModel::AddSource(DWORD destinationLineId, DWORD componentType, DWORD channels, const char* name) {
    // at throws std::out_of_range for an id that is not a destination index.
    MIXERLINEA& dst = destinations_.at(destinationLineId);
    MIXERLINEA line = NewLine(MIXERLINE_LINEF_ACTIVE | MIXERLINE_LINEF_SOURCE, componentType, channels, name);
    line.dwDestination = dst.dwDestination;
    line.dwSource = static_cast<DWORD>(sources_[dst.dwDestination].size());
    // Source 1 of destination 2 gets ((1 + 1) << 16) | 2 = 0x20002; the + 1 keeps every source id
    // apart from destination ids, whose high half is 0.
    line.dwLineID = ((line.dwSource + 1) << 16) | dst.dwDestination;
    sources_[dst.dwDestination].push_back(line);
    dst.cConnections = static_cast<DWORD>(sources_[dst.dwDestination].size());
    return line.dwLineID;
}

DWORD MixerModel::AddControl(DWORD lineId, DWORD type, DWORD flags, DWORD minimum, DWORD maximum, DWORD steps,
                             const char* name, const std::vector<MIXERCONTROLDETAILS_LISTTEXTA>& items) {
    // An unknown line id is still accepted: the control is added with one value per item, and no
    // line's count is raised.
    MIXERLINEA* line = FindLine(lineId);
    MixerControlEntry c{};
    c.info.cbStruct = sizeof(MIXERCONTROLA);
    c.info.dwControlID = static_cast<DWORD>(controls_.size());
    c.info.dwControlType = type;
    // Any items make this a multiple-item control, with cMultipleItems set to their count.
    c.info.fdwControl = flags | (items.empty() ? 0 : MIXERCONTROL_CONTROLF_MULTIPLE);
    c.info.cMultipleItems = static_cast<DWORD>(items.size());
    CopyName(c.info.szShortName, name);
    CopyName(c.info.szName, name);
    c.info.Bounds.dwMinimum = minimum;
    c.info.Bounds.dwMaximum = maximum;
    c.info.Metrics.cSteps = steps;
    c.lineId = lineId;
    // A uniform control stores one value per item; otherwise it stores one per channel of its
    // line, such as 2 for a stereo line.
    c.channels = (flags & MIXERCONTROL_CONTROLF_UNIFORM) || !line ? 1 : line->cChannels;
    c.items = items;
    controls_.push_back(c);
    if (line)
        ++line->cControls;
    return c.info.dwControlID;
}

MIXERLINEA* MixerModel::FindLine(DWORD lineId) {
    // 0x20002 gives d = 2 and s = 2, which is sources_[2][1]; s = 0 names the destination itself.
    DWORD d = lineId & 0xFFFF, s = lineId >> 16;
    if (d >= destinations_.size())
        return nullptr;
    if (s == 0)
        return &destinations_[d];
    return s - 1 < sources_[d].size() ? &sources_[d][s - 1] : nullptr;
}

// Reuses FindLine's lookup; the const_cast only reaches it, and the result is handed back as
// const.
const MIXERLINEA* MixerModel::Line(DWORD lineId) const { return const_cast<MixerModel*>(this)->FindLine(lineId); }

void MixerModel::Caps(MIXERCAPSA* caps) const { *caps = caps_; }

MMRESULT MixerModel::LineInfo(MIXERLINEA* line, DWORD flags) const {
    // A cbStruct smaller than MIXERLINEA is refused, while a larger one is accepted and only
    // MIXERLINEA's fields are written.
    if (!line || line->cbStruct < sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    const MIXERLINEA* found = nullptr;
    switch (flags & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        if (line->dwDestination < destinations_.size())
            found = &destinations_[line->dwDestination];
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        if (line->dwDestination < destinations_.size() && line->dwSource < sources_[line->dwDestination].size())
            found = &sources_[line->dwDestination][line->dwSource];
        break;
    case MIXER_GETLINEINFOF_LINEID:
        found = Line(line->dwLineID);
        break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
        // The first match wins: destinations are searched before sources, and sources are searched
        // destination by destination in order.
        for (const MIXERLINEA& d : destinations_)
            if (!found && d.dwComponentType == line->dwComponentType)
                found = &d;
        for (const auto& list : sources_)
            for (const MIXERLINEA& s : list)
                if (!found && s.dwComponentType == line->dwComponentType)
                    found = &s;
        break;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
    if (!found)
        return MIXERR_INVALLINE;
    // The whole stored line is copied, its own cbStruct included, so the caller's size is put back
    // afterwards.
    DWORD size = line->cbStruct;
    *line = *found;
    line->cbStruct = size;
    return MMSYSERR_NOERROR;
}

MMRESULT MixerModel::LineControls(MIXERLINECONTROLSA* lc, DWORD flags) const {
    if (!lc || lc->cbStruct < sizeof(MIXERLINECONTROLSA) || lc->cbmxctrl < sizeof(MIXERCONTROLA) || !lc->pamxctrl)
        return MMSYSERR_INVALPARAM;
    // Slot n is written at n × cbmxctrl bytes, so a caller whose elements are larger than
    // MIXERCONTROLA still gets one control per element.
    auto put = [&](DWORD slot, const MixerControlEntry& c) {
        MIXERCONTROLA* to = reinterpret_cast<MIXERCONTROLA*>(reinterpret_cast<char*>(lc->pamxctrl) + slot * lc->cbmxctrl);
        *to = c.info;
    };
    switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL: {
        const MIXERLINEA* line = Line(lc->dwLineID);
        if (!line)
            return MIXERR_INVALLINE;
        // The caller must ask for exactly the line's number of controls, and a line with no
        // controls cannot be queried this way.
        if (lc->cControls != line->cControls || line->cControls == 0)
            return MMSYSERR_INVALPARAM;
        DWORD slot = 0;
        // Controls land in the order they were added.
        for (const MixerControlEntry& c : controls_)
            if (c.lineId == lc->dwLineID)
                put(slot++, c);
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYID: {
        const MixerControlEntry* c = Control(lc->dwControlID);
        if (!c)
            return MIXERR_INVALCONTROL;
        // The control's line id is handed back along with the control.
        lc->dwLineID = c->lineId;
        put(0, *c);
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
        if (!Line(lc->dwLineID))
            return MIXERR_INVALLINE;
        for (const MixerControlEntry& c : controls_)
            if (c.lineId == lc->dwLineID && c.info.dwControlType == lc->dwControlType) {
                put(0, c);
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

namespace {

// The shape of a details request: MMSYSERR_NOERROR when it fits the control.
MMRESULT CheckShape(const MIXERCONTROLDETAILS* d, const MixerControlEntry& c, DWORD itemSize) {
    if (!d->paDetails || d->cbDetails != itemSize)
        return MMSYSERR_INVALPARAM;
    // cChannels may be 1, asking for one value per item, or the control's full channel count, and
    // nothing in between.
    if (d->cChannels != 1 && d->cChannels != c.channels)
        return MMSYSERR_INVALPARAM;
    // A plain control needs cMultipleItems 0, and a multiple-item control needs exactly its item
    // count.
    DWORD items = c.items.empty() ? 0 : static_cast<DWORD>(c.items.size());
    if (d->cMultipleItems != items)
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT MixerModel::GetDetails(MIXERCONTROLDETAILS* d, DWORD flags) {
    if (!d || d->cbStruct < sizeof(MIXERCONTROLDETAILS))
        return MMSYSERR_INVALPARAM;
    const MixerControlEntry* c = Control(d->dwControlID);
    if (!c)
        return MIXERR_INVALCONTROL;
    // This is 1 for a plain control, so the copy below moves cChannels × 1 DWORDs.
    DWORD items = c->ItemCount();
    switch (flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) {
    case MIXER_GETCONTROLDETAILSF_VALUE: {
        MMRESULT r = CheckShape(d, *c, sizeof(DWORD));
        if (r != MMSYSERR_NOERROR)
            return r;
        // All channels × items values are read, even when the caller asked for one channel.
        std::vector<DWORD> values(c->ValueCount());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!ReadValues(*c, values))
                return MMSYSERR_ERROR;
        }
        // Copies the first cChannels × items values; since the values run channel by channel,
        // cChannels 1 yields channel 0's items.
        std::memcpy(d->paDetails, values.data(), sizeof(DWORD) * d->cChannels * items);
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETCONTROLDETAILSF_LISTTEXT: {
        if (c->items.empty())
            return MMSYSERR_INVALPARAM;
        MMRESULT r = CheckShape(d, *c, sizeof(MIXERCONTROLDETAILS_LISTTEXTA));
        if (r != MMSYSERR_NOERROR)
            return r;
        auto* out = static_cast<MIXERCONTROLDETAILS_LISTTEXTA*>(d->paDetails);
        // Each requested channel gets its own copy of the full item list.
        for (DWORD ch = 0; ch < d->cChannels; ++ch)
            for (DWORD i = 0; i < items; ++i)
                out[ch * items + i] = c->items[i];
        return MMSYSERR_NOERROR;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

MMRESULT MixerModel::SetDetails(const MIXERCONTROLDETAILS* d, DWORD flags) {
    if (!d || d->cbStruct < sizeof(MIXERCONTROLDETAILS))
        return MMSYSERR_INVALPARAM;
    if ((flags & MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE)
        return MMSYSERR_INVALFLAG;
    const MixerControlEntry* c = Control(d->dwControlID);
    if (!c)
        return MIXERR_INVALCONTROL;
    MMRESULT r = CheckShape(d, *c, sizeof(DWORD));
    if (r != MMSYSERR_NOERROR)
        return r;
    DWORD items = c->ItemCount();
    const DWORD* in = static_cast<const DWORD*>(d->paDetails);
    std::vector<DWORD> values(c->ValueCount());
    // With cChannels 1, the caller's single set is spread to every channel: for 2 channels and 3
    // items, in[1] goes to both values[1] and values[4].
    for (DWORD ch = 0; ch < c->channels; ++ch)
        for (DWORD i = 0; i < items; ++i) {
            DWORD v = in[(d->cChannels == 1 ? 0 : ch) * items + i];
            // A fader value outside Bounds rejects the whole write before WriteValues runs, so no
            // channel changes.
            if (IsFader(c->info.dwControlType) && (v < c->info.Bounds.dwMinimum || v > c->info.Bounds.dwMaximum))
                return MIXERR_INVALVALUE;
            values[ch * items + i] = v;
        }
    // The lock is held only around the device write, which keeps WriteValues from overlapping the
    // ReadValues in GetDetails.
    std::lock_guard<std::mutex> lock(mutex_);
    return WriteValues(*c, values) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

}  // namespace pel
