// The mixer calls over a mixer model (the fake mixer): lines found by
// component type, source and id; controls by type and all at once; values per
// channel and item; list texts; bad requests refused with their codes.
#include <gtest/gtest.h>

#include "platform/fileaudio/FakeAudio.h"
#include "win/mmsystem.h"

namespace {

// The ids the model handed out, so the mixer calls' answers can be compared with what was built.
struct Card {
    DWORD speakers, waveIn, waveOut, mic, line, masterVolume, masterMute, mux, micVolume;
};

// Resets the fake and builds one mixer: speakers (destination 0) with PCM, capture (destination 1)
// with Line as source 0 and Mic as source 1 in the order added, plus volume and mute on the
// speakers, a mux on capture and a volume on Mic.
Card BuildCard() {
    pel::fake::Reset();
    pel::MixerModel& m = pel::fake::SetUpMixer();
    Card c{};
    c.speakers = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master");
    c.waveIn = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Capture");
    c.waveOut = m.AddSource(c.speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "PCM");
    c.line = m.AddSource(c.waveIn, MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line");
    c.mic = m.AddSource(c.waveIn, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic");
    c.masterVolume = m.AddControl(c.speakers, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 100, "Volume");
    c.masterMute = m.AddControl(c.speakers, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
    // One list item per capture source, each carrying that line's id;
    // MIXERCONTROL_CONTROLF_UNIFORM lets it be read below with cChannels 1.
    c.mux = m.AddControl(c.waveIn, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, "Source",
                         {pel::MixerListItem(c.line, "Line"), pel::MixerListItem(c.mic, "Mic")});
    c.micVolume = m.AddControl(c.mic, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 255, 255, "Volume");
    return c;
}

// The mixer calls take HMIXEROBJ; an open HMIXER is cast to it.
HMIXEROBJ Obj(HMIXER h) { return reinterpret_cast<HMIXEROBJ>(h); }

// Looked up by id, destinations report only ACTIVE and sources ACTIVE | SOURCE; capture reports a
// WAVEIN target, PCM a WAVEOUT one, the rest UNDEFINED; both names equal the name given to the
// model.
TEST(MixerDevice, EachLineStatesItsPlaceFlagsNameAndWaveTarget) {
    Card card = BuildCard();
    HMIXER h = nullptr;
    ASSERT_EQ(mixerOpen(&h, 0, 0, 0, 0), MMSYSERR_NOERROR);
    struct Case {
        DWORD id, destination, source, flags, target, channels;
        const char* name;
    };
    const DWORD active = MIXERLINE_LINEF_ACTIVE, source = MIXERLINE_LINEF_ACTIVE | MIXERLINE_LINEF_SOURCE;
    const Case cases[] = {
        {card.speakers, 0, 0, active, MIXERLINE_TARGETTYPE_UNDEFINED, 2, "Master"},
        {card.waveIn, 1, 0, active, MIXERLINE_TARGETTYPE_WAVEIN, 2, "Capture"},
        {card.waveOut, 0, 0, source, MIXERLINE_TARGETTYPE_WAVEOUT, 2, "PCM"},
        {card.line, 1, 0, source, MIXERLINE_TARGETTYPE_UNDEFINED, 2, "Line"},
        {card.mic, 1, 1, source, MIXERLINE_TARGETTYPE_UNDEFINED, 1, "Mic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwLineID = c.id;
        ASSERT_EQ(mixerGetLineInfoA(Obj(h), &line, MIXER_GETLINEINFOF_LINEID), MMSYSERR_NOERROR);
        EXPECT_EQ(line.dwDestination, c.destination);
        // dwSource only has a meaning for sources, so destinations skip the check.
        if (c.flags & MIXERLINE_LINEF_SOURCE) {
            EXPECT_EQ(line.dwSource, c.source);
        }
        EXPECT_EQ(line.fdwLine, c.flags);
        EXPECT_EQ(line.Target.dwType, c.target);
        EXPECT_EQ(line.cChannels, c.channels);
        EXPECT_STREQ(line.szName, c.name);
        EXPECT_STREQ(line.szShortName, c.name);
    }
    EXPECT_EQ(mixerClose(h), MMSYSERR_NOERROR);
}

// The capture destination is found by component type, Mic by destination and source index 1, and
// PCM by id.
TEST(MixerDevice, LinesAreFoundByTypeSourceAndId) {
    Card card = BuildCard();
    ASSERT_EQ(mixerGetNumDevs(), 1u);
    HMIXER h = nullptr;
    ASSERT_EQ(mixerOpen(&h, 0, 0, 0, 0), MMSYSERR_NOERROR);
    MIXERCAPSA caps{};
    // The open handle, cast to UINT_PTR, stands in the place of a device id.
    ASSERT_EQ(mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(h), &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.cDestinations, 2u);
    EXPECT_STREQ(caps.szPname, "Fake Mixer");

    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    ASSERT_EQ(mixerGetLineInfoA(Obj(h), &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
    EXPECT_EQ(line.dwLineID, card.waveIn);
    // Line and Mic are its two connections; the mux is its one control.
    EXPECT_EQ(line.cConnections, 2u);
    EXPECT_EQ(line.cControls, 1u);
    // 168 is the size the call leaves in cbStruct; the bad cases below pass it as valid and 100 as
    // too small.
    EXPECT_EQ(line.cbStruct, 168u);

    MIXERLINEA src{};
    src.cbStruct = sizeof src;
    src.dwDestination = line.dwDestination;
    src.dwSource = 1;
    ASSERT_EQ(mixerGetLineInfoA(Obj(h), &src, MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR);
    EXPECT_EQ(src.dwComponentType, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
    EXPECT_EQ(src.dwLineID, card.mic);
    EXPECT_EQ(src.cChannels, 1u);

    MIXERLINEA byId{};
    byId.cbStruct = sizeof byId;
    byId.dwLineID = card.waveOut;
    ASSERT_EQ(mixerGetLineInfoA(Obj(h), &byId, MIXER_GETLINEINFOF_LINEID), MMSYSERR_NOERROR);
    EXPECT_STREQ(byId.szName, "PCM");

    // Headphones aren't in the model, destination 1 has no source 2, and there is no destination
    // 2, each giving MIXERR_INVALLINE; a cbStruct of 100 gives MMSYSERR_INVALPARAM.
    struct Bad {
        DWORD flags, type, dst, srcIndex, cb;
        MMRESULT expected;
    } bad[] = {
        {MIXER_GETLINEINFOF_COMPONENTTYPE, MIXERLINE_COMPONENTTYPE_DST_HEADPHONES, 0, 0, 168, MIXERR_INVALLINE},
        {MIXER_GETLINEINFOF_SOURCE, 0, 1, 2, 168, MIXERR_INVALLINE},
        {MIXER_GETLINEINFOF_DESTINATION, 0, 2, 0, 168, MIXERR_INVALLINE},
        {MIXER_GETLINEINFOF_DESTINATION, 0, 0, 0, 100, MMSYSERR_INVALPARAM},
    };
    for (const Bad& b : bad) {
        MIXERLINEA l{};
        l.cbStruct = b.cb;
        l.dwComponentType = b.type;
        l.dwDestination = b.dst;
        l.dwSource = b.srcIndex;
        EXPECT_EQ(mixerGetLineInfoA(Obj(h), &l, b.flags), b.expected) << b.flags << " " << b.type;
    }
    EXPECT_EQ(mixerClose(h), MMSYSERR_NOERROR);
    // line is a structure that worked before, so the refusal comes from the closed handle alone.
    EXPECT_EQ(mixerGetLineInfoA(Obj(h), &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_INVALHANDLE);
}

// Controls are found by type or all at once, in the order added, and values written per channel
// are checked in the model itself as well as read back.
TEST(MixerDevice, ControlsAndTheirValuesPerChannelAndItem) {
    Card card = BuildCard();
    HMIXER h = nullptr;
    ASSERT_EQ(mixerOpen(&h, 0, 0, 0, 0), MMSYSERR_NOERROR);

    MIXERCONTROLA ctl{};
    MIXERLINECONTROLSA lc{};
    lc.cbStruct = sizeof lc;
    lc.dwLineID = card.speakers;
    lc.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    lc.cControls = 1;
    lc.cbmxctrl = sizeof ctl;
    lc.pamxctrl = &ctl;
    ASSERT_EQ(mixerGetLineControlsA(Obj(h), &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
    EXPECT_EQ(ctl.dwControlID, card.masterVolume);
    EXPECT_EQ(ctl.Bounds.dwMaximum, 65535u);
    lc.dwControlType = MIXERCONTROL_CONTROLTYPE_MUX;
    // The mux belongs to the capture line, so the speakers have none.
    EXPECT_EQ(mixerGetLineControlsA(Obj(h), &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE), MIXERR_INVALCONTROL);

    // ALL needs cControls to equal the line's count, 2 for the speakers.
    MIXERCONTROLA all[2];
    lc.cControls = 2;
    lc.pamxctrl = all;
    ASSERT_EQ(mixerGetLineControlsA(Obj(h), &lc, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_NOERROR);
    EXPECT_EQ(all[0].dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
    EXPECT_EQ(all[1].dwControlType, MIXERCONTROL_CONTROLTYPE_MUTE);
    lc.cControls = 3;  // not the line's count
    EXPECT_EQ(mixerGetLineControlsA(Obj(h), &lc, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_INVALPARAM);

    // Per-channel volume: written and read back exactly; one value sets both channels.
    DWORD values[2] = {1000, 2000};
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = card.masterVolume;
    d.cChannels = 2;
    // cbDetails is the size of one value; with two channels two DWORDs are written or read.
    d.cbDetails = sizeof(DWORD);
    d.paDetails = values;
    ASSERT_EQ(mixerSetControlDetails(Obj(h), &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    // MixerValues reads the model directly, so the write is checked without going through the
    // mixer calls.
    EXPECT_EQ(pel::fake::MixerValues(card.masterVolume), (std::vector<DWORD>{1000, 2000}));
    DWORD back[2] = {};
    d.paDetails = back;
    ASSERT_EQ(mixerGetControlDetailsA(Obj(h), &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    EXPECT_EQ(back[0], 1000u);
    EXPECT_EQ(back[1], 2000u);
    DWORD one = 7;
    d.cChannels = 1;
    d.paDetails = &one;
    ASSERT_EQ(mixerSetControlDetails(Obj(h), &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    EXPECT_EQ(pel::fake::MixerValues(card.masterVolume), (std::vector<DWORD>{7, 7}));
    one = 70000;  // beyond the bounds: refused, nothing changes
    EXPECT_EQ(mixerSetControlDetails(Obj(h), &d, MIXER_SETCONTROLDETAILSF_VALUE), MIXERR_INVALVALUE);
    EXPECT_EQ(pel::fake::MixerValues(card.masterVolume), (std::vector<DWORD>{7, 7}));

    // The list: its texts name the lines; values one per item.
    MIXERCONTROLDETAILS_LISTTEXTA texts[2];
    MIXERCONTROLDETAILS ld{};
    ld.cbStruct = sizeof ld;
    ld.dwControlID = card.mux;
    ld.cChannels = 1;
    // With cChannels 1 and cMultipleItems 2, one LISTTEXT is read per item; dwParam1 is the line
    // id given to MixerListItem.
    ld.cMultipleItems = 2;
    ld.cbDetails = sizeof texts[0];
    ld.paDetails = texts;
    ASSERT_EQ(mixerGetControlDetailsA(Obj(h), &ld, MIXER_GETCONTROLDETAILSF_LISTTEXT), MMSYSERR_NOERROR);
    EXPECT_EQ(texts[1].dwParam1, card.mic);
    EXPECT_STREQ(texts[1].szName, "Mic");
    // One DWORD per item, stored as given: {0, 1}.
    DWORD pick[2] = {0, 1};
    ld.cbDetails = sizeof(DWORD);
    ld.paDetails = pick;
    ASSERT_EQ(mixerSetControlDetails(Obj(h), &ld, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    EXPECT_EQ(pel::fake::MixerValues(card.mux), (std::vector<DWORD>{0, 1}));
    ld.cMultipleItems = 0;  // a list is read with its item count
    EXPECT_EQ(mixerGetControlDetailsA(Obj(h), &ld, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
    // 99 names no control of this model, so reading it gives MIXERR_INVALCONTROL.
    d.dwControlID = 99;
    EXPECT_EQ(mixerGetControlDetailsA(Obj(h), &d, MIXER_GETCONTROLDETAILSF_VALUE), MIXERR_INVALCONTROL);
    EXPECT_EQ(mixerClose(h), MMSYSERR_NOERROR);
}

// Reset without SetUpMixer leaves no device: mixerOpen fails with MMSYSERR_BADDEVICEID and nulls
// the handle, which starts as its own address so the write shows, and caps for device 0 fail the
// same way.
TEST(MixerDevice, NoMixerMeansNoDeviceAndOpenFails) {
    pel::fake::Reset();
    EXPECT_EQ(mixerGetNumDevs(), 0u);
    HMIXER h = reinterpret_cast<HMIXER>(&h);
    EXPECT_EQ(mixerOpen(&h, 0, 0, 0, 0), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(h, nullptr);
    MIXERCAPSA caps;
    EXPECT_EQ(mixerGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
}

}  // namespace
