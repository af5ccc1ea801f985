// Files of the older format: what a read builds, which files are damaged,
// and the conversion to the current format on save.
#include <algorithm>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "OlderFormatFixtures.h"
#include "StyleTestSupport.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQK_LP48.h"
#include "document/FileQK.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// Each test writes files into the fixture's temporary dir and opens them through a FileQK that
// reports to the recording bar. The chain, the state and the reported calls can then be checked
// after a read.
class OlderFormatTest : public DocumentFileFixture {
protected:
    // Opens a file as the controller does: named after its path, read into
    // an empty frame pair.
    void OpenAsController(FileQK& doc, const std::string& path) {
        doc.name.Assign(path.c_str());
        // Clearing and adding the frame pair before Open gives the "F E" chain that the read fills
        // in; a file refused as damaged leaves just that pair.
        doc.Clear();
        doc.AppendFramePair();
        doc.Open(StringA(path.c_str()));
    }

    std::string WriteOlder(const std::string& name, const OlderFile& f) {
        std::string path = dir.File(name);
        // A failed write is flagged without stopping the test.
        EXPECT_TRUE(WriteWholeFile(path, BuildOlderFileText(f)));
        return path;
    }

    // The chain in a short notation: "F"/"E" frame tag and end, "P"/"|"
    // paragraph tag and end, "f<k>" the LP48 block of frame k (checked
    // whole against the generated frame).
    static std::string Describe(const DataQK& d) {
        std::string out;
        for (BlQK* e = d.first; e; e = e->next) {
            if (!out.empty()) out += ' ';
            switch (e->GetTypeCode()) {
            case BlQKType::kFrame: out += 'F'; break;
            case BlQKType::kFrameEnd: out += 'E'; break;
            case BlQKType::kParagr: out += 'P'; break;
            case BlQKType::kParagrEnd: out += '|'; break;
            case BlQKType::kLp48: {
                const BlQK_LP48* block = static_cast<const BlQK_LP48*>(e);
                u16 words[9];
                // The expected words are rebuilt from the block's first word, so a block whose
                // other words differ shows as "bad<k>" instead of "f<k>".
                OlderFrameWords(block->frame[0], words);
                bool same = std::equal(words, words + 9, block->frame);
                out += (same ? "f" : "bad") + std::to_string(block->frame[0]);
                break;
            }
            default: out += '?';
            }
        }
        return out;
    }

    static bool PositionsConsistent(const DataQK& d) {
        for (BlQK* e = d.first; e; e = e->next)
            if (!e->IsPositionConsistent()) return false;
        return true;
    }

    // The exact play time equals numerator / denominator.
    static bool PlaysExactly(const DataQK& d, u64 numerator, u64 denominator) {
        // The play time is a sum of Count() rational terms, and more than 16 terms or no common
        // denominator counts as a mismatch. Otherwise the total is sum / common, with each
        // numerator scaled by its multiplier. It is compared with numerator / denominator by
        // cross-multiplying, so nothing is rounded.
        const Rat& t = d.Duration();
        u32 common = 1, multipliers[16] = {};
        if (t.Count() > 16 || !t.ComputeCommonDenominator(&common, multipliers)) return false;
        i64 sum = 0;
        for (i32 i = 0; i < t.Count(); ++i) sum += i64(t.Numerator(i)) * multipliers[i];
        return u64(sum) * denominator == numerator * common;
    }
};

OlderFile Plain(u32 frames) {
    OlderFile f;
    f.frames = frames;
    return f;
}

OlderFile WithBreaks(u32 frames, std::vector<u16> breaks) {
    OlderFile f;
    f.subVersion = 2;
    f.frames = frames;
    f.breaks = std::move(breaks);
    return f;
}

template <typename Change>
OlderFile Changed(OlderFile f, Change change) {
    change(f);
    return f;
}

