/*
 * Builds test documents by appending elements to the builder's doc in call order, so callers open
 * and close frames, paragraphs and rows themselves. Table writes a whole table in one call and
 * records each cell it makes in cells. Alongside, RecordsBetweenFrameTags serializes a document's
 * element records, leaving out frame tags, into a byte string, and Hex prints bytes for
 * comparison.
 */
#include "editing/testsupport/DocumentBuilder.h"

#include <cmath>
#include <cstdio>

#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_Image.h"
#include "document/BlQK_LP48.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ByteStreams.h"
#include "view/testsupport/TestElements.h"

// Returns the element so a caller can keep it, as Sound does with its first block.
BlQK* DocumentBuilder::Append(BlQK* e) {
    doc.Append(e);
    return e;
}

void DocumentBuilder::Frame() { Append(new BlQKTagFrame); }
void DocumentBuilder::FrameEnd() { Append(new BlQKTagFrameEnd); }
// Takes the default style's index instead of the builder's face.
void DocumentBuilder::DefaultParagraph() { Append(new BlQKTagParagr(defaultStyles->styleRef.index)); }
void DocumentBuilder::Paragraph() { Paragraph(face, StyleParagr()); }
void DocumentBuilder::Paragraph(const CharStyle& style, const StyleParagr& paragraphStyle) {
    Append(new BlQKTagParagr(style, paragraphStyle));
}
void DocumentBuilder::ParagraphEnd() { Append(new BlQKTagParagrEnd); }
void DocumentBuilder::StylePost(const CharStyle& style) { Append(new BlQKTagStylePostA(style)); }

void DocumentBuilder::Text(const std::string& text) {
    for (BlQK* e : WordsAndSpaces(text))
        Append(e);
}

void DocumentBuilder::Text(const std::u16string& text) {
    for (BlQK* e : WordsAndSpaces(text))
        Append(e);
}

// Zero or negative counts append nothing. The first block holds a sine of amplitude 6000 that
// advances 0.05 radians per sample, and each further block is a clone of it.
void DocumentBuilder::Sound(int blocks) {
    if (blocks <= 0)
        return;
    i16 samples[BlQK_LP48::kSamples];
    for (int i = 0; i < BlQK_LP48::kSamples; ++i)
        samples[i] = i16(6000 * std::sin(0.05 * i));
    BlQK* first = Append(new BlQK_LP48(samples, BlQK_LP48::kSamples, &doc));
    for (int k = 1; k < blocks; ++k)
        Append(first->Clone());
}

void DocumentBuilder::Picture(GrCont& gc) {
    // Built once and reused by every later call.
    static const std::string bmp = TinyBmp();
    FileBinRdMem in(bmp.data(), u32(bmp.size()));
    Append(new BlQK_Image(in, u32(bmp.size()), ".bmp", gc));
}

BlQKTagTable* DocumentBuilder::Table(const std::vector<i32>& widths, const std::vector<std::vector<std::string>>& rows,
                                     u8 cellAlignment) {
    // Starts from the default table properties and overwrites the column count, row count and cell
    // gap. The alignment is shifted into the vertical-alignment bits while the other flag bits are
    // kept.
    TableProps p = defaultStyles->tableProps;
    p.columns = i16(widths.size());
    p.rows = i16(rows.size());
    p.cellGap = 2;
    p.flags = u8((p.flags & ~kTableVAlignMask) | ((cellAlignment << kTableVAlignShift) & kTableVAlignMask));
    // The constructor gets the first column's width, or 40 when there are no columns; each
    // column's width is then set from widths.
    auto* table = new BlQKTagTable(p, widths.empty() ? 40 : widths[0]);
    for (size_t c = 0; c < widths.size(); ++c)
        table->SetColumnWidth(i16(c), widths[c]);
    Append(table);
    for (size_t r = 0; r < rows.size(); ++r) {
        Append(new BlQKTagTableRow(i16(r)));
        // Each row makes as many cells as its own strings, whatever the column count.
        for (size_t c = 0; c < rows[r].size(); ++c) {
            auto* cell = new BlQKTagTableCell(0, 0, i16(c), i16(r));
            cells.push_back(cell);
            Append(cell);
            std::string rest = rows[r][c];
            // A '|' splits a cell's text into paragraphs: "a|b" gives two paragraphs, "a" and "b",
            // while "" gives one empty paragraph.
            for (;;) {
                const size_t bar = rest.find('|');
                Paragraph();
                Text(rest.substr(0, bar));
                ParagraphEnd();
                if (bar == std::string::npos)
                    break;
                rest = rest.substr(bar + 1);
            }
            Append(new BlQKTagTableCellEnd(cell));
        }
        Append(new BlQKTagTableRowEnd);
    }
    Append(new BlQKTagTableEnd(table));
    return table;
}

// Empty text gets a default-style paragraph; either way there is exactly one paragraph between the
// frame tags.
void DocumentBuilder::OneParagraphDocument(const std::string& text) {
    Frame();
    if (text.empty()) {
        DefaultParagraph();
    } else {
        Paragraph();
        Text(text);
    }
    ParagraphEnd();
    FrameEnd();
}

namespace {

// Collects every written byte in memory; Write never reports failure.
class StringStream : public IWrStream {
public:
    bool Write(const void* buf, u32 n) override {
        bytes.append(static_cast<const char*>(buf), n);
        return true;
    }
    std::string bytes;
};

}  // namespace

// Skips frame tags wherever they stand in the chain; every other element writes its own record, in
// chain order.
std::string RecordsBetweenFrameTags(const DataQK& document) {
    StringStream s;
    for (BlQK* e = document.first; e; e = e->next) {
        const u32 t = e->GetTypeCode();
        if (t == BlQKType::kFrame || t == BlQKType::kFrameEnd)
            continue;
        e->Write(&s);
    }
    return s.bytes;
}

// Two lowercase hex digits per byte, separated by blanks: bytes 0x01 and 0xAB give "01 ab".
std::string Hex(const std::string& bytes) {
    std::string out;
    char pair[4];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        if (!out.empty())
            out += ' ';
        out += pair;
    }
    return out;
}
