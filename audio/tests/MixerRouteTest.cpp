// Mixer lines, volume controls and routes on the fake mixer: what engaging a
// route changes on the card, that restoring puts the user's settings back,
// and that parts that are not ready make no mixer call.
#include <gtest/gtest.h>

#include <memory>

#include "audio/MixerRoutes.h"
#include "audio/tests/SoundBoxRecorder.h"
#include "foundation/ProcessObjects.h"
#include "platform/fileaudio/FakeAudio.h"

namespace {

using Values = std::vector<DWORD>;

// A card: speakers <- wave-out, wave-in <- line, microphone.
struct CardSpec {
    // mux and mixerList add list controls to wave-in. micConnected = false builds no microphone
    // line and no microphone controls. micSingleSelectWithItems adds a two-item single-select to
    // the microphone.
    bool mux = true;
    bool mixerList = false;
    bool micConnected = true;
    bool micSingleSelectWithItems = false;
    DWORD micVolumeMin = 0, micVolumeMax = 255;
};

// Holds the ids the fake mixer returned for each line and control. A part the spec did not build
// keeps 0, except the microphone id.
struct Card {
    DWORD waveIn = 0, mic = 0, line = 0, speakers = 0, waveOut = 0;
    DWORD inVolume = 0, mux = 0, mixerList = 0, micVolume = 0, micMute = 0, outVolume = 0, waveOutVolume = 0,
          waveOutMute = 0, micSelect = 0;
};

// Resets the fake first, so any card built earlier is gone, and Routes must be constructed after
// this call. The mux lists three items; the third names no line built on this card.
Card BuildCard(const CardSpec& s) {
    pel::fake::Reset();
    pel::MixerModel& m = pel::fake::SetUpMixer();
    Card c;
    c.speakers = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master");
    c.waveIn = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Capture");
    c.waveOut = m.AddSource(c.speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "PCM");
    c.line = m.AddSource(c.waveIn, MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line");
    // A disconnected microphone still gets an id, which then appears among the mux items.
    c.mic = s.micConnected ? m.AddSource(c.waveIn, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic") : 0x77;
    c.outVolume = m.AddControl(c.speakers, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    c.inVolume = m.AddControl(c.waveIn, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    if (s.mux)
        c.mux = m.AddControl(c.waveIn, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 0, 2, 0, "Source",
                             {pel::MixerListItem(c.line, "Line"), pel::MixerListItem(c.mic, "Mic"),
                              pel::MixerListItem(0xFFFF0002u, "CD")});
    if (s.mixerList)
        c.mixerList = m.AddControl(c.waveIn, MIXERCONTROL_CONTROLTYPE_MIXER, 0, 0, 1, 0, "Mix",
                                   {pel::MixerListItem(c.line, "Line"), pel::MixerListItem(c.mic, "Mic")});
    c.waveOutVolume = m.AddControl(c.waveOut, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    c.waveOutMute = m.AddControl(c.waveOut, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
    if (s.micConnected) {
        c.micVolume = m.AddControl(c.mic, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, s.micVolumeMin, s.micVolumeMax, 100,
                                   "Volume");
        c.micMute = m.AddControl(c.mic, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
        if (s.micSingleSelectWithItems)
            c.micSelect = m.AddControl(c.mic, MIXERCONTROL_CONTROLTYPE_SINGLESELECT, 0, 0, 1, 0, "Select",
                                       {pel::MixerListItem(1, "A"), pel::MixerListItem(2, "B")});
    }
    return c;
}

using Routes = MixerRoutes;

// Counts every control write made so far. Tests compare the count before and after a step.
size_t MixerWrites() { return pel::fake::CountCalls("mixerSetControlDetails"); }

// The user's mixer-list setting {1, 0, 1, 0} is set once before the rounds. Every restore must
// bring it back.
TEST(MixerRoute, RecordingRouteSelectsTheMicrophoneAloneAndRestoresTheUsersSettings) {
    CardSpec spec;
    spec.mixerList = true;
    Card c = BuildCard(spec);
    pel::fake::SetMixerValues(c.mixerList, {1, 0, 1, 0});
    pel::fake::SetMixerValues(c.micVolume, {50});
    Routes r;
    // Constructing Routes points the global recordingRoute and playingRoute at its members.
    EXPECT_EQ(recordingRoute, &r.recording);
    EXPECT_EQ(playingRoute, &r.playing);
    ASSERT_EQ(r.recording.GetStatus(), 0u);
    EXPECT_TRUE(r.recording.IsOk());
    EXPECT_EQ(r.recording.GetMax(), 65535u);

    // The user's settings before each recording; each engage saves them anew.
    struct User {
        Values mux, micMute, inVolume;
    } rounds[] = {{{1, 0, 0}, {1}, {1000, 3000}}, {{0, 0, 1}, {0}, {7, 9}}};
    for (const User& u : rounds) {
        pel::fake::SetMixerValues(c.mux, u.mux);
        pel::fake::SetMixerValues(c.micMute, u.micMute);
        pel::fake::SetMixerValues(c.inVolume, u.inVolume);
        r.recording.SaveState();
        // StoreLevel only records 200. Engage then writes it to both wave-in channels and to the
        // microphone, whose range of 0..255 admits it.
        r.recording.StoreLevel(200);
        EXPECT_TRUE(r.recording.Engage());
        EXPECT_EQ(pel::fake::MixerValues(c.mux), (Values{0, 1, 0}));
        EXPECT_EQ(pel::fake::MixerValues(c.mixerList), (Values{0, 1, 0, 1}));  // per channel
        EXPECT_EQ(pel::fake::MixerValues(c.micMute), (Values{0}));
        EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{200, 200}));
        EXPECT_EQ(pel::fake::MixerValues(c.micVolume), (Values{200}));
        // After Engage, SetVolume writes straight to the card.
        r.recording.SetVolume(300);  // the potentiometer moves
        EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{300, 300}));

        r.recording.RestoreState();
        EXPECT_EQ(pel::fake::MixerValues(c.mux), u.mux);
        EXPECT_EQ(pel::fake::MixerValues(c.mixerList), (Values{1, 0, 1, 0}));
        EXPECT_EQ(pel::fake::MixerValues(c.micMute), u.micMute);
        EXPECT_EQ(pel::fake::MixerValues(c.inVolume), u.inVolume);  // each channel its own
        // The microphone volume of 50 is back although no round set it, so SaveState captured it
        // together with the rest.
        EXPECT_EQ(pel::fake::MixerValues(c.micVolume), (Values{50}));
    }
    // The playing route is a route of its own.
    pel::fake::SetMixerValues(c.waveOutMute, {1, 1});
    r.playing.SaveState();
    r.playing.Engage();
    EXPECT_EQ(pel::fake::MixerValues(c.waveOutMute), (Values{0, 0}));
    r.playing.RestoreState();
    EXPECT_EQ(pel::fake::MixerValues(c.waveOutMute), (Values{1, 1}));
}

// After a plain reset there is no mixer device, and only mixerGetNumDevs is called while Routes is
// built. The loop then checks that every route operation makes no further mixer call and reports a
// maximum of 0.
TEST(MixerRoute, WithoutAMixerNothingIsReadyAndNoCallIsMade) {
    pel::fake::Reset();
    Routes r;
    EXPECT_EQ(r.device.status, 1u);
    EXPECT_EQ(r.waveIn.status, 15u);
    EXPECT_EQ(r.microphone.status, 15u);
    EXPECT_EQ(r.recording.destinationVolume.GetStatus(), 15u);
    EXPECT_EQ(r.recording.muxList.status, 15u);
    EXPECT_EQ(r.recording.destinationSwitches.status, 15u);
    EXPECT_FALSE(r.recording.IsOk());
    for (Mixer_Route* route : {&r.recording, &r.playing}) {
        route->SaveState();
        route->StoreLevel(1000);
        route->Engage();
        route->SetVolume(5);
        route->ApplyStored();
        route->RestoreState();
        EXPECT_EQ(route->GetMax(), 0u);
    }
    std::vector<pel::fake::Call> calls = pel::fake::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "mixerGetNumDevs");
}

TEST(MixerRoute, PartsThatAreNotReadyKeepTheirStatusAndStayUntouched) {
    struct Case {
        const char* what;
        CardSpec spec;
        u32 micStatus, muxStatus, mixerListStatus, micSwitchStatus;
    } cases[] = {
        {"mic not connected", [] { CardSpec s; s.micConnected = false; return s; }(), 15, 15, 15, 15},
        {"no list controls", [] { CardSpec s; s.mux = false; return s; }(), 0, 5, 5, 0},
        {"single select with items", [] { CardSpec s; s.micSingleSelectWithItems = true; return s; }(), 0, 0, 5, 4},
    };
    for (const Case& k : cases) {
        Card c = BuildCard(k.spec);
        pel::fake::SetMixerValues(c.inVolume, {10, 10});
        // Without a microphone there is no mute control to preset.
        if (k.spec.micConnected)
            pel::fake::SetMixerValues(c.micMute, {1});
        Routes r;
        EXPECT_EQ(r.microphone.status, k.micStatus) << k.what;
        EXPECT_EQ(r.recording.muxList.status, k.muxStatus) << k.what;
        EXPECT_EQ(r.recording.mixerList.status, k.mixerListStatus) << k.what;
        EXPECT_EQ(r.recording.sourceSwitches.status, k.micSwitchStatus) << k.what;
        EXPECT_NE(r.recording.GetStatus(), 0u) << k.what;
        r.recording.SaveState();
        r.recording.StoreLevel(100);
        r.recording.Engage();
        // The destination's volume still follows the route.
        EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{100, 100})) << k.what;
        if (k.spec.micConnected) {
            // The mute is cleared only when the source switches were ready (status 0). Otherwise
            // it stays at the preset 1.
            EXPECT_EQ(pel::fake::MixerValues(c.micMute), (Values{k.micSwitchStatus == 0 ? 0u : 1u})) << k.what;
        }
        r.recording.RestoreState();
        // The destination volume returns to {10, 10} even though other parts of the route were not
        // ready.
        EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{10, 10})) << k.what;
        if (k.spec.micConnected) {
            EXPECT_EQ(pel::fake::MixerValues(c.micMute), (Values{1})) << k.what;
        }
    }
}

