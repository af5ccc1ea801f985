// The controller running commands under the document lock, its transport on
// the fake and the file sound devices, and the controller as the host of a
// real document view driven by the mouse.
#include <mpg123.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "RecordedSpeech.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "editing/UndoStack.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "foundation/testsupport/ScopedEnv.h"
#include "platform/core/AudioBackend.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/Headless.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;
using Runs = std::vector<std::string>;
constexpr i32 kIdle = IViewModelHost::kIdle;
constexpr i32 kPlaying = IViewModelHost::kPlaying;
constexpr i32 kRecording = IViewModelHost::kRecording;

TEST_F(ControllerTest, CommandsRunUnderTheLockARefusedOneIsDroppedAndCtrlZUndoesWhilePlaying) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    EXPECT_EQ(globalControllerA, &c);
    EXPECT_EQ(globalController, &c);
    EXPECT_TRUE(globalCrutialActivity == static_cast<ICrutialActivity*>(&c));
    LockNotingCommand::Notes notes;
    EXPECT_FALSE(c.ExecuteCommand(new LockNotingCommand(&notes, false)));
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
    EXPECT_FALSE(c.UndoDevice()->IsEnabled());
    EXPECT_TRUE(c.ExecuteCommand(new LockNotingCommand(&notes, true)));
    EXPECT_FALSE(lock.HeldByCurrentThread());
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    EXPECT_EQ(notes.runs, (Runs{"do locked", "do locked"}));

    // While playing the Undo button is off and does nothing; Ctrl+Z stops
    // playback and undoes all the same.
    CaretToFirstSound();
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), kPlaying);
    EXPECT_FALSE(c.UndoDevice()->IsEnabled());
    static_cast<ContrUndo&>(c).Kick();
    EXPECT_EQ(notes.runs.size(), 2u);
    c.HandleKey(WinMsg{26, WM_CHAR, 0});
    EXPECT_EQ(c.TransportState(), kIdle);
    EXPECT_FALSE(c.PlayingDevice()->IsOn());
    EXPECT_EQ(notes.runs.back(), "undo locked");
    EXPECT_FALSE(c.UndoDevice()->IsEnabled());
    EXPECT_TRUE(c.RedoDevice()->IsEnabled());
    c.HandleKey(WinMsg{25, WM_CHAR, 0});
    EXPECT_EQ(notes.runs.back(), "do locked");
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    EXPECT_FALSE(c.RedoDevice()->IsEnabled());
    EXPECT_TRUE(requirements.None());

    // Stopping under the lock is reported (and still stops).
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), kPlaying);
    {
        CriticalSectionGuard held(*documentLock);
        EXPECT_EQ(c.StopTransport(), kPlaying);
    }
    EXPECT_TRUE(requirements.Fired("CAStTr"));
    EXPECT_EQ(c.TransportState(), kIdle);
}

// The states a transport step leaves: the transport, the Play and Record
// indicators, Undo, Redo, and the devices opened so far.
struct TransportView {
    i32 state;
    bool playOn;
    bool recordOn;
    bool undo;
    bool redo;
    size_t outOpens;
    size_t inOpens;

    bool operator==(const TransportView&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TransportView& v) {
    return o << "{state " << v.state << ", play " << v.playOn << ", record " << v.recordOn << ", undo " << v.undo
             << ", redo " << v.redo << ", out " << v.outOpens << ", in " << v.inOpens << "}";
}

TransportView ViewOf(ControllerA& c) {
    return {c.TransportState(),         c.PlayingDevice()->IsOn(),           c.RecordingDevice()->IsOn(),
            c.UndoDevice()->IsEnabled(), c.RedoDevice()->IsEnabled(),         pel::fake::CountCalls("waveOutOpen"),
            pel::fake::CountCalls("waveInOpen")};
}

TEST_F(ControllerTest, TheTransportMovesBetweenItsStatesOnTheFakeDevice) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    EXPECT_TRUE(c.PlayDevice()->IsEnabled());
    EXPECT_TRUE(c.RecordDevice()->IsEnabled());
    // Undo and Redo both on: two commands, one undone.
    LockNotingCommand::Notes notes;
    c.ExecuteCommand(new LockNotingCommand(&notes, true));
    c.ExecuteCommand(new LockNotingCommand(&notes, true));
    c.Undo();
    c.GetUndoStack();
    CaretToFirstSound();
    c.SaveDevice()->Disable();