TEST_F(OlderFormatTest, ReadsParagraphsOfSpeechAndRefusesDamagedFiles) {
    // The header is two mark bytes, the version word and the three 32-bit words a, b and c.
    const u32 headerBytes = 16;
    struct Case {
        const char* name;
        OlderFile file;
        FileState state;
        const char* chain;  // null: only the state is checked
    } cases[] = {
        {"five frames, 15/100 s", Plain(5), OldFormat, "F P f0 f1 f2 f3 f4 | E"},
        {"b = 100 reads five frames", Changed(Plain(5), [](OlderFile& f) { f.soundBytes = 100;
                                   // b = 100 matches the 90 bytes of the five frames plus the 10
                                   // trailing bytes, yet only the five whole frames become blocks.
                                   f.trailing = 10; }),
         OldFormat, "F P f0 f1 f2 f3 f4 | E"},
        {"no frames", Plain(0), OldFormat, "F P | E"},
        {"high bits of a", Changed(Plain(1), [](OlderFile& f) { f.aHigh = 7; }), OldFormat, "F P f0 | E"},
        {"breaks 0 and 2", WithBreaks(4, {0, 2}), OldFormat, "F P | P f0 f1 | P f2 f3 | E"},
        {"breaks at and beyond the end", WithBreaks(3, {3, 9}), OldFormat, "F P f0 f1 f2 | P | P | E"},
        {"breaks out of order", WithBreaks(3, {2, 1}), OldFormat, "F P f0 f1 | P | P f2 | E"},
        {"1000 breaks", WithBreaks(1, std::vector<u16>(1000, 1)), OldFormat, nullptr},
        {"1001 breaks", WithBreaks(1, std::vector<u16>(1001, 1)), Damaged, "F E"},
        {"short break list", Changed(WithBreaks(2, {1}), [](OlderFile& f) { f.breakCount = 3;
                                       // The count promises three breaks, but the file holds one
                                       // break, the terminator and no frames.
                                       f.frames = 0; }),
         Damaged, "F E"},
        {"wrong terminator", Changed(WithBreaks(2, {1}), [](OlderFile& f) { f.terminator = 1; }), Damaged, "F E"},
        {"c one above", Changed(Plain(2), [](OlderFile& f) { f.checkOffset = 1; }), Damaged, "F E"},
        {"c one below", Changed(Plain(2), [](OlderFile& f) { f.checkOffset = -1; }), Damaged, "F E"},
        {"header words cut", Changed(Plain(2), [](OlderFile& f) { f.cutTo = 12; }), Damaged, "F E"},
        {"sub-version 3", Changed(Plain(2), [](OlderFile& f) { f.subVersion = 3; }), Damaged, "F E"},
        {"sub-version 0", Changed(Plain(2), [](OlderFile& f) { f.subVersion = 0; }), Damaged, "F E"},
        {"ends inside frame 3", Changed(Plain(5), [&](OlderFile& f) { f.cutTo = headerBytes + 3 * 18 + 9; }),
         OldFormatDamaged, "F P f0 f1 f2 | E"},
        {"ends after frame 2", Changed(Plain(5), [&](OlderFile& f) { f.cutTo = headerBytes + 3 * 18; }),
         OldFormatDamaged, "F P f0 f1 f2 | E"},
        {"ends inside frame 1, a break to come",
         Changed(WithBreaks(3, {1, 2}), [&](OlderFile& f) { f.cutTo = headerBytes + 8 + 18 + 4; }),
         OldFormatDamaged, "F P f0 | P | E"},
    };
    // Each case gets a fresh file and document. A null chain skips the chain check for the
    // 1000-break case, whose chain the next test checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteOlder("old.pmt", c.file);
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        bar.calls.clear();
        OpenAsController(doc, path);
        EXPECT_EQ(doc.state, c.state);
        // Only an intact older file keeps its file; damaged and partly read ones don't. No reader
        // stays open in any case.
        EXPECT_EQ(doc.HasFile(), c.state == OldFormat);
        EXPECT_EQ(doc.reader, nullptr);
        if (c.chain) {
            EXPECT_EQ(Describe(doc), c.chain);
        }
        EXPECT_TRUE(PositionsConsistent(doc));
    }

    // The first case once more for its play time and the size shown.
    std::string path = WriteOlder("five.pmt", Plain(5));
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    OpenAsController(doc, path);
    EXPECT_TRUE(PlaysExactly(doc, 15, 100));
    // Frame pair, paragraph tag (3) and end, five blocks of 20 bytes.
    EXPECT_EQ(doc.Size(), 1 + 3 + 5 * 20 + 1 + 1);
    ASSERT_FALSE(bar.calls.empty());
    // The last reported size is Size() - 1 + 8; with the 106 counted above, that is "size 113 0".
    EXPECT_EQ(bar.calls.back(), "size " + std::to_string(doc.Size() - 1 + 8) + " 0");
}

TEST_F(OlderFormatTest, ThousandBreaksGiveAThousandParagraphs) {
    // Each of the thousand breaks at frame 1 starts a new paragraph. With the first paragraph that
    // makes 1001, and all but the first and last are empty.
    std::string path = WriteOlder("many.pmt", WithBreaks(2, std::vector<u16>(1000, 1)));
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    OpenAsController(doc, path);
    ASSERT_EQ(doc.state, OldFormat);
    // Frame 0, then 999 empty paragraphs, then frame 1 in the last one.
    const std::string chain = Describe(doc);
    size_t paragraphs = 0;
    // Only paragraph tags write "P" in the notation, so counting the letter counts paragraphs.
    for (size_t at = chain.find('P'); at != std::string::npos; at = chain.find('P', at + 1)) ++paragraphs;
    EXPECT_EQ(paragraphs, 1001u);
    EXPECT_EQ(chain.substr(0, 9), "F P f0 | ");
    EXPECT_EQ(chain.substr(chain.size() - 16), "P | P | P f1 | E");
}

