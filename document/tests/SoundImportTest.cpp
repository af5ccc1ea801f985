// Opening MP3 and WAV files as documents: the name, tag and sound
// paragraphs, the wave format of the imported sound, and bad files that
// fail with a clear state and leave the chain exactly as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "audio/CodecSet.h"
#include "audio/DataStreamForCAF.h"
#include "audio/Mp3FrameReader.h"
#include "document/BlQK_MP3.h"
#include "document/BlQK_WordW.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"

namespace {

// Keeps the last size figures and the file-name field.
class LastStatus : public IStatusBarServices {
public:
    // Holds the latest unthrottled figures as "size seconds". The first test compares them with
    // the document's Size() plus 8 and its PlaySeconds().
    std::string lastSize;
    // Starts as a marker text, so an expected "" proves that SetFileName really was called with an
    // empty text.
    std::string fileName = "(never set)";
    // Counts throttled updates and ignores their figures; the tests only check that some were made
    // during an import.
    u32 throttled = 0;
    void SetSizeAndTime(u32 size, u32 seconds) override {
        lastSize = std::to_string(size) + " " + std::to_string(seconds);
    }
    void SetSizeAndTimeThrottled(u32, u32) override { ++throttled; }
    void ClearFigures() override {}
    void SetFileName(const StringA& text) override { fileName = text.Text(); }
    void Paint() override {}
};

using Bytes = std::vector<u8>;

Bytes Cat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Writes the low n bytes of value, least significant first, and drops the rest; for example,
// Le(0x1234, 2) gives {0x34, 0x12}.
Bytes Le(u32 value, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out.push_back(u8(value >> (8 * i)));
    return out;
}

// Copies the characters with no terminating zero, so Text("RIFF") is exactly the four bytes of a
// chunk id.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A RIFF WAVE file: a 16-byte format chunk, then a data chunk.
Bytes Wave(u16 tag, u16 channels, u32 rate, const Bytes& data) {
    // The byte rate is rate * 4 and the block align is 4 whatever channels says, so these fields
    // agree with the channel count only for two channels.
    Bytes fmt = Cat({Text("fmt "), Le(16, 4), Le(tag, 2), Le(channels, 2), Le(rate, 4), Le(rate * 4, 4), Le(4, 2),
                     Le(16, 2)});
    Bytes body = Cat({Text("WAVE"), fmt, Text("data"), Le(u32(data.size()), 4), data});
    // The RIFF size counts everything after its own 8-byte header: "WAVE", the 24-byte format
    // chunk, the 8-byte data header and the payload.
    return Cat({Text("RIFF"), Le(u32(body.size()), 4), body});
}

// The 128-byte ID3v1 tag with a title and an artist; genre 255.
Bytes Id3v1(const std::string& title, const std::string& artist) {
    // Zero-filled to 128 bytes; the title starts at offset 3 and the artist at offset 33.
    Bytes tag = Text("TAG");
    tag.resize(128, 0);
    std::copy(title.begin(), title.end(), tag.begin() + 3);
    std::copy(artist.begin(), artist.end(), tag.begin() + 33);
    // The last byte is the genre; 255 comes out as the "Genre _ _ Unknown" paragraph in the first
    // test.
    tag[127] = 255;
    return tag;
}

// MPEG 2 Layer III frames, 32 kbit/s, 22050 Hz, mono: 104 bytes each, of
// silence.
constexpr u32 kSilentFrameSize = 104;
Bytes SilentFrames(int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) {
        const u8 header[4] = {0xFF, 0xF3, 0x40, 0xC0};
        out.insert(out.end(), header, header + 4);
        // Zero-fills each frame to 104 bytes, which is 72 * 32000 / 22050 = 104.49 truncated.
        out.resize(out.size() + kSilentFrameSize - 4, 0);
    }
    return out;
}

// Read relative to this source file's directory; a missing file gives an empty vector, and the
// first test's size check catches that.
Bytes Sine22k() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../audio/tests/data/sine440-22k-mono.mp3";
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The expected block count comes from the same frame reader the import uses, not from a fixed
// number. It counts calls until ReadFrame returns false.
u32 CountFrames(const Bytes& mp3) {
    DataStreamForCAF memory(mp3.data(), u32(mp3.size()));
    Mp3FrameReader reader(&memory);
    u32 n = 0;
    while (reader.ReadFrame(nullptr, nullptr)) ++n;
    return n;
}

