/*
 * Builds small documents as chains of tagged elements (frames, paragraphs, words, spaces, tables,
 * images and sound blocks), saves them with FileQK, and reads saved files back into a flat
 * summary. The writers take their graphics context and default styles from a DocumentFileObjects
 * instance. The reader instead installs its own GrCont, StyleTables and DefaultStyles as globals
 * for the read and clears them afterwards. The helpers in the anonymous namespace each append one
 * structure, closing every tag they open, and the writers update chain positions just before
 * saving.
 */
#include "TestDocumentFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/CharStyle.h"
#include "document/FontDescr.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_Image.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_WordW.h"
#include "document/DefaultStyles.h"
#include "document/DocumentFileObjects.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "foundation/ByteStreams.h"
#include "graphics/GrCont.h"

namespace {

// A side x side 24-bit BMP (side a multiple of 4): red rising to the
// right, blue downwards, green 64 throughout.
std::string PictureBmp(int kSide = 16) {
    // Three bytes per pixel with no row padding, which only holds when side is a multiple of 4:
    // for 16 a row is 48 bytes.
    const int kRow = kSide * 3;
    std::string b;
    auto u16le = [&](u32 v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); };
    auto u32le = [&](u32 v) { u16le(v & 0xFFFF); u16le(v >> 16); };
    b += "BM";
    // File size is 54 header bytes plus pixel data: for side 16 that is 54 + 48 * 16 = 822.
    u32le(54 + kRow * kSide);
    u32le(0);
    u32le(54);
    u32le(40);
    u32le(kSide);
    u32le(kSide);
    u16le(1);
    u16le(24);
    u32le(0);
    u32le(kRow * kSide);
    // 2835 pixels per metre is about 72 dpi, horizontally and vertically.
    u32le(2835);
    u32le(2835);
    u32le(0);
    u32le(0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Scales the index to 0..255 whatever the side: for side 16, y = 15 gives 240, and for
            // side 64, y = 63 gives 16 * 63 * 16 / 64 = 252.
            b += char(16 * y * 16 / kSide);  // blue
            b += char(64);                   // green
            b += char(16 * x * 16 / kSide);  // red
        }
    return b;
}

// Each word, including the last, is followed by a space, and the words are named stem plus their
// index.
void AppendWords(FileQK& doc, const std::string& stem, int words) {
    for (int w = 0; w < words; ++w) {
        doc.Append(new BlQK_WordW((stem + std::to_string(w)).c_str()));
        doc.Append(new BlQKTagSpace);
    }
}

// A 2 x 2 table; a cell's word is cellRC unless words gives the four in
// row order. A combined first row holds only cell00, a combined first
// column only cell00 and cell01 in the first row and cell11 in the second.
void AppendTable(FileQK& doc, const DefaultStyles& defaults, bool combinedFirstRow,
                 const char* const* words = nullptr, bool combinedFirstColumn = false) {
    // Copies the default table properties so that only the size changes to 2 x 2.
    TableProps props = defaults.tableProps;
    props.columns = 2;
    props.rows = 2;
    auto* table = new BlQKTagTable(props, 150);
    // Column and row positions are built before the table joins the chain.
    table->BuildColumnPositions();
    table->BuildRowPositions();
    doc.Append(table);
    for (i16 r = 0; r < 2; ++r) {
        doc.Append(new BlQKTagTableRow(r));
        const bool combined = combinedFirstRow && r == 0;
        // A combined first row gets one cell, so the loop runs once for it.
        for (i16 c = 0; c < (combined ? 1 : 2); ++c) {
            // The second row's first position is the first row's cell.
            if (combinedFirstColumn && r == 1 && c == 0)
                continue;
            // The first flag is 1 only for the single cell of a combined first row, and the second
            // only for column-0 cells when the first column is combined.
            auto* cell = new BlQKTagTableCell(combined ? 1 : 0, combinedFirstColumn && c == 0 ? 1 : 0, c, r);
            doc.Append(cell);
            doc.Append(new BlQKTagParagr(defaults.styleRef.index));
            doc.Append(new BlQK_WordW(
                words ? words[2 * r + c] : ("cell" + std::to_string(r) + std::to_string(c)).c_str()));
            doc.Append(new BlQKTagParagrEnd);
            // Each end tag is given the opening element it closes, as the table end is below.
            doc.Append(new BlQKTagTableCellEnd(cell));
        }
        doc.Append(new BlQKTagTableRowEnd);
    }
    doc.Append(new BlQKTagTableEnd(table));
}

