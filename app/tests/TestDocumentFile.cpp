#include "TestDocumentFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/BlQKSpace.h"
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

// A 16 x 16 24-bit BMP: red rising to the right, blue downwards.
std::string PictureBmp() {
    constexpr int kSide = 16;
    constexpr int kRow = kSide * 3;  // already a multiple of 4
    std::string b;
    auto u16le = [&](u32 v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); };
    auto u32le = [&](u32 v) { u16le(v & 0xFFFF); u16le(v >> 16); };
    b += "BM";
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
    u32le(2835);
    u32le(2835);
    u32le(0);
    u32le(0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            b += char(16 * y);   // blue
            b += char(64);       // green
            b += char(16 * x);   // red
        }
    return b;
}

void AppendWords(FileQK& doc, const std::string& stem, int words) {
    for (int w = 0; w < words; ++w) {
        doc.Append(new BlQK_WordW((stem + std::to_string(w)).c_str()));
        doc.Append(new BlQKTagSpace);
    }
}

void AppendTableAndPicture(FileQK& doc, const DefaultStyles& defaults, GrCont& gc, bool combinedFirstRow) {
    TableProps props = defaults.tableProps;
    props.columns = 2;
    props.rows = 2;
    auto* table = new BlQKTagTable(props, 150);
    table->BuildColumnPositions();
    table->BuildRowPositions();
    doc.Append(table);
    for (i16 r = 0; r < 2; ++r) {
        doc.Append(new BlQKTagTableRow(r));
        const bool combined = combinedFirstRow && r == 0;
        for (i16 c = 0; c < (combined ? 1 : 2); ++c) {
            auto* cell = new BlQKTagTableCell(combined ? 1 : 0, 0, c, r);
            doc.Append(cell);
            doc.Append(new BlQKTagParagr(defaults.styleRef.index));
            doc.Append(new BlQK_WordW(("cell" + std::to_string(r) + std::to_string(c)).c_str()));
            doc.Append(new BlQKTagParagrEnd);
            doc.Append(new BlQKTagTableCellEnd(cell));
        }
        doc.Append(new BlQKTagTableRowEnd);
    }
    doc.Append(new BlQKTagTableEnd(table));

    doc.Append(new BlQKTagParagr(defaults.styleRef.index));
    doc.Append(new BlQK_WordW("before"));
    doc.Append(new BlQKTagSpace);
    const std::string bmp = PictureBmp();
    FileBinRdMem in(bmp.data(), u32(bmp.size()));
    doc.Append(new BlQK_Image(in, u32(bmp.size()), ".bmp", gc));
    doc.Append(new BlQKTagSpace);
    doc.Append(new BlQK_WordW("after"));
    doc.Append(new BlQKTagParagrEnd);
}

void AppendSound(FileQK& doc, const DefaultStyles& defaults, int blocks) {
    doc.Append(new BlQKTagParagr(defaults.styleRef.index));
    for (int k = 0; k < blocks; ++k) {
        i16 samples[240];
        for (int i = 0; i < 240; ++i)
            samples[i] = i16(9000 * std::sin(0.07 * (i + 37 * k)) * (1 + k % 3));
        doc.Append(new BlQK_LP48(samples, 240, &doc));
    }
    doc.Append(new BlQKTagParagrEnd);
}

}  // namespace

bool WriteTestDocument(const std::string& path, const TestDocumentContent& content) {
    DocumentFileObjects objects;
    GrCont& gc = objects.gc;
    DefaultStyles& defaults = *objects.defaults;
    bool saved = false;
    {
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
        doc.Append(new BlQKTagFrame);
        for (int p = 0; p < content.paragraphs; ++p) {
            doc.Append(new BlQKTagParagr(defaults.styleRef.index));
            AppendWords(doc, "word" + std::to_string(p) + "x", 30);
            doc.Append(new BlQKTagParagrEnd);
            if (p == 0 && content.tableAndPicture)
                AppendTableAndPicture(doc, defaults, gc, content.combinedFirstRow);
            if (p == content.soundAfter)
                AppendSound(doc, defaults, content.soundBlocks);
        }
        doc.Append(new BlQKTagFrameEnd);
        doc.first->UpdateChainPositions();
        saved = doc.Save(StringA(path.c_str()));
        EXPECT_TRUE(saved) << path;
    }
    return saved;
}

StoredDocumentContent ReadStoredDocument(const std::string& path) {
    GrCont gc(nullptr);
    SetSharedGrCont(&gc);
    StyleTables tables;
    globalStyleTables = &tables;
    DefaultStyles defaults;
    defaultStyles = &defaults;
    EnsureWaveFormatTable()->Reset();
    StoredDocumentContent content;
    {
        FileQK doc(nullptr, nullptr, "");
        doc.Clear();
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
            } else if (e->GetTypeCode() == BlQKType::kLp48) {
                auto* b = static_cast<BlQK_LP48*>(e);
                content.frames.emplace_back(b->frame, b->frame + BlQK_LP48::kFrameWords);
            } else if (e->GetTypeCode() == BlQKType::kParagr) {
                ++content.paragraphs;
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