// The default ofstream mode truncates, so this replaces any earlier file of that name.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The chain as DescribeChain gives it, with each run of MP3 blocks
// ("M M ...") written "mp3xN".
std::string Describe(const DataQK& d) {
    std::string out;
    u32 run = 0;
    // The appended blank makes every token end at a blank, the last one included, so find never
    // returns npos inside the loop.
    const std::string chain = DescribeChain(d) + " ";
    for (size_t at = 0; at < chain.size();) {
        const size_t blank = chain.find(' ', at);
        const std::string token = chain.substr(at, blank - at);
        at = blank + 1;
        if (token == "M") {
            ++run;
            // While the next token is also a lone "M", keep counting instead of writing; for
            // example, "F P M M M | E" becomes "F P mp3x3 | E".
            if (chain.compare(at, 2, "M ") == 0) continue;
        }
        if (!out.empty()) out += ' ';
        out += token == "M" ? "mp3x" + std::to_string(run) : token;
        // Reset after every written token, so separate runs are counted apart.
        run = 0;
    }
    return out;
}

class SoundImportTest : public FreshStyleTables {
protected:
    TempDir dir;
    LastStatus bar;
    CodecSet* codecs = nullptr;

    void SetUp() override {
        FreshStyleTables::SetUp();
        MakeDefaults();
        // Reset leaves a single baseline entry: the tests expect a count of 1 after a failed open
        // and 2 after a successful one.
        EnsureWaveFormatTable()->Reset();
        codecs = new CodecSet;
        // Installed in the global codecSet for the import to use. TearDown clears the global
        // before deleting the set, so no dangling pointer is left.
        codecSet = codecs;
    }
    void TearDown() override {
        codecSet = nullptr;
        delete codecs;
        EnsureWaveFormatTable()->Reset();
        FreshStyleTables::TearDown();
    }
    std::string Put(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.File(name);
        WriteFile(path, bytes);
        return path;
    }
    // A document holding one word, the file opened into it ("+Open").
    std::unique_ptr<FileQK> OpenInto(const std::string& path) {
        // The word goes before last->prev, so a fresh document describes as "F P abc | E";
        // positions are updated before Open runs on it.
        auto doc = std::make_unique<FileQK>(nullptr, &bar, dir.Path().c_str());
        doc->InsertBefore(new BlQK_WordW("abc"), doc->last->prev);
        doc->first->UpdateChainPositions();
        doc->Open(StringA(path.c_str()));
        return doc;
    }
};

TEST_F(SoundImportTest, TagsBecomeParagraphsAndFramesBecomeBlocks) {
    const Bytes sine = Sine22k();
    ASSERT_GT(sine.size(), 1000u);
    // For example, if the reader counts 40 frames, the expected run is "mp3x40".
    const std::string frames = "mp3x" + std::to_string(CountFrames(sine));
    // One paragraph per ID3v1 field, in the tag's order. Only the file that carries a tag gets
    // them.
    const std::string tags =
        "P Title _ _ Sine _ Wave | P Artist _ _ Someone | P Album _ _ | P Year _ _ | P Comment _ _ | "
        "P Genre _ _ Unknown | ";
    struct Case {
        const char* file;
        Bytes bytes;
        std::string chain;  // after "F P abc | P <path> | "
    } cases[] = {
        {"tagged.mp3", Cat({sine, Id3v1("Sine Wave", "Someone")}), tags + "P " + frames + " | E"},
        {"plain.MP3", sine, "P " + frames + " | E"},
        {"x.Wav", Wave(0x55, 1, 22050, sine), "P " + frames + " | E"},
        {"silent.wav", Wave(0x55, 1, 22050, SilentFrames(8)), "P mp3x8 | E"},
    };
    // "plain.MP3" and "x.Wav" check that extensions match regardless of case; the WAVE cases wrap
    // the same frames, so they give the same run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RequirementRecorder requirements;
        const std::string path = Put(c.file, c.bytes);
        auto doc = OpenInto(path);
        EXPECT_EQ(doc->state, Loaded);
        EXPECT_EQ(Describe(*doc), "F P abc | P " + path + " | " + c.chain);
        EXPECT_TRUE(doc->name.IsEmpty());
        // Importing adopts the sound file neither as the document's name nor as the status bar's
        // file name.
        EXPECT_EQ(bar.fileName, "");
        EXPECT_EQ(bar.lastSize, std::to_string(doc->Size() + 8) + " " + std::to_string(doc->PlaySeconds()));
        EXPECT_GT(bar.throttled, 0u);
        // The sound is decoded stereo PCM at the file's rate, mono or not.
        ASSERT_EQ(waveFormatTable->Count(), 2u);
        const WAVEFORMATEX* f = waveFormatTable->Get(1)->Format();
        EXPECT_EQ(f->wFormatTag, 1);
        EXPECT_EQ(f->nChannels, 2);
        EXPECT_EQ(f->nSamplesPerSec, 22050u);
        // 22050 samples * 4 bytes per sample frame (two 16-bit channels) = 88200.
        EXPECT_EQ(f->nAvgBytesPerSec, 88200u);
        EXPECT_EQ(f->nBlockAlign, 4);
        // The chain ends "mp3xN | E", so the block two before the end is the last MP3 block.
        BlQK* block = doc->last->prev->prev;
        ASSERT_EQ(block->GetTypeCode(), BlQKType::kMp3);
        EXPECT_EQ(static_cast<BlQK_MP3*>(block)->index, 1);
        // An MPEG-2 Layer III frame carries 576 samples per channel.
        EXPECT_EQ(static_cast<BlQK_MP3*>(block)->samplesPerChannel, 576);
        // Positions run on through the whole chain.
        EXPECT_EQ(doc->last->position, doc->last->prev->position + doc->last->prev->GetLength());
        EXPECT_TRUE(requirements.None());
    }
}