// An older document opens as one whatever its name; a header whose check
// fails is a document only for a ".pmt" or ".pmw" (a damaged one), for a
// sound name it is damaged sound, and anything else reads it as text.
TEST_F(OlderFormatTest, AnOlderDocumentOpensAsOneWhateverItsName) {
    const OlderFile good = Plain(2);
    const OlderFile checkOff = Changed(Plain(2), [](OlderFile& f) { f.checkOffset = 1; });
    struct Case {
        const char* name;
        // These are references to good and checkOff, which outlive the array.
        const OlderFile& file;
        FileState state;
    } cases[] = {
        {"old.pmw", good, OldFormat},        {"old.wav", good, OldFormat},       {"old.MP3", good, OldFormat},
        {"old notes.txt", good, OldFormat},  {"Minutes 16.12", good, OldFormat}, {"bad.pmt", checkOff, Damaged},
        {"bad.pmw", checkOff, Damaged},      {"bad.wav", checkOff, Damaged},     {"bad.txt", checkOff, Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteOlder(c.name, c.file);
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        OpenAsController(doc, path);
        EXPECT_EQ(doc.state, c.state);
        if (c.state == OldFormat) {
            // Whatever the name, an intact file reads as the same two-frame chain.
            EXPECT_EQ(Describe(doc), "F P f0 f1 | E");
        }
    }
}

TEST_F(OlderFormatTest, SavingConvertsToTheCurrentFormatOnlyOnYes) {
    const std::string old = BuildOlderFileText(WithBreaks(4, {2}));
    const char* chain = "F P f0 f1 | P f2 f3 | E";
    struct Case {
        const char* name;
        INT_PTR answer;
        bool saved;
        FileState after;
    } cases[] = {{"yes", IDYES, true, Loaded}, {"no", IDNO, false, OldFormat}, {"cancel", IDCANCEL, false, OldFormat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the modal log and queuing one answer lets each case see exactly its own
        // question.
        hl::ClearModal();
        std::string path = dir.File(std::string(c.name) + ".pmt");
        ASSERT_TRUE(WriteWholeFile(path, old));
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        OpenAsController(doc, path);
        ASSERT_EQ(doc.state, OldFormat);
        hl::PushAnswer(c.answer);
        EXPECT_EQ(doc.SaveCommand(), c.saved);
        EXPECT_EQ(doc.state, c.after);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        // This is the question shown before the save; only its first line is checked.
        EXPECT_EQ(hl::ModalLog()[0].text.substr(0, 50), "The current file is in the old Pelmaret 1 format.\n");
        const std::string now = ReadWholeFile(path);
        if (!c.saved) {
            // No and cancel leave the file byte for byte as it was and the document in the older
            // state.
            EXPECT_EQ(now, old);
            continue;
        }
        // A converted file starts with the current format's five header bytes. It reopens as a
        // current document with the same chain, size and play time: four frames give 12/100.
        EXPECT_EQ(now.substr(0, 5), std::string("QK\x03\x00\x04", 5));
        FileQK back(nullptr, &bar, dir.Path().c_str());
        OpenAsController(back, path);
        EXPECT_EQ(back.state, Loaded);
        EXPECT_EQ(Describe(back), chain);
        EXPECT_EQ(back.Size(), doc.Size());
        EXPECT_TRUE(PlaysExactly(back, 12, 100));
    }
}

TEST_F(OlderFormatTest, FailedConversionKeepsTheOlderFile) {
    const std::string old = BuildOlderFileText(Plain(3));
    std::string path = dir.File("kept.pmt");
    ASSERT_TRUE(WriteWholeFile(path, old));
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    OpenAsController(doc, path);
    ASSERT_EQ(doc.state, OldFormat);
    // The unwritable element before the paragraph end makes the write fail after yes is answered.
    doc.InsertBefore(new UnwritableElement, doc.last->prev);
    hl::PushAnswer(IDYES);
    EXPECT_FALSE(doc.SaveCommand());
    EXPECT_EQ(doc.state, OldFormat);
    // The log holds the conversion question, then the save error.
    ASSERT_EQ(hl::ModalLog().size(), 2u);
    EXPECT_EQ(hl::ModalLog()[1].text, "The save file error");
    // Both the older file and the document's name are left untouched.
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(std::string(doc.name.Text()), path);
}

TEST_F(OlderFormatTest, SeedCorpusComesFromTheGenerator) {
    // Rewrite the seeds after a change of the generator with
    // --gtest_also_run_disabled_tests --gtest_filter=*WriteSeedCorpus.
    for (const OlderSeed& s : OlderFormatSeeds()) {
        SCOPED_TRACE(s.name);
        // The corpus path is relative to the working directory.
        EXPECT_EQ(ReadWholeFile(std::string("fuzz/corpus/older_format/") + s.name), BuildOlderFileText(s.file));
    }
}

// The DISABLED_ prefix keeps googletest from running this test unless disabled tests are asked
// for.
TEST_F(OlderFormatTest, DISABLED_WriteSeedCorpus) {
    for (const OlderSeed& s : OlderFormatSeeds())
        EXPECT_TRUE(WriteWholeFile(std::string("fuzz/corpus/older_format/") + s.name, BuildOlderFileText(s.file)));
}

}  // namespace