void AppendTableAndPicture(FileQK& doc, const DefaultStyles& defaults, GrCont& gc, bool combinedFirstRow,
                           bool combinedFirstColumn) {
    AppendTable(doc, defaults, combinedFirstRow, nullptr, combinedFirstColumn);
    doc.Append(new BlQKTagParagr(defaults.styleRef.index));
    doc.Append(new BlQK_WordW("before"));
    doc.Append(new BlQKTagSpace);
    const std::string bmp = PictureBmp();
    // The reader points into bmp, which is declared first and so outlives it.
    FileBinRdMem in(bmp.data(), u32(bmp.size()));
    doc.Append(new BlQK_Image(in, u32(bmp.size()), ".bmp", gc));
    doc.Append(new BlQKTagSpace);
    doc.Append(new BlQK_WordW("after"));
    doc.Append(new BlQKTagParagrEnd);
}

// Each block holds 240 samples. With no sound given, a sine is generated whose amplitude steps
// through 1, 2 and 3 times 9000 by k % 3, peaking at 27000 within i16.
void AppendSound(FileQK& doc, const DefaultStyles& defaults, int blocks, const std::vector<i16>& sound) {
    doc.Append(new BlQKTagParagr(defaults.styleRef.index));
    size_t at = 0;
    for (int k = 0; k < blocks; ++k) {
        i16 samples[240];
        for (int i = 0; i < 240; ++i) {
            if (sound.empty()) {
                samples[i] = i16(9000 * std::sin(0.07 * (i + 37 * k)) * (1 + k % 3));
                continue;
            }
            samples[i] = sound[at];
            // The given sound is replayed cyclically across blocks: with 100 samples, block 0 ends
            // at index 39 and block 1 resumes at 40.
            at = (at + 1) % sound.size();
        }
        doc.Append(new BlQK_LP48(samples, 240, &doc));
    }
    doc.Append(new BlQKTagParagrEnd);
}

// A paragraph of sound blocks shaped like speech: syllables of a few
// blocks each, rising and falling, with quiet between words.
void AppendSpeechLikeSound(FileQK& doc, const DefaultStyles& defaults, int blocks) {
    doc.Append(new BlQKTagParagr(defaults.styleRef.index));
    for (int k = 0; k < blocks; ++k) {
        i16 samples[240];
        for (int i = 0; i < 240; ++i) {
            const double t = k * 240 + i;
            // The syllable envelope |sin| repeats every 1800 samples, that is 7.5 blocks.
            const double syllable = std::abs(std::sin(t * 3.14159 / 1800.0));
            // Blocks are grouped in twelves, and every third group (k from 24 to 35, then 60 to
            // 71) drops to 0.15 loudness, acting as the pause between words.
            const double word = (k / 12) % 3 == 2 ? 0.15 : 1.0;
            const double voice = std::sin(t * 0.09) + 0.5 * std::sin(t * 0.23) + 0.3 * std::sin(t * 0.71);
            // The voice sum stays within 1.8 in magnitude, so samples remain within about 2160.
            samples[i] = i16(1200 * syllable * word * voice);
        }
        doc.Append(new BlQK_LP48(samples, 240, &doc));
    }
    doc.Append(new BlQKTagParagrEnd);
}

// The default character style with the font and text colour changed.
CharStyle Styled(const DefaultStyles& defaults, u8 bold, u8 italic, u8 underline, u16 height, COLORREF colour) {
    CharStyle style = defaults.styleRef.GetCharStyle();
    FontDescr font(style.font.GetFontDescr());
    font.SetBold(bold);
    font.SetItalic(italic);
    font.SetUnderline(underline);
    // A height of 0 keeps the default font's height.
    if (height)
        font.SetHeight(height);
    style.font.SetFontDescr(font);
    // The colour is found in or added to the global colour table, and the style stores its index.
    style.textColour.value = globalStyleTables->colours.FindOrAdd(ColourWithInverse(colour));
    return style;
}