    struct Step {
        const char* name;
        std::function<void(ControllerA&)> act;
        TransportView after;
    } steps[] = {
        {"play", [](ControllerA& k) { k.PlayOrStop(); }, {kPlaying, true, false, false, false, 1, 0}},
        {"play again stops", [](ControllerA& k) { k.PlayOrStop(); }, {kIdle, false, false, true, true, 1, 0}},
        {"record", [](ControllerA& k) { k.RecordOrStop(); }, {kRecording, false, true, false, false, 1, 1}},
        {"play while recording only stops it", [](ControllerA& k) { k.PlayOrStop(); },
         {kIdle, false, false, true, true, 1, 1}},
        {"play again plays", [](ControllerA& k) { k.PlayOrStop(); }, {kPlaying, true, false, false, false, 2, 1}},
        {"record while playing only stops playback", [](ControllerA& k) { k.RecordOrStop(); },
         {kIdle, false, false, true, true, 2, 1}},
        {"the record button", [](ControllerA& k) { static_cast<ContrRecSt&>(k).Kick(); },
         {kRecording, false, true, false, false, 2, 2}},
        {"stop", [](ControllerA& k) { static_cast<ContrStop&>(k).Kick(); }, {kIdle, false, false, true, true, 2, 2}},
        {"stop when idle", [](ControllerA& k) { k.Stop(); }, {kIdle, false, false, true, true, 2, 2}},
        {"F11 plays", [](ControllerA& k) { k.HandleKey(WinMsg{VK_F11, WM_KEYDOWN, 0}); },
         {kPlaying, true, false, false, false, 3, 2}},
        {"F10 stops", [](ControllerA& k) { k.HandleKey(WinMsg{VK_F10, WM_KEYDOWN, 0}); },
         {kIdle, false, false, true, true, 3, 2}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(c);
        EXPECT_EQ(ViewOf(c), s.after);
        EXPECT_EQ(c.IsCrucialActivity(), s.after.state != kIdle);
    }
    // A stopped recording enables Save.
    EXPECT_TRUE(c.SaveDevice()->IsEnabled());
    EXPECT_TRUE(requirements.None());
}

// The words of the document in order, as 8-bit text, and its sound blocks.
std::vector<std::string> Words(const DataQK& document) {
    std::vector<std::string> words;
    for (const BlQK* e = document.first; e; e = e->next) {
        if (e->GetTypeCode() != BlQKType::kWord)
            continue;
        const auto* w = static_cast<const BlQK_WordW*>(e);
        std::string text;
        for (u32 i = 0; i < w->GetLength(); ++i)
            text += char(w->Text()[i]);
        words.push_back(text);
    }
    return words;
}

int SoundBlocks(const DataQK& document) {
    int n = 0;
    for (const BlQK* e = document.first; e; e = e->next)
        n += e->GetTypeCode() == BlQKType::kLp48 ? 1 : 0;
    return n;
}

// Records k buffers of 30 ms from the fake device and stops (the first
// buffer of the process is not the one dropped).
void RecordBuffers(ControllerA& c, size_t k) {
    recorderFirstBuffer = false;
    c.RecordOrStop();
    ASSERT_EQ(c.TransportState(), kRecording);
    ASSERT_TRUE(pel::fake::CaptureOpen());
    const size_t queued = pel::fake::CountCalls("waveInAddBuffer");
    size_t n = 0;
    ASSERT_EQ(pel::fake::DeliverBuffers(k, [&](u8* d, size_t bytes) {
                  for (size_t i = 0; i + 1 < bytes; i += 2, ++n) {
                      const i16 v = i16((n * 211) % 24000 - 12000);
                      d[i] = u8(v & 0xFF);
                      d[i + 1] = u8(u16(v) >> 8);
                  }
              }),
              k);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveInAddBuffer", queued + k));
    c.RecordOrStop();
    ASSERT_EQ(c.TransportState(), kIdle);
}

TEST_F(ControllerTest, RecordingOverASelectionDeletesItAsAStepOfItsOwnAndEndsTheRedoBranch) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    const std::string original = Hex(RecordsBetweenFrameTags(Doc().file));
    const std::vector<std::string> words = Words(Doc().file);
    const int blocks = SoundBlocks(Doc().file);
    ASSERT_GT(words.size(), 4u);
    EXPECT_EQ(words[1], "word0x1");
    // A letter typed and undone: Redo is on.
    Model().caret.PlaceAtOrdinal(3);
    c.HandleKey(WinMsg{'q', WM_CHAR, 0});
    ASSERT_EQ(c.GetUndoStack()->DoneCount(), 1u);
    c.Undo();
    ASSERT_EQ(Hex(RecordsBetweenFrameTags(Doc().file)), original);
    ASSERT_TRUE(c.RedoDevice()->IsEnabled());

