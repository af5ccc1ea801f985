// Opening and saving large documents, each against plain buffered file I/O
// of the same number of bytes measured in the same iterations:
//   speech  one hour of recorded speech: 120 000 LP48 blocks with their
//           envelopes, a paragraph with a sentence of text every 100 blocks
//   mp3     the document that importing a 3-minute 44.1 kHz stereo MP3 at
//           128 kbit/s gives (made by tools/make-mp3-fixtures.sh)
//   text    a 5 MB plain-text file of 80-character lines, one paragraph
//           each, opened as a document (BM_OpenText)
// BM_Save and BM_Open time FileQK::Save and FileQK::Open; the counters are
// plain_ms (the same bytes written with stdio and flushed to the disk as a
// save is, or read back with stdio) and x_plain (how many times the plain
// figure the operation took). BM_ImportMp3 times the import itself, which
// decodes every frame for its envelope, against reading the MP3 file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/CodecSet.h"
#include "bench/BenchText.h"
#include "bench/LongMp3File.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_MP3.h"
#include "document/BlQK_WordW.h"
#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "platform/core/RegistryStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSpeechBlocks = 120000;
constexpr int kBlocksPerParagraph = 100;
constexpr size_t kStdioChunk = 4096;

// A status bar that takes every figure and shows nothing.
class QuietStatusBar : public IStatusBarServices {
public:
    void SetSizeAndTime(u32, u32) override {}
    void SetSizeAndTimeThrottled(u32, u32) override {}
    void ClearFigures() override {}
    void SetFileName(const StringA&) override {}
    void Paint() override {}
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Writes n bytes through stdio in small chunks and makes them durable.
double PlainWrite(const std::string& path, const std::vector<char>& bytes) {
    const Clock::time_point start = Clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    for (size_t at = 0; at < bytes.size(); at += kStdioChunk)
        std::fwrite(bytes.data() + at, 1, std::min(kStdioChunk, bytes.size() - at), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    return Seconds(start);
}

// Reads the whole file through stdio in small chunks; its size.
double PlainRead(const std::string& path, std::vector<char>* bytes) {
    const Clock::time_point start = Clock::now();
    bytes->clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    char chunk[kStdioChunk];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
    std::fclose(f);
    return Seconds(start);
}

// Empties a document to the shell a file is read into, keeping the global
// tables (which the other documents' indexes refer to).
void MakeShell(FileQK& doc) {
    if (doc.first) doc.DeleteRange(doc.first, nullptr);
    doc.AppendFramePair();
}

// The process objects of the editor and the two documents, each saved once.
struct Documents {
    StyleTables tables;
    std::unique_ptr<DefaultStyles> defaults;
    CodecSet codecs;
    QuietStatusBar bar;
    std::string folder;
    std::unique_ptr<FileQK> speech, mp3, text;
    std::string speechPath, mp3Path, mp3Source, textPath;
    std::string error;

    Documents() {
        setenv("PELMARET_DISPLAY", "headless", 0);
        pel::UseMemoryRegistry();
        globalStyleTables = &tables;
        defaults = std::make_unique<DefaultStyles>();
        defaultStyles = defaults.get();
        codecSet = &codecs;
        EnsureWaveFormatTable();
        char name[] = "/tmp/pelmaret-bench-documents-XXXXXX";
        if (!mkdtemp(name)) {
            error = "no temporary folder";
            return;
        }
        folder = name;
        speechPath = folder + "/speech.pmt";
        textPath = folder + "/notes.txt";
        if (!WriteText(textPath)) error = "the text file was not written";
        mp3Path = folder + "/imported.pmt";
        speech = BuildSpeech();
        if (!speech->Save(StringA(speechPath.c_str()))) error = "the speech document was not saved";
        mp3Source = benchfiles::LongMp3File();
        if (mp3Source.empty()) {
            error = "no MP3 file (sox and lame missing?)";
            return;
        }
        mp3 = std::make_unique<FileQK>(nullptr, &bar, folder.c_str());
        MakeShell(*mp3);
        mp3->Open(StringA(mp3Source.c_str()));
        if (mp3->state != Loaded || !mp3->Save(StringA(mp3Path.c_str()))) error = "the MP3 import failed";
    }
    ~Documents() {
        speech.reset();
        mp3.reset();
        text.reset();
        if (!folder.empty()) {
            std::remove(speechPath.c_str());
            std::remove(mp3Path.c_str());
            std::remove(textPath.c_str());
            std::remove((folder + "/plain").c_str());
            rmdir(folder.c_str());
        }
    }

    // The benchmarks' 5 MB text (BenchText.h).
    static bool WriteText(const std::string& path) {
        const std::string text = benchtext::FiveMegabytes();
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && ok;
    }

    std::unique_ptr<FileQK> BuildSpeech() {
        // 64 different blocks of a tone with a changing loudness, repeated.
        std::vector<std::unique_ptr<BlQK_LP48>> recorded;
        std::vector<i16> samples(BlQK_LP48::kSamples);
        u32 seed = 1;
        for (int b = 0; b < 64; ++b) {
            const double loud = 1500 + 8000 * std::fabs(std::sin(b * 0.37));
            for (int i = 0; i < BlQK_LP48::kSamples; ++i) {
                seed = seed * 1103515245u + 12345u;
                samples[i] = i16(loud * std::sin((b * 240 + i) * 0.39) + double(seed >> 21) - 1024);
            }
            recorded.push_back(std::make_unique<BlQK_LP48>(samples.data(), BlQK_LP48::kSamples, nullptr));
        }
        auto doc = std::make_unique<FileQK>(nullptr, &bar, folder.c_str());
        MakeShell(*doc);
        BlQK* end = doc->last;
        const u16 paragraph = defaultStyles->styleRef.index;
        const char* words[] = {"The", "minutes", "of", "the", "meeting", "follow."};
        for (int b = 0; b < kSpeechBlocks; ++b) {
            if (b % kBlocksPerParagraph == 0) {
                if (b != 0) doc->InsertBefore(new BlQKTagParagrEnd, end);
                doc->InsertBefore(new BlQKTagParagr(paragraph), end);
                for (const char* w : words) {
                    doc->InsertBefore(new BlQK_WordW(w), end);
                    doc->InsertBefore(new BlQKTagSpace, end);
                }
            }
            BlQK_LP48* block = static_cast<BlQK_LP48*>(recorded[size_t(b) % recorded.size()]->Clone());
            // As laid out at the horizontal zoom level 4: 16 points stored.
            block->envelope.envelope.SetLevel(4);
            doc->InsertBefore(block, end);
        }
        doc->InsertBefore(new BlQKTagParagrEnd, end);
        doc->first->UpdateChainPositions();
        return doc;
    }

    FileQK* Document(int which) { return which == 0 ? speech.get() : mp3.get(); }
    const std::string& Path(int which) { return which == 0 ? speechPath : mp3Path; }
};

Documents& TheDocuments() {
    static Documents d;
    return d;
}

void Report(benchmark::State& state, double operation, double plain, size_t bytes) {
    state.counters["plain_ms"] = benchmark::Counter(plain * 1000, benchmark::Counter::kAvgIterations);
    state.counters["x_plain"] = plain > 0 ? operation / plain : 0;
    state.counters["MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes));
}

void BM_Save(benchmark::State& state, int which) {
    Documents& d = TheDocuments();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    FileQK* doc = d.Document(which);
    const StringA path(d.Path(which).c_str());
    std::vector<char> bytes;
    PlainRead(d.Path(which), &bytes);
    double operation = 0, plain = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!doc->Save(path)) state.SkipWithError("save failed");
        const double took = Seconds(start);
        state.SetIterationTime(took);
        operation += took;
        plain += PlainWrite(d.folder + "/plain", bytes);
    }
    Report(state, operation, plain, bytes.size());
}

// Opens the file into a fresh shell in every iteration; the result must
// match `expected` (the document saved, or the first import).
void TimeOpens(benchmark::State& state, const std::string& file, const FileQK& expected) {
    Documents& d = TheDocuments();
    const StringA path(file.c_str());
    FileQK doc(nullptr, &d.bar, d.folder.c_str());
    std::vector<char> bytes;
    double operation = 0, plain = 0;
    for (auto _ : state) {
        MakeShell(doc);
        const Clock::time_point start = Clock::now();
        doc.Open(path);
        const double took = Seconds(start);
        state.SetIterationTime(took);
        operation += took;
        if (doc.state != Loaded || doc.Size() != expected.Size() ||
            doc.Duration().Checksum() != expected.Duration().Checksum())
            state.SkipWithError("the document differs");
        plain += PlainRead(file, &bytes);
    }
    Report(state, operation, plain, bytes.size());
}

void BM_Open(benchmark::State& state, int which) {
    Documents& d = TheDocuments();
    if (!d.error.empty()) state.SkipWithError(d.error.c_str());
    else TimeOpens(state, d.Path(which), *d.Document(which));
}

void BM_ImportMp3(benchmark::State& state) {
    Documents& d = TheDocuments();
    if (!d.error.empty()) state.SkipWithError(d.error.c_str());
    else TimeOpens(state, d.mp3Source, *d.mp3);
}

// The text file opened once gives the expected document.
void BM_OpenText(benchmark::State& state) {
    Documents& d = TheDocuments();
    if (d.textPath.empty() || d.error == "the text file was not written") {
        state.SkipWithError("no text file");
        return;
    }
    if (!d.text) {
        d.text = std::make_unique<FileQK>(nullptr, &d.bar, d.folder.c_str());
        MakeShell(*d.text);
        d.text->Open(StringA(d.textPath.c_str()));
    }
    TimeOpens(state, d.textPath, *d.text);
}

BENCHMARK_CAPTURE(BM_Save, speech, 0)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, speech, 0)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, mp3, 1)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, mp3, 1)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMp3)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenText)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace
