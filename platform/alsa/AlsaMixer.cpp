/*
 * Builds a mixer model from the simple elements of ALSA's "default" card and moves control values
 * between that model and the card. OpenMixerHandle opens and loads the card, and AlsaMixerModel
 * takes ownership of the handle. Build then adds lines and controls through the MixerModel base,
 * and each added control records one ElementControl in map_. ReadValues and WriteValues look up
 * that record by control id and translate between the model's values and ALSA's calls. The
 * translation shifts volumes by the element's minimum and inverts switches into mute flags.
 */
#include "platform/alsa/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <cstring>
#include <string>

#include "platform/alsa/AlsaPcm.h"

namespace pel {

namespace {

// Model channel 0 is the front left and channel 1 the front right, so a control has at most two
// channels.
const snd_mixer_selem_channel_id_t kChannels[2] = {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT};

// What a control of the model stands for on the card.
struct ElementControl {
    // The kind picks which ALSA getter and setter ReadValues and WriteValues call for the control.
    enum Kind { PlaybackVolume, PlaybackMute, CaptureVolume, CaptureMute, CaptureMux } kind;
    snd_mixer_elem_t* elem;
    // The lowest raw volume, subtracted on read and added back on write; 0 for mutes and the mux.
    long min;
};

// Returns null when the card cannot be opened, attached, registered or loaded, or when it has no
// elements at all, so an empty card counts as absent.
snd_mixer_t* OpenMixerHandle() {
    QuietAlsa();
    snd_mixer_t* m = nullptr;
    if (snd_mixer_open(&m, 0) < 0)
        return nullptr;
    if (snd_mixer_attach(m, "default") < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0 ||
        snd_mixer_load(m) < 0 || snd_mixer_first_elem(m) == nullptr) {
        // Each failure after snd_mixer_open closes the handle so that nothing leaks.
        snd_mixer_close(m);
        return nullptr;
    }
    return m;
}

// Looks up the simple element of that name at index 0, or null when the card has none.
snd_mixer_elem_t* Find(snd_mixer_t* m, const char* name) {
    snd_mixer_selem_id_t* id;
    // The id lives on the stack and is released when Find returns.
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_selem_id_set_index(id, 0);
    return snd_mixer_find_selem(m, id);
}

class AlsaMixerModel : public MixerModel {
public:
    // The model owns the handle from here on; the destructor closes it.
    explicit AlsaMixerModel(snd_mixer_t* m) : mixer_(m) { Build(); }
    ~AlsaMixerModel() override { snd_mixer_close(mixer_); }

protected:
    bool ReadValues(const MixerControlEntry& c, std::vector<DWORD>& values) override {
        // Takes in changes made to the card by other programs before the cached values are read.
        snd_mixer_handle_events(mixer_);
        // at() throws for an id that no record in map_ matches.
        const ElementControl& e = map_.at(c.info.dwControlID);
        for (DWORD ch = 0; ch < c.channels; ++ch) {
            long v = 0;
            int sw = 0;
            unsigned item = 0;
            int err = 0;
            switch (e.kind) {
            case ElementControl::PlaybackVolume:
                err = snd_mixer_selem_get_playback_volume(e.elem, kChannels[ch], &v);
                // Volumes are shifted to start at 0. With a range of 5 .. 69, a raw 37 reads as
                // 32.
                values[ch] = static_cast<DWORD>(v - e.min);
                break;
            case ElementControl::CaptureVolume:
                err = snd_mixer_selem_get_capture_volume(e.elem, kChannels[ch], &v);
                values[ch] = static_cast<DWORD>(v - e.min);
                break;
            case ElementControl::PlaybackMute:
                err = snd_mixer_selem_get_playback_switch(e.elem, kChannels[ch], &sw);
                // A switch that is on means sound passes, so it reads as 0 (not muted).
                values[ch] = sw ? 0 : 1;
                break;
            case ElementControl::CaptureMute:
                err = snd_mixer_selem_get_capture_switch(e.elem, kChannels[ch], &sw);
                values[ch] = sw ? 0 : 1;
                break;
            case ElementControl::CaptureMux:
                // The mux is read once, and its current item becomes a one-hot list. With three
                // items and item 1 selected, values becomes 0, 1, 0.
                err = snd_mixer_selem_get_enum_item(e.elem, kChannels[0], &item);
                for (DWORD i = 0; i < c.ItemCount(); ++i)
                    values[i] = i == item ? 1 : 0;
                break;
            }
            if (err < 0)
                return false;
        }
        return true;
    }