// A paragraph of runs: a run starting with '*' is bold, '/' italic, '_'
// underlined, '!' red; blanks part its words.
void AppendRuns(FileQK& doc, const DefaultStyles& defaults, const std::vector<std::string>& runs, u16 height = 0) {
    doc.Append(new BlQKTagParagr(defaults.styleRef.index));
    const CharStyle plain = Styled(defaults, 0, 0, 0, height, RGB(0, 0, 0));
    // The plain style is posted first, and after each styled run, so text returns to it.
    doc.Append(new BlQKTagStylePostA(plain));
    bool firstWord = true;
    for (const std::string& run : runs) {
        std::string text = run;
        // An empty run gets a blank mark and so counts as unstyled.
        const char mark = text.empty() ? ' ' : text[0];
        const bool styled = mark == '*' || mark == '/' || mark == '_' || mark == '!';
        if (styled)
            text.erase(0, 1);
        bool runStarted = false;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find(' ', at);
            if (end == std::string::npos)
                end = text.size();
            if (end > at) {
                const char lead = text[at];
                // No space goes before the paragraph's first word or before a word starting with
                // punctuation, so ": the" attaches its colon to the word before.
                if (!firstWord && lead != ',' && lead != '.' && lead != ':')
                    doc.Append(new BlQKTagSpace);
                // The run's style is posted once, before its first word, so a run of blanks only
                // posts no opening style.
                if (styled && !runStarted)
                    doc.Append(new BlQKTagStylePostA(Styled(defaults, mark == '*', mark == '/', mark == '_', height,
                                                            mark == '!' ? RGB(200, 0, 0) : RGB(0, 0, 0))));
                runStarted = true;
                doc.Append(new BlQK_WordW(text.substr(at, end - at).c_str()));
                firstWord = false;
            }
            // Skipping past the blank; consecutive blanks give empty pieces that the end > at test
            // drops.
            at = end + 1;
        }
        if (styled)
            doc.Append(new BlQKTagStylePostA(plain));
    }
    doc.Append(new BlQKTagParagrEnd);
}

}  // namespace

// A 2 x 2 24-bit BMP, all white: file header, info header, two rows of six
// bytes padded to eight.
std::string WhiteBmp() {
    std::string b = "BM";
    auto u32le = [&](u32 v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto u16le = [&](u16 v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char(v >> 8));
    };
    // Total size 70: 14-byte file header, 40-byte info header, and two 8-byte rows.
    u32le(14 + 40 + 16);
    u32le(0);
    u32le(14 + 40);
    u32le(40);
    u32le(2);
    u32le(2);
    u16le(1);
    u16le(24);
    // The six zero words fill the remaining 24 bytes of the 40-byte info header after the 16
    // already written.
    for (int i = 0; i < 6; ++i)
        u32le(0);
    for (int row = 0; row < 2; ++row)
        b += std::string(6, '\xFF') + std::string(2, '\0');
    return b;
}

bool WriteTestDocument(const std::string& path, const TestDocumentContent& content) {
    DocumentFileObjects objects;
    GrCont& gc = objects.gc;
    DefaultStyles& defaults = *objects.defaults;
    bool saved = false;
    {
        // The block ends doc's lifetime before the function returns, while objects is still alive.
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        doc.Append(new BlQKTagFrame);
        for (int p = 0; p < content.paragraphs; ++p) {
            doc.Append(new BlQKTagParagr(defaults.styleRef.index));
            AppendWords(doc, "word" + std::to_string(p) + "x", 30);
            doc.Append(new BlQKTagParagrEnd);
            // The table and picture come only after the first paragraph.
            if (p == 0 && content.tableAndPicture)
                AppendTableAndPicture(doc, defaults, gc, content.combinedFirstRow, content.combinedFirstColumn);
            // Sound follows the paragraph numbered soundAfter, so an index outside 0..paragraphs-1
            // adds none.
            if (p == content.soundAfter)
                AppendSound(doc, defaults, content.soundBlocks, content.sound);
        }
        doc.Append(new BlQKTagFrameEnd);
        doc.first->UpdateChainPositions();
        // EXPECT_TRUE records a failed save without stopping the test, and the result is still
        // returned.
        saved = doc.Save(StringA(path.c_str()));
        EXPECT_TRUE(saved) << path;
    }
    return saved;
}