    // "word0x1 word0x2" selected: P 1, word0x0 2-8, _ 9, word0x1 10-16, _ 17,
    // word0x2 18-24.
    SelectRange(10, 25);
    ASSERT_TRUE(Model().SelectionExists());
    RecordBuffers(c, 3);
    // The selection went first, then the three blocks went in where it
    // began; the redo branch is gone.
    std::vector<std::string> less = words;
    less.erase(less.begin() + 1, less.begin() + 3);
    EXPECT_EQ(Words(Doc().file), less);
    EXPECT_EQ(SoundBlocks(Doc().file), blocks + 3);
    const BlQK* first = Doc().file.first;
    while (first && first->GetTypeCode() != BlQKType::kLp48)
        first = first->next;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position, 10u);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 2u);
    EXPECT_FALSE(c.GetUndoStack()->CanRedo());
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    EXPECT_FALSE(c.RedoDevice()->IsEnabled());
    // Undo takes the recording out, then gives the selection back.
    c.Undo();
    EXPECT_EQ(SoundBlocks(Doc().file), blocks);
    EXPECT_EQ(Words(Doc().file), less);
    c.Undo();
    EXPECT_EQ(Hex(RecordsBetweenFrameTags(Doc().file)), original);
    EXPECT_FALSE(c.UndoDevice()->IsEnabled());
    EXPECT_TRUE(c.RedoDevice()->IsEnabled());

    // Without a selection: Redo, off while recording, stays off after it,
    // for the recording has ended the redo branch.
    Model().ClearSelection();
    Model().caret.PlaceAtOrdinal(9);
    RecordBuffers(c, 2);
    EXPECT_EQ(SoundBlocks(Doc().file), blocks + 2);
    EXPECT_EQ(Words(Doc().file), words);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
    EXPECT_FALSE(c.GetUndoStack()->CanRedo());
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    EXPECT_FALSE(c.RedoDevice()->IsEnabled());
    EXPECT_TRUE(requirements.None());
}

TEST_F(ControllerTest, NoDeviceOrADeviceThatFailsToOpenLeavesTheTransportIdle) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    LockNotingCommand::Notes notes;
    c.ExecuteCommand(new LockNotingCommand(&notes, true));
    CaretToFirstSound();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool record;
    } cases[] = {
        {"no wave-out device", [] { pel::fake::SetDeviceCounts(1, 0); }, false},
        {"no wave-in device", [] { pel::fake::SetDeviceCounts(0, 1); }, true},
        {"wave-out fails to open", [] { pel::fake::FailNext("waveOutOpen", MMSYSERR_ALLOCATED, 100); }, false},
        {"wave-out fails to queue", [] { pel::fake::FailNext("waveOutWrite", MMSYSERR_NOMEM, 100); }, false},
        {"wave-in fails to open", [] { pel::fake::FailNext("waveInOpen", MMSYSERR_ALLOCATED, 100); }, true},
        {"wave-in fails to start", [] { pel::fake::FailNext("waveInStart", MMSYSERR_NOMEM, 100); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        pel::fake::Reset();
        k.arrange();
        if (k.record)
            c.RecordOrStop();
        else
            c.PlayOrStop();
        hl::Pump();
        EXPECT_EQ(c.TransportState(), kIdle);
        EXPECT_FALSE(c.PlayingDevice()->IsOn());
        EXPECT_FALSE(c.RecordingDevice()->IsOn());
        EXPECT_TRUE(c.UndoDevice()->IsEnabled());
        EXPECT_EQ(c.Player(), nullptr);
        EXPECT_EQ(c.Recorder(), nullptr);
    }
    // With the device back, playback starts.
    pel::fake::Reset();
    c.PlayOrStop();
    EXPECT_EQ(c.TransportState(), kPlaying);
}

TEST_F(ControllerTest, PlaybackThatReachesTheEndOfTheSoundGoesIdleAndAClickThenPlacesTheCaret) {
    setenv("PELMARET_AUDIO_OUT", dir.File("out.wav").c_str(), 1);
    std::unique_ptr<pel::AudioBackend> fake = pel::ReplaceAudioBackend(pel::MakeFileAudioBackend());
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    LockNotingCommand::Notes notes;
    c.ExecuteCommand(new LockNotingCommand(&notes, true));
    CaretToFirstSound();
    const u32 soundStart = Model().caret.Ordinal();
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), kPlaying);
    EXPECT_TRUE(c.PlayingDevice()->IsOn());
    EXPECT_FALSE(c.UndoDevice()->IsEnabled());
    // Played out: idle as a Stop leaves it.
    EXPECT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(c.PlayingDevice()->IsOn());
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    EXPECT_EQ(c.Player(), nullptr);
    // A click on the first line places the caret there and plays nothing.
    const POINT p = OnLine(0, 40);
    Mouse(WM_MOUSEMOVE, 0, p.x, p.y);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, p.x, p.y);
    Mouse(WM_LBUTTONUP, 0, p.x, p.y);
    EXPECT_EQ(c.TransportState(), kIdle);
    EXPECT_LT(Model().caret.Ordinal(), soundStart);
    EXPECT_EQ(Model().caret.Line(), Model().lines.first);
    EXPECT_FALSE(c.PlayingDevice()->IsOn());
    controller.reset();
    pel::ReplaceAudioBackend(std::move(fake));
    unsetenv("PELMARET_AUDIO_OUT");
}

