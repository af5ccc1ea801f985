/*
 * Reads a saved document back with its own graphics context, style tables and default styles
 * installed as the shared process objects and the wave format table reset, collects the text of up
 * to n words, then clears those shared pointers again.
 */
#include "TestDocumentWords.h"

#include "document/BlQK_WordW.h"
#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "foundation/StringA.h"
#include "graphics/GrCont.h"

// The first n words of a saved document, read with process objects of the
// reader's own.
std::vector<std::string> FirstWords(const std::string& path, size_t n) {
    GrCont gc(nullptr);
    SetSharedGrCont(&gc);
    StyleTables tables;
    globalStyleTables = &tables;
    DefaultStyles defaults;
    defaultStyles = &defaults;
    EnsureWaveFormatTable()->Reset();
    std::vector<std::string> words;
    {
        // The document lives in this block so it is destroyed while the objects it was opened with
        // are still installed; they are cleared only afterwards.
        FileQK doc(nullptr, nullptr, "");
        doc.Open(StringA(path.c_str()));
        for (BlQK* e = doc.first; e && words.size() < n; e = e->next)
            if (e->GetTypeCode() == BlQKType::kWord) {
                std::string w;
                const auto* word = static_cast<const BlQK_WordW*>(e);
                // Each unit of the word's text is narrowed to one char, giving the 8-bit form.
                for (u32 i = 0; i < word->GetLength(); ++i)
                    w += char(word->Text()[i]);
                words.push_back(w);
            }
    }
    defaultStyles = nullptr;
    globalStyleTables = nullptr;
    SetSharedGrCont(nullptr);
    return words;
}

