// Document files the benchmarks of the running program open, each written
// with process objects of its own that are gone again afterwards:
//   WriteHour  one hour of recorded speech: 120 000 LP48 blocks with their
//              envelopes, a paragraph with a sentence of text every 100
//   WriteText  plain text as the program reads a text file: a paragraph for
//              each line, a word for each run of letters, a space for each
//              blank
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/BlQKSpace.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_WordW.h"
#include "document/DefaultStyles.h"
#include "document/DocumentFileObjects.h"
#include "document/FileQK.h"
#include "foundation/ByteStreams.h"
#include "foundation/ProcessObjects.h"

namespace benchfiles {

constexpr int kHourBlocks = 120000;
constexpr int kBlocksPerParagraph = 100;

inline bool WriteHour(const std::string& path) {
    CriticalSection lock;
    documentLock = &lock;
    DocumentFileObjects objects;
    const DefaultStyles& defaults = *objects.defaults;
    bool saved = false;
    {
        std::vector<std::unique_ptr<BlQK_LP48>> recorded;
        std::vector<i16> samples(BlQK_LP48::kSamples);
        for (int b = 0; b < 64; ++b) {
            const double loud = 1500 + 8000 * std::fabs(std::sin(b * 0.37));
            for (int i = 0; i < BlQK_LP48::kSamples; ++i)
                samples[size_t(i)] = i16(loud * std::sin((b * 240 + i) * 0.39));
            recorded.push_back(std::make_unique<BlQK_LP48>(samples.data(), BlQK_LP48::kSamples, nullptr));
        }
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        doc.AppendFramePair();
        BlQK* end = doc.last;
        const u16 paragraph = defaults.styleRef.index;
        const char* words[] = {"The", "minutes", "of", "the", "meeting", "follow."};
        for (int b = 0; b < kHourBlocks; ++b) {
            if (b % kBlocksPerParagraph == 0) {
                if (b != 0)
                    doc.InsertBefore(new BlQKTagParagrEnd, end);
                doc.InsertBefore(new BlQKTagParagr(paragraph), end);
                for (const char* w : words) {
                    doc.InsertBefore(new BlQK_WordW(w), end);
                    doc.InsertBefore(new BlQKTagSpace, end);
                }
            }
            doc.InsertBefore(recorded[size_t(b) % recorded.size()]->Clone(), end);
        }
        doc.InsertBefore(new BlQKTagParagrEnd, end);
        doc.first->UpdateChainPositions();
        saved = doc.Save(StringA(path.c_str()));
    }
    documentLock = nullptr;
    return saved;
}

inline bool WriteText(const std::string& path, const std::string& text) {
    CriticalSection lock;
    documentLock = &lock;
    DocumentFileObjects objects;
    bool saved = false;
    {
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        doc.AppendFramePair();
        BlQK* end = doc.last;
        doc.InsertBefore(new BlQKTagParagr(objects.defaults->styleRef.index), end);
        BlQK* paragraphEnd = new BlQKTagParagrEnd;
        doc.InsertBefore(paragraphEnd, end);
        FileBinRdMem in(text.data(), u32(text.size()));
        doc.InsertTextFileBefore(in, paragraphEnd);
        doc.first->UpdateChainPositions();
        saved = doc.Save(StringA(path.c_str()));
    }
    documentLock = nullptr;
    return saved;
}

}  // namespace benchfiles
