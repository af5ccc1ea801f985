// The undo harness's random insertions: pasted text in every shape a paste
// brings (content closing the caret's paragraph, whole paragraphs, an open
// paragraph at the end, style posts and pictures and sound among the
// words), whole tables with and without text around them (new empty ones
// too, as Insert Table makes them), tables pasted
// into cells, finished recordings through the host operation, pictures and
// wave zoom posts. A refused insertion leaves its fragment to the action,
// which frees it.
#include "InsertTestSupport.h"
#include "UndoHarness.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandInsertExtern.h"
#include "editing/CommandInsertExternTAsSubTable.h"
#include "editing/CommandPutImage.h"
#include "editing/CommandPutStylePostsToChangeSoundStyle.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"

namespace {

CharStyle RandomStyle(UndoHarness& h) {
    switch (h.Uniform(4)) {
    case 0:
        return h.World().TestFace(12, 1);
    case 1:
        return h.World().TestFace(16);
    case 2:
        return h.World().TestFace(9);
    default:
        return h.World().TestFace();
    }
}

std::string RandomWord(UndoHarness& h) {
    std::string w;
    for (u32 n = 1 + h.Uniform(6); n > 0; --n)
        w += char(h.RandomLetter());
    return w;
}

// Content of a paragraph: words (never two in a row), spaces, posts,
// pictures, sound.
void RandomContent(UndoHarness& h, DocumentBuilder& b, int items) {
    bool word = false;
    for (int i = 0; i < items; ++i) {
        const u32 kind = h.Uniform(100);
        const bool wordNow = kind < 50 && !word;
        word = wordNow;
        if (wordNow)
            b.Text(RandomWord(h));
        else if (kind < 75)
            b.Text(" ");
        else if (kind < 87)
            b.StylePost(RandomStyle(h));
        else if (kind < 93)
            b.Picture(*h.World().gc);
        else
            b.Sound(1 + int(h.Uniform(2)));
    }
}

// Content, then any number of whole paragraphs, then an open paragraph:
// the shape of text copied from inside one paragraph to inside another.
DataQK* TextFragment(UndoHarness& h) {
    auto* d = new DataQK;
    DocumentBuilder b(*d, h.World().TestFace());
    if (h.Chance(30))
        b.StylePost(h.Chance(50) ? h.World().TestFace() : RandomStyle(h));
    RandomContent(h, b, 1 + int(h.Uniform(6)));
    for (int p = h.Chance(40) ? 1 + int(h.Uniform(3)) : 0; p > 0; --p) {
        b.ParagraphEnd();
        b.Paragraph(RandomStyle(h), StyleParagr());
        RandomContent(h, b, int(h.Uniform(5)));
    }
    return d;
}

// A table of random cells.
void RandomTable(UndoHarness& h, DocumentBuilder& b) {
    const i16 columns = i16(1 + h.Uniform(3));
    const i16 rows = i16(1 + h.Uniform(3));
    std::vector<i32> widths;
    for (i16 c = 0; c < columns; ++c)
        widths.push_back(20 + i32(h.Uniform(40)));
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(rows));
    for (auto& row : cells)
        for (i16 c = 0; c < columns; ++c)
            row.push_back(h.Chance(70) ? RandomWord(h) : std::string());
    b.Table(widths, cells, u8(h.Uniform(3)));
}

bool PasteText(UndoHarness& h) {
    const u32 at = h.PlaceCaretAtRandom();
    DataQK* fragment = TextFragment(h);
    if (!h.Execute(new CommandInsertExtern(fragment, at)))
        delete fragment;
    return true;
}

// In body text a whole table, with or without text before and after it; in
// a cell the table goes into the cells: a copy of a block of a table of the
// document or a new table.
bool PasteTable(UndoHarness& h) {
    const u32 at = h.PlaceCaretAtRandom();
    auto* fragment = new DataQK;
    DocumentBuilder b(*fragment, h.World().TestFace());
    if (h.Model().caret.InCell()) {
        const std::vector<BlQKTagTable*> tables = InsertTestSupport::Tables(h.Document());
        BlQKTagTable* source = tables.empty() ? nullptr : tables[h.Uniform(u32(tables.size()))];
        ScrTable* line = source ? InsertTestSupport::LineOf(h.Model(), source) : nullptr;
        if (line && h.Chance(60)) {
            const i16 c = i16(h.Uniform(u32(line->Columns())));
            const i16 r = i16(h.Uniform(u32(line->Rows())));
            const ScreenCell* start = line->At(c, r)->Master();
            source->CopyCellBlock(*fragment, start->cell, i16(1 + h.Uniform(u32(line->Columns() - start->column))),
                                  i16(1 + h.Uniform(u32(line->Rows() - start->row))));
        } else {
            RandomTable(h, b);
        }
        if (!h.Execute(new CommandInsertExternTAsSubTable(fragment, at)))
            delete fragment;
        return true;
    }
    // Tables stay few: every check lays the whole document out afresh.
    if (InsertTestSupport::Tables(h.Document()).size() >= 6) {
        delete fragment;
        return false;
    }
    const bool before = h.Chance(40), after = h.Chance(40);
    if (before) {
        RandomContent(h, b, 1 + int(h.Uniform(3)));
        b.ParagraphEnd();
    }
    if (h.Chance(30)) {
        // A new table as Insert Table makes it.
        auto* table = new BlQKTagTable(defaultStyles->tableProps, 30 + i32(h.Uniform(40)));
        fragment->Append(table);
        table->BuildEmptyCells(*fragment);
    } else {
        RandomTable(h, b);
    }
    if (after) {
        b.Paragraph(RandomStyle(h), StyleParagr());
        RandomContent(h, b, 1 + int(h.Uniform(3)));
    }
    if (!h.Execute(new CommandInsertExtern(fragment, at)))
        delete fragment;
    return true;
}

bool Record(UndoHarness& h) {
    const u32 at = h.PlaceCaretAtRandom();
    DataQK* fragment = InsertTestSupport::Recording(1 + int(h.Uniform(25)), h.World().TestFace());
    if (!h.Context().InsertRecording(fragment, at))
        delete fragment;
    return true;
}

bool PutPicture(UndoHarness& h) {
    h.PlaceCaretAtRandom();
    h.Execute(new CommandPutImage(InsertTestSupport::LonePicture(*h.World().gc, h.World().TestFace())));
    return true;
}

bool WaveZoomPosts(UndoHarness& h) {
    h.PlaceCaretAtRandom();
    const u8 horizontal = u8(i8(i32(h.Uniform(9)) - 4));
    const u8 vertical = u8(i8(i32(h.Uniform(7)) - 3));
    h.Execute(new CommandPutStylePostsToChangeSoundStyle(horizontal, vertical));
    return true;
}

const HarnessActionRegistrar insertions{{"paste text", 8, PasteText},
                                        {"paste a table", 4, PasteTable},
                                        {"record", 3, Record},
                                        {"put a picture", 3, PutPicture},
                                        {"wave zoom posts", 3, WaveZoomPosts}};

}  // namespace