TEST(MixerVolume, LevelsAreClampedToEachControlsRange) {
    CardSpec spec;
    spec.micVolumeMin = 10;
    spec.micVolumeMax = 65535;
    Card c = BuildCard(spec);
    Routes r;
    Mixer_LineVolContr& in = r.recording.destinationVolume;
    Mixer_LineVolContr& mic = r.recording.sourceVolume;

    // 70000 exceeds both maxima and is clamped to 65535.
    r.recording.StoreLevel(70000);
    EXPECT_EQ(in.storedLevel, 65535u);
    EXPECT_EQ(mic.storedLevel, 65535u);
    // The microphone's range starts at 10, so level 100 is stored as 10 + 100 = 110. The
    // destination starts at 0 and stores 100.
    r.recording.StoreLevel(100);
    EXPECT_EQ(in.storedLevel, 100u);
    EXPECT_EQ(mic.storedLevel, 110u);
    // Adding the microphone minimum of 10 to 0xFFFFFFFF would wrap a u32 to 9. The result of 65535
    // shows the level is clamped instead.
    r.recording.pair.StoreLevel(0xFFFFFFFFu);  // no wrap past the maximum
    EXPECT_EQ(mic.storedLevel, 65535u);

    // A single control stores what it is given and applies only levels in range.
    pel::fake::SetMixerValues(c.inVolume, {5, 5});
    size_t writes = MixerWrites();
    // A single control keeps 70000 as given. Both ApplyStored and SetVolume then refuse the
    // out-of-range level, so the write count and the values {5, 5} stay unchanged.
    in.StoreLevel(70000);
    EXPECT_EQ(in.storedLevel, 70000u);
    in.ApplyStored();
    in.SetVolume(70000);
    EXPECT_EQ(MixerWrites(), writes);
    EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{5, 5}));
    in.SetVolume(65535);
    EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{65535, 65535}));

    // The pair's range is the larger of the two.
    CardSpec narrow;
    // With a microphone maximum of 255, the pair still reports 65535, taken from the destination
    // volume.
    narrow.micVolumeMax = 255;
    BuildCard(narrow);
    Routes r2;
    EXPECT_EQ(r2.recording.pair.GetMax(), 65535u);
    EXPECT_EQ(r2.recording.GetMin(), 0u);
}