    bool WriteValues(const MixerControlEntry& c, const std::vector<DWORD>& values) override {
        const ElementControl& e = map_.at(c.info.dwControlID);
        for (DWORD ch = 0; ch < c.channels; ++ch) {
            int err = 0;
            switch (e.kind) {
            case ElementControl::PlaybackVolume:
                // This undoes the shift on read. With min 5, a model value of 32 sets a raw 37,
                // which reads back as 32.
                err = snd_mixer_selem_set_playback_volume(e.elem, kChannels[ch], e.min + values[ch]);
                break;
            case ElementControl::CaptureVolume:
                err = snd_mixer_selem_set_capture_volume(e.elem, kChannels[ch], e.min + values[ch]);
                break;
            case ElementControl::PlaybackMute:
                // A nonzero mute value turns the switch off.
                err = snd_mixer_selem_set_playback_switch(e.elem, kChannels[ch], values[ch] ? 0 : 1);
                break;
            case ElementControl::CaptureMute:
                err = snd_mixer_selem_set_capture_switch(e.elem, kChannels[ch], values[ch] ? 0 : 1);
                break;
            case ElementControl::CaptureMux:
                // The first nonzero entry picks the item, and entries after it are ignored.
                for (DWORD i = 0; i < c.ItemCount(); ++i)
                    if (values[i]) {
                        // The inner break leaves only the item loop; the outer switch break
                        // follows.
                        err = snd_mixer_selem_set_enum_item(e.elem, kChannels[0], i);
                        break;
                    }
                break;
            }
            if (err < 0)
                return false;
        }
        return true;
    }

private:
    // Any element that is not mono is modelled with two channels, matching the two entries of
    // kChannels.
    static DWORD PlaybackChannels(snd_mixer_elem_t* e) {
        return snd_mixer_selem_is_playback_mono(e) ? 1 : 2;
    }
    static DWORD CaptureChannels(snd_mixer_elem_t* e) { return snd_mixer_selem_is_capture_mono(e) ? 1 : 2; }

    void AddVolume(DWORD line, snd_mixer_elem_t* e, bool capture) {
        long min = 0, max = 0;
        if (capture)
            snd_mixer_selem_get_capture_volume_range(e, &min, &max);
        else
            snd_mixer_selem_get_playback_volume_range(e, &min, &max);
        // An element with an empty or inverted range gets no volume control and no map_ record.
        if (max <= min)
            return;
        // Both the maximum and the default are the range width, so a new volume starts at its top.
        // For a range of 5 .. 69, that is 64.
        DWORD id = AddControl(line, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, static_cast<DWORD>(max - min),
                              static_cast<DWORD>(max - min), "Volume");
        // Each AddControl is followed by exactly one push_back, which keeps map_ positions in step
        // with the control ids.
        map_.push_back({capture ? ElementControl::CaptureVolume : ElementControl::PlaybackVolume, e, min});
        (void)id;
    }
    void AddMute(DWORD line, snd_mixer_elem_t* e, bool capture) {
        AddControl(line, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
        map_.push_back({capture ? ElementControl::CaptureMute : ElementControl::PlaybackMute, e, 0});
    }

    // Always creates the four lines and gives each only the controls its element supports. Any of
    // the four elements may be missing.
    void Build() {
        SetName("ALSA default");
        snd_mixer_elem_t* master = Find(mixer_, "Master");
        snd_mixer_elem_t* pcm = Find(mixer_, "PCM");
        snd_mixer_elem_t* capture = Find(mixer_, "Capture");
        snd_mixer_elem_t* mic = Find(mixer_, "Mic");

        // Without a playback volume on Master, the speakers still get two channels. The Mic source
        // below falls back to one.
        DWORD speakers = AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                        master && snd_mixer_selem_has_playback_volume(master) ? PlaybackChannels(master) : 2,
                                        "Master");
        DWORD waveIn = AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN,
                                      capture && snd_mixer_selem_has_capture_volume(capture) ? CaptureChannels(capture) : 2,
                                      "Capture");
        DWORD waveOut = AddSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                                  pcm && snd_mixer_selem_has_playback_volume(pcm) ? PlaybackChannels(pcm) : 2, "PCM");
        DWORD micLine = AddSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,
                                  mic && snd_mixer_selem_has_capture_volume(mic) ? CaptureChannels(mic) : 1, "Mic");