// The samples of an MP3 file as libmpg123 decodes it on its own, at the
// file's rate and in its channels (one here), and that rate.
std::vector<i16> DecodedMp3(const std::string& path, long* rate) {
    std::vector<i16> pcm;
    *rate = 0;
    if (mpg123_init() != MPG123_OK)
        return pcm;
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        return pcm;
    int channels = 0, encoding = 0;
    if (mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0) == MPG123_OK && mpg123_open(h, path.c_str()) == MPG123_OK &&
        mpg123_getformat(h, rate, &channels, &encoding) == MPG123_OK && channels == 1 &&
        encoding == MPG123_ENC_SIGNED_16) {
        unsigned char block[4608];
        size_t done = 0;
        int rc;
        do {
            rc = mpg123_read(h, block, sizeof block, &done);
            const auto* s = reinterpret_cast<const i16*>(block);
            pcm.insert(pcm.end(), s, s + done / sizeof(i16));
        } while (rc == MPG123_OK || (rc == MPG123_NEW_FORMAT && done > 0));
        mpg123_close(h);
    }
    mpg123_delete(h);
    return pcm;
}

// An MP3 file opened to be played, as a file dropped on Play is: the sound
// the device plays is the file's, decoded (a mono file in both channels),
// with no more than the delays of the coding around it.
TEST_F(ControllerTest, AnOpenedMp3FilePlaysItsDecodedSound) {
    const std::string mp3 =
        (std::filesystem::path(__FILE__).parent_path() / "../../audio/tests/data/sine440-22k-mono.mp3").string();
    long rate = 0;
    const std::vector<i16> decoded = DecodedMp3(mp3, &rate);
    ASSERT_EQ(rate, 22050);
    ASSERT_GE(decoded.size(), 11025u);  // half a second at least

    const std::string out = dir.File("out.wav");
    ScopedEnv output("PELMARET_AUDIO_OUT", out.c_str());
    ScopedEnv pace("PELMARET_AUDIO_PACE", "0");
    std::unique_ptr<pel::AudioBackend> fake = pel::ReplaceAudioBackend(pel::MakeFileAudioBackend());
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    volume.value = 65535;  // the card's full volume: the samples as they are
    ASSERT_TRUE(c.OpenFile(StringA(mp3.c_str()), false, true));
    EXPECT_EQ(c.TransportState(), kPlaying) << "the opened MP3 does not play";
    EXPECT_TRUE(PumpUntilIdle());
    controller.reset();
    pel::ReplaceAudioBackend(std::move(fake));

    // Both channels carry the one channel of the file.
    const std::vector<i16> played = WaveSamples(out);
    ASSERT_EQ(played.size() % 2, 0u);
    std::vector<i16> left;
    for (size_t i = 0; i < played.size(); i += 2) {
        EXPECT_EQ(played[i], played[i + 1]) << "at sample " << i / 2;
        if (played[i] != played[i + 1])
            break;
        left.push_back(played[i]);
    }
    // The decoded sound stands whole in what was played: from its first
    // sound on, the two agree sample by sample (within the last bit: the
    // program decodes frame by frame, and an odd sample may round the other
    // way).
    size_t first = 0;
    while (first < decoded.size() && decoded[first] == 0)
        ++first;
    ASSERT_LT(first + 1000, decoded.size());
    const std::vector<i16> sound(decoded.begin() + long(first), decoded.end());
    auto near = [](i16 a, i16 b) { return std::abs(int(a) - int(b)) <= 1; };
    const auto at = std::search(left.begin(), left.end(), sound.begin(), sound.begin() + 1000, near);
    ASSERT_NE(at, left.end()) << "the decoded sound is not among the " << left.size() << " samples played";
    const size_t from = size_t(at - left.begin());
    ASSERT_GE(left.size() - from, sound.size()) << "the sound played ends early";
    size_t far = 0, offByOne = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        far += !near(sound[i], left[from + i]);
        offByOne += sound[i] != left[from + i] && near(sound[i], left[from + i]);
    }
    EXPECT_EQ(far, 0u);
    EXPECT_LE(offByOne, sound.size() / 100);
    // Around it only what a decoder's and an encoder's delays and the last
    // frame's padding add: less than four frames of 1152 samples.
    EXPECT_LT(left.size() - sound.size(), 4u * 1152u);
}