TEST(MixerVolume, AFailedReadIsSavedAsAllOnesAndNotRestored) {
    Card c = BuildCard({});
    Routes r;
    pel::fake::SetMixerValues(c.inVolume, {40, 40});
    // The next read of control details fails. SaveState records all ones, and RestoreState then
    // writes nothing, so the 7 set in between stays on the card.
    pel::fake::FailNext("mixerGetControlDetailsA", MMSYSERR_ERROR);
    r.recording.destinationVolume.SaveState();
    EXPECT_EQ(r.recording.destinationVolume.savedValue, 0xFFFFFFFFu);
    r.recording.destinationVolume.SetVolume(7);
    r.recording.destinationVolume.RestoreState();
    EXPECT_EQ(pel::fake::MixerValues(c.inVolume), (Values{7, 7}));
}

TEST(MixerLines, AFailedSourceQueryShowsItsMessage) {
    BuildCard({});
    // The recorder captures the message boxes shown while it exists. The failed line query must
    // show exactly one box, and must show it rather than post it.
    SoundBoxRecorder boxes;
    MixerDevice device;
    MixerLine_Dst_WaveIn waveIn(&device);
    ASSERT_EQ(waveIn.status, 0u);
    pel::fake::FailNext("mixerGetLineInfoA", MMSYSERR_ERROR);
    MixerLine_Src_Micr mic(&device, &waveIn);
    EXPECT_EQ(mic.status, 1u);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, programTitle);
    EXPECT_EQ(boxes.Shown()[0].text, "mixerGetLineInfo failed");
    EXPECT_FALSE(boxes.Shown()[0].posted);

    struct Case {
        const char* call;
        u32 status;
    } opens[] = {{"mixerOpen", 3}, {"mixerGetDevCapsA", 4}};
    // A failed mixerOpen gives device status 3, and a failed capabilities query gives 4. Both
    // leave a null handle, and a line built on that device gets status 15.
    for (const Case& k : opens) {
        BuildCard({});
        pel::fake::FailNext(k.call, MMSYSERR_ERROR);
        MixerDevice failed;
        EXPECT_EQ(failed.status, k.status) << k.call;
        EXPECT_EQ(failed.handle, nullptr) << k.call;
        MixerLine_Dst_Speakers line(&failed);
        EXPECT_EQ(line.status, 15u) << k.call;
    }
}

}  // namespace