StoredDocumentContent ReadStoredDocument(const std::string& path) {
    GrCont gc(nullptr);
    SetSharedGrCont(&gc);
    StyleTables tables;
    // These globals point at locals and are cleared before returning.
    globalStyleTables = &tables;
    DefaultStyles defaults;
    defaultStyles = &defaults;
    // Resetting the wave format table keeps formats from earlier reads out of this one.
    EnsureWaveFormatTable()->Reset();
    StoredDocumentContent content;
    {
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        // Open is called on a chain that holds only a frame pair.
        doc.AppendFramePair();
        doc.Open(StringA(path.c_str()));
        content.read = doc.HasFile();
        for (BlQK* e = doc.first; e; e = e->next) {
            if (e->GetTypeCode() == BlQKType::kWord) {
                auto* w = static_cast<BlQK_WordW*>(e);
                std::string text;
                for (u32 i = 0; i < w->GetLength(); ++i)
                    text += char(w->Text()[i]);
                content.words.push_back(text);
                content.text.append(w->Text(), w->GetLength());
            } else if (e->GetTypeCode() == BlQKType::kSpace) {
                content.text += u' ';
            } else if (e->GetTypeCode() == BlQKType::kLp48) {
                auto* b = static_cast<BlQK_LP48*>(e);
                // Copies kFrameWords values from the block's frame.
                content.frames.emplace_back(b->frame, b->frame + BlQK_LP48::kFrameWords);
            } else if (e->GetTypeCode() == BlQKType::kParagr) {
                // The newline is added before every paragraph but the first, and paragraphs inside
                // table cells count too.
                if (content.paragraphs++ > 0)
                    content.text += u'\n';
            } else if (e->GetTypeCode() == BlQKType::kTable) {
                auto* t = static_cast<BlQKTagTable*>(e);
                content.tables.emplace_back(t->Columns(), t->Rows());
            }
        }
    }
    defaultStyles = nullptr;
    globalStyleTables = nullptr;
    SetSharedGrCont(nullptr);
    return content;
}

bool WriteSampleDocument(const std::string& path) {
    DocumentFileObjects objects;
    GrCont& gc = objects.gc;
    DefaultStyles& defaults = *objects.defaults;
    bool saved = false;
    {
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        doc.Append(new BlQKTagFrame);
        // The heading is a single bold run set at height 20.
        AppendRuns(doc, defaults, {"*Monday meeting"}, 20);
        AppendRuns(doc, defaults,
                   {"The plan for the week is", "*settled", ": the", "/spoken notes", "below say who",
                    "_takes on", "what, and the table lists the", "!open points", "with their owners."});
        // Row order: Budget and Anna form the first row, Printer and Tomas the second.
        static const char* const kCells[] = {"Budget", "Anna", "Printer", "Tomas"};
        AppendTable(doc, defaults, false, kCells);
        doc.Append(new BlQKTagParagr(defaults.styleRef.index));
        doc.Append(new BlQK_WordW("The"));
        doc.Append(new BlQKTagSpace);
        doc.Append(new BlQK_WordW("plan:"));
        doc.Append(new BlQKTagSpace);
        const std::string bmp = PictureBmp(64);
        FileBinRdMem in(bmp.data(), u32(bmp.size()));
        doc.Append(new BlQK_Image(in, u32(bmp.size()), ".bmp", gc));
        doc.Append(new BlQKTagParagrEnd);
        AppendRuns(doc, defaults, {"Anna's spoken notes:"});
        // 150 blocks give 36000 samples, about 21 syllable envelopes.
        AppendSpeechLikeSound(doc, defaults, 150);
        AppendRuns(doc, defaults, {"Press", "*F11", "to hear them, and", "*F8", "to record more at the caret."});
        doc.Append(new BlQKTagFrameEnd);
        doc.first->UpdateChainPositions();
        saved = doc.Save(StringA(path.c_str()));
        EXPECT_TRUE(saved) << path;
    }
    return saved;
}