TEST_F(ControllerTest, AsTheViewsHostTheControllerLetsTheMousePlaceSelectAndPlay) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    LockNotingCommand::Notes notes;
    c.ExecuteCommand(new LockNotingCommand(&notes, true));
    ASSERT_EQ(c.TransportState(), kIdle);
    // A press places the caret, a drag selects.
    const POINT a = OnLine(1, 40), b = OnLine(1, 300);
    Mouse(WM_MOUSEMOVE, 0, a.x, a.y);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, a.x, a.y);
    Mouse(WM_LBUTTONUP, 0, a.x, a.y);
    EXPECT_EQ(Model().caret.Line(), Model().lines.first->next);
    EXPECT_FALSE(Model().SelectionExists());
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, a.x, a.y);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, b.x, b.y);
    Mouse(WM_LBUTTONUP, 0, b.x, b.y);
    EXPECT_TRUE(Model().SelectionExists());
    EXPECT_TRUE(c.CutDevice()->IsEnabled());
    EXPECT_TRUE(c.CopyDevice()->IsEnabled());
    // Esc cancels it: Cut and Copy go off.
    c.HandleKey(WinMsg{VK_ESCAPE, WM_KEYDOWN, 0});
    EXPECT_FALSE(Model().SelectionExists());
    EXPECT_FALSE(c.CutDevice()->IsEnabled());
    EXPECT_FALSE(c.CopyDevice()->IsEnabled());
    EXPECT_FALSE(Model().caret.Hidden());

    // A double click on a sound block plays (the window hands the view a
    // press first, which seats the caret there).
    const POINT sound = AtFirstSound();
    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, sound.x, sound.y);
    Mouse(WM_LBUTTONUP, 0, sound.x, sound.y);
    EXPECT_EQ(c.TransportState(), kPlaying);
    EXPECT_TRUE(c.PlayingDevice()->IsOn());
    EXPECT_FALSE(c.UndoDevice()->IsEnabled());
    EXPECT_FALSE(c.RedoDevice()->IsEnabled());

    // A click while recording stops it and plays from the click.
    c.Stop();
    c.RecordOrStop();
    ASSERT_EQ(c.TransportState(), kRecording);
    const POINT top = OnLine(0, 40);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, top.x, top.y);
    Mouse(WM_LBUTTONUP, 0, top.x, top.y);
    EXPECT_EQ(c.TransportState(), kPlaying);
    EXPECT_FALSE(c.RecordingDevice()->IsOn());
    EXPECT_TRUE(c.PlayingDevice()->IsOn());
    EXPECT_EQ(Model().caret.Line(), Model().lines.first);
    EXPECT_TRUE(requirements.None());
}

}  // namespace