        // Controls in the order of the lines' control lists.
        if (master && snd_mixer_selem_has_playback_volume(master))
            AddVolume(speakers, master, false);
        if (master && snd_mixer_selem_has_playback_switch(master))
            AddMute(speakers, master, false);
        if (capture && snd_mixer_selem_has_capture_volume(capture))
            AddVolume(waveIn, capture, true);
        if (capture && snd_mixer_selem_has_capture_switch(capture))
            AddMute(waveIn, capture, true);
        // The mux goes between the wave-in volume and mute and the PCM controls, so all controls
        // of one line stay together in the order the lines were made.
        AddSourceMux(waveIn, micLine);
        if (pcm && snd_mixer_selem_has_playback_volume(pcm))
            AddVolume(waveOut, pcm, false);
        if (pcm && snd_mixer_selem_has_playback_switch(pcm))
            AddMute(waveOut, pcm, false);
        if (mic && snd_mixer_selem_has_capture_volume(mic))
            AddVolume(micLine, mic, true);
        if (mic && snd_mixer_selem_has_capture_switch(mic))
            AddMute(micLine, mic, true);
    }

    // The capture source enumeration, with the microphone's item naming the
    // microphone line.
    void AddSourceMux(DWORD waveIn, DWORD micLine) {
        // Only the first enumerated capture element with at least two items becomes the mux; the
        // return below stops the search.
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_is_enumerated(e) || !snd_mixer_selem_is_enum_capture(e))
                continue;
            int n = snd_mixer_selem_get_enum_items(e);
            if (n < 2)
                continue;
            std::vector<MIXERCONTROLDETAILS_LISTTEXTA> items;
            bool micFound = false;
            for (int i = 0; i < n; ++i) {
                char name[MIXER_LONG_NAME_CHARS] = "";
                snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof name, name);
                // Only the first item whose name starts with "Mic" maps to the microphone line.
                // With items "Mic", "Line", "Mic Boost", only item 0 names micLine.
                bool isMic = !micFound && std::strncmp(name, "Mic", 3) == 0;
                micFound |= isMic;
                // Items that are no line of the model name no line id in use.
                items.push_back(MixerListItem(isMic ? micLine : 0xFFFF0000u | static_cast<DWORD>(i), name));
            }
            // The bounds run over the item indexes 0 .. n-1.
            AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 0,
                       static_cast<DWORD>(n - 1), 0, "Capture Source", items);
            map_.push_back({ElementControl::CaptureMux, e, 0});
            return;
        }
    }

    snd_mixer_t* mixer_;
    // map_[id] tells what control id stands for.
    std::vector<ElementControl> map_;
};

}  // namespace

// Opens and closes a full mixer handle, so it reports absent in the same cases where OpenAlsaMixer
// fails.
bool AlsaMixerPresent() {
    snd_mixer_t* m = OpenMixerHandle();
    if (!m)
        return false;
    snd_mixer_close(m);
    return true;
}

MMRESULT OpenAlsaMixer(std::shared_ptr<MixerModel>& out) {
    snd_mixer_t* m = OpenMixerHandle();
    if (!m)
        return MMSYSERR_NODRIVER;
    // The handle passes to the model, which closes it when the last shared owner lets go.
    out = std::make_shared<AlsaMixerModel>(m);
    return MMSYSERR_NOERROR;
}

}  // namespace pel
