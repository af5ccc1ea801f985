/*
 * Builds lone pictures and recordings with the document builder for insertion tests, and finds
 * tables and their laid-out lines. It also writes a cell's text as a string: a '|' stands between
 * paragraphs, a space between words, and other elements are dropped. "?" marks a cell that was not
 * found, is unfinished or is covered by another.
 */
#include "InsertTestSupport.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQK_WordW.h"
#include "document/BlQK_Image.h"
#include "document/DataQK.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "view/IScrLine.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"

namespace InsertTestSupport {

// The builder's first element is taken as the picture. It is unlinked and its links are cleared,
// so the caller gets a detached element.
BlQK_Image* LonePicture(GrCont& gc, const CharStyle& face) {
    DataQK d;
    DocumentBuilder(d, face).Picture(gc);
    BlQK* e = d.Unlink(d.first);
    e->prev = e->next = nullptr;
    return static_cast<BlQK_Image*>(e);
}

// The caller owns the returned chain. It hands it to an insertion, or frees it if the insertion is
// refused.
DataQK* Recording(int blocks, const CharStyle& face) {
    auto* d = new DataQK;
    DocumentBuilder(*d, face).Sound(blocks);
    return d;
}

// Every table tag in the flat chain is returned in order, so [0] is the first table.
std::vector<BlQKTagTable*> Tables(const DataQK& document) {
    std::vector<BlQKTagTable*> tables;
    for (BlQK* e = document.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kTable)
            tables.push_back(static_cast<BlQKTagTable*>(e));
    return tables;
}

// The answer is null when no laid-out line shows the table.
ScrTable* LineOf(const Scroll& model, const BlQKTagTable* table) {
    for (IScrLine* l = model.lines.first; l; l = l->next)
        if (l->IsTable() && static_cast<ScrTable*>(l)->Table() == table)
            return static_cast<ScrTable*>(l);
    return nullptr;
}

namespace {

// The first paragraph tag adds nothing, and each later one adds '|'. For example, two paragraphs
// "b2" and "c2" give "b2|c2". A cell with no words gives "".
std::string TextOf(const BlQKTagTableCell* cell) {
    if (!cell || !cell->end)
        return "?";
    std::string s;
    bool first = true;
    for (const BlQK* e = cell->next; e && e != cell->end; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kParagr:
            if (!first)
                s += '|';
            first = false;
            break;
        case BlQKType::kSpace:
            s += ' ';
            break;
        case BlQKType::kWord: {
            const auto* w = static_cast<const BlQK_WordW*>(e);
            for (u32 i = 0; i < w->GetLength(); ++i)
                s += char(w->Text()[i]);
            break;
        }
        default:
            break;
        }
    }
    return s;
}

}  // namespace

// A placeholder, which is a place covered by a combined cell, gives "?".
std::string CellText(const ScrTable& line, i16 c, i16 r) {
    const ScreenCell* e = line.At(c, r);
    return e && !e->IsPlaceholder() ? TextOf(e->cell) : "?";
}

// The cell is found by its stored column and row. If no cell matches, the answer is "?".
std::string CellText(const DataQK& fragment, i16 c, i16 r) {
    for (BlQK* e = fragment.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kCell) {
            const auto* cell = static_cast<const BlQKTagTableCell*>(e);
            if (cell->column == c && cell->row == r)
                return TextOf(cell);
        }
    return "?";
}

}  // namespace InsertTestSupport