// WAVE files whose frames lie far into the file, behind large chunks of
// nothing (holes of a sparse file): the probe finds the data chunk there and
// the import reads every frame. A frame without sound there (Layer II, 208
// bytes at 32 kbit/s and 22050 Hz) is passed over like any other, and the
// frames after it still come in: the end of the frames is told by the
// file's full size, not by a 31-bit one.
TEST_F(SoundImportTest, FramesBeyond2And4GiBAreAllImported) {
    Bytes layerTwo = {0xFF, 0xF5, 0x40, 0xC0};
    // Zero-fills the Layer II frame after its header to 208 bytes, which is 144 * 32000 / 22050
    // truncated.
    layerTwo.resize(208, 0);
    struct Case {
        const char* name;
        int junkChunks;
        u32 junkSize;
        u64 beyond;
    } cases[] = {
        {"beyond 2 GiB", 2, 0x46000000, 0x80000000ull},
        {"beyond 4 GiB", 3, 0x7FFFFFF0, 0x100000000ull},
    };
    // Five blocks, the soundless frame, then four blocks: the expected run is mp3x9.
    const Bytes frames = Cat({SilentFrames(5), layerTwo, SilentFrames(4)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 36-byte head has the RIFF size at its maximum, because the real size does not fit in
        // 32 bits.
        const Bytes head = Cat({Text("RIFF"), Le(0xFFFFFFFF, 4), Text("WAVE"), Text("fmt "), Le(16, 4), Le(0x55, 2),
                                Le(1, 2), Le(22050, 4), Le(22050 * 4, 4), Le(4, 2), Le(16, 2)});
        // Only the 8-byte chunk header is written; its size tells a reader how far to skip.
        const Bytes junk = Cat({Text("JUNK"), Le(c.junkSize, 4)});
        const std::string path = dir.File("huge.wav");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
            u64 at = head.size();
            for (int i = 0; i < c.junkChunks; ++i) {
                // Seeking past the end leaves a gap that reads back as zeros and may be stored as
                // a hole. For 2 GiB: 36 + 2 * (8 + 0x46000000) = 0x8C000034.
                out.seekp(std::streamoff(at));
                out.write(reinterpret_cast<const char*>(junk.data()), std::streamsize(junk.size()));
                // For 4 GiB: 36 + 3 * (8 + 0x7FFFFFF0) = 0x18000000C, past 0x100000000.
                at += junk.size() + c.junkSize;
            }
            const Bytes data = Cat({Text("data"), Le(u32(frames.size()), 4), frames});
            out.seekp(std::streamoff(at));
            out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            ASSERT_TRUE(out.good());
            // Proves that the data chunk really starts beyond the size the case is named for.
            ASSERT_GT(at, c.beyond);
        }
        RequirementRecorder requirements;
        auto doc = OpenInto(path);
        EXPECT_EQ(doc->state, Loaded);
        EXPECT_EQ(Describe(*doc), "F P abc | P " + path + " | P mp3x9 | E");
        EXPECT_TRUE(requirements.None());
    }
}

TEST_F(SoundImportTest, BadFilesFailAndLeaveTheChainAsItWas) {
    Bytes noise(3000);
    u32 seed = 7;
    // Linear congruential steps, keeping the top byte of each, give the same 3000 bytes on every
    // run.
    for (u8& b : noise) b = u8((seed = seed * 1664525u + 1013904223u) >> 24);
    // A file that begins like a document, opened under an .mp3 name; it must be Damaged, not
    // loaded.
    Bytes document = Text("QK");
    document.insert(document.end(), {3, 0, 4, 0, 0, 0, 0});
    struct Case {
        const char* file;
        Bytes bytes;
        FileState state;
        bool fullFormatTable = false;  // every index of the wave-format table taken before the open
    } cases[] = {
        {"empty.mp3", {}, Damaged},
        {"one-byte.wav", {0xFF}, Damaged},
        {"noise.mp3", noise, Damaged},
        {"four-frames.mp3", SilentFrames(4), Damaged},
        {"five-frames.mp3", SilentFrames(5), Damaged},
        {"riff-only.wav", Cat({Text("RIFF"), Le(4, 4)}), Damaged},
        {"short-format.wav", Cat({Text("RIFFxxxxWAVEfmt "), Le(12, 4), Bytes(12, 1)}), Damaged},
        {"no-frames.wav", Wave(0x55, 2, 44100, Bytes(5000, 0)), Damaged},
        {"pcm.wav", Wave(1, 1, 8000, Bytes(16000, 0)), Unsupported},
        {"pcm-holding-frames.wav", Wave(1, 1, 22050, SilentFrames(8)), Unsupported},
        {"frames-at-96k.wav", Wave(0x55, 1, 96000, SilentFrames(8)), Unsupported},
        {"document.mp3", document, Damaged},
        {"missing.mp3", {}, CannotOpen},
        {"full-format-table.mp3", Sine22k(), Unsupported, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EnsureWaveFormatTable()->Reset();
        // Fills the table with distinct PCM records (rates 1000, 1001, …) until no index is left
        // for the sound's format.
        for (u32 rate = 1000; c.fullFormatTable && waveFormatTable->Count() < WaveFormatTable::kMaxEntries; ++rate)
            waveFormatTable->FindOrAdd(WaveFormatRecord(1, 1, rate, 2 * rate, 2, 16, 0));
        // Taken after any filling, so the check below proves that a failed open adds no format.
        const u32 formats = waveFormatTable->Count();
        // "missing.mp3" gets a path but no file is written, which leads to CannotOpen.
        const std::string path = std::string(c.file) == "missing.mp3" ? dir.File(c.file) : Put(c.file, c.bytes);
        auto doc = OpenInto(path);
        EXPECT_EQ(doc->state, c.state);
        EXPECT_EQ(Describe(*doc), "F P abc | E");
        // The size of a fresh document, so nothing from the failed open stays counted.
        EXPECT_EQ(doc->Size(), 1 + 3 + 8 + 1 + 1);
        EXPECT_EQ(waveFormatTable->Count(), c.fullFormatTable ? WaveFormatTable::kMaxEntries : 1u);
        EXPECT_EQ(waveFormatTable->Count(), formats);
        EXPECT_EQ(doc->reader, nullptr);
    }
}

TEST_F(SoundImportTest, FileCutAtAnyByteImportsItsWholeFramesOrNothing) {
    // 7 * 104 = 728 bytes of frames plus the 128-byte tag: 856 bytes.
    const Bytes file = Cat({SilentFrames(7), Id3v1("T", "A")});
    const std::string path = dir.File("cut.mp3");
    // Every length near a frame's edge and near the tag, and a stride
    // through the rest.
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= file.size(); ++length) {
        const size_t intoFrame = length % kSilentFrameSize;
        // Keeps lengths up to 5 bytes into a frame or at its last byte, every length within 130
        // bytes of the end (the whole tag and a little before it), and every 17th.
        if (intoFrame <= 5 || intoFrame >= kSilentFrameSize - 1 || length + 130 >= file.size() || length % 17 == 0)
            lengths.push_back(length);
    }
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        WriteFile(path, Bytes(file.begin(), file.begin() + std::ptrdiff_t(length)));
        auto doc = OpenInto(path);
        // Bytes of the tag never count as frames; for example, length 800 gives 800 / 104 = 7.
        const u32 whole = u32(std::min<size_t>(length / kSilentFrameSize, 7));
        // The probe needs five chained headers and a sixth header's bytes.
        if (length < 5 * kSilentFrameSize + 4) {
            ASSERT_EQ(doc->state, Damaged);
            ASSERT_EQ(Describe(*doc), "F P abc | E");
        } else {
            ASSERT_EQ(doc->state, Loaded);
            // Only the complete file carries the tag paragraphs; a cut tag gives none.
            const std::string tail = length == file.size() ? "P Title _ _ T | P Artist _ _ A | P Album _ _ | "
                                                             "P Year _ _ | P Comment _ _ | P Genre _ _ Unknown | "
                                                           : "";
            ASSERT_EQ(Describe(*doc),
                      "F P abc | P " + path + " | " + tail + "P mp3x" + std::to_string(whole) + " | E");
        }
        // At most the baseline entry plus one, whether the open failed or loaded.
        EXPECT_LE(waveFormatTable->Count(), 2u);
    }
}

TEST_F(SoundImportTest, FramesWithoutSoundInsideTheFileArePassedOver) {
    Bytes brokenHeader = SilentFrames(10);
    // Clears the second header byte of frame 5, which breaks its sync.
    brokenHeader[5 * kSilentFrameSize + 1] = 0x00;
    // A Layer II frame (32 kbit/s, 22050 Hz: 208 bytes) is read but gives
    // no sound.
    Bytes layerTwo = {0xFF, 0xF5, 0x40, 0xC0};
    layerTwo.resize(208, 0);
    struct Case {
        const char* what;
        Bytes bytes;
        u32 blocks;
    } cases[] = {
        // Frames 0-4, then 6-9: the reader finds frame 6 again and keeps it
        // once frame 7's header confirms it.
        {"a broken header", brokenHeader, 9},
        {"a Layer II frame", Cat({SilentFrames(5), layerTwo, SilentFrames(4)}), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = OpenInto(Put("gap.mp3", c.bytes));
        EXPECT_EQ(doc->state, Loaded);
        const std::string chain = Describe(*doc);
        const size_t at = chain.find("mp3x");
        ASSERT_NE(at, std::string::npos) << chain;
        // A single run ending the chain proves that no other token lies between the frames kept on
        // either side of the gap.
        EXPECT_EQ(chain.substr(at), "mp3x" + std::to_string(c.blocks) + " | E");
    }
}

TEST_F(SoundImportTest, FilesOfOneRateShareOneWaveFormat) {
    auto doc = OpenInto(Put("a.mp3", Sine22k()));
    ASSERT_EQ(doc->state, Loaded);
    // A second open into the same document. The stereo WAVE header still decodes to the same
    // stereo 22050 Hz format.
    doc->Open(StringA(Put("b.wav", Wave(0x55, 2, 22050, SilentFrames(6))).c_str()));
    ASSERT_EQ(doc->state, Loaded);
    EXPECT_EQ(waveFormatTable->Count(), 2u);
    doc->Open(StringA(Put("c.mp3", SilentFrames(6)).c_str()));
    // The mono file at the same rate also reuses entry 1: the baseline plus one shared format.
    EXPECT_EQ(waveFormatTable->Count(), 2u);
}

TEST_F(SoundImportTest, ImportedSoundSurvivesSaveAndOpen) {
    auto doc = OpenInto(Put("tagged.mp3", Cat({Sine22k(), Id3v1("Sine", "Someone")})));
    ASSERT_EQ(doc->state, Loaded);
    const StringA first(dir.File("first.pmt").c_str()), second(dir.File("second.pmt").c_str());
    ASSERT_TRUE(doc->Save(first));

    FileQK back(nullptr, &bar, dir.Path().c_str());
    back.Clear();
    back.AppendFramePair();
    back.Open(first);
    ASSERT_EQ(back.state, Loaded);
    // The reopened file must give the same chain, and below, the same duration checksum.
    EXPECT_EQ(Describe(back), Describe(*doc));
    EXPECT_EQ(back.Duration().Checksum(), doc->Duration().Checksum());
    ASSERT_TRUE(back.Save(second));
    std::ifstream a(first.Text(), std::ios::binary), b(second.Text(), std::ios::binary);
    // Saving what was read back must reproduce the first save byte for byte.
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(a), {}), Bytes(std::istreambuf_iterator<char>(b), {}));
}

}  // namespace
