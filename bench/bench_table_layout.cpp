// Tables on one 1920 x 1200 headless view: a full relayout of a document
// holding one table of 5 columns, per table row, for 20 and 200 rows (the
// cost per row should stay flat); and a character typed into a cell near
// the end of the 200-row table, with the cell's partial relayout and paint
// and the rows brought in step with painting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/LayoutBenchSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/ScrollS.h"
#include "view/Table_Iter.h"

namespace {

constexpr int kColumns = 5;

// A document of one paragraph, a table of `rows` x 5 cells of a few words
// each, and one paragraph after it.
struct TableDocument : BenchDocument {
    BlQKTagTable* table = nullptr;
    std::vector<BlQKTagTableCell*> cells;

    explicit TableDocument(int rows) {
        CharStyle style = defaultStyles->styleRef.GetCharStyle();
        StyleParagr para;
        doc.Append(new BlQKTagFrame);
        doc.Append(new BlQKTagParagr(style, para));
        AppendWords(doc, "Minutes", false);
        doc.Append(new BlQKTagParagrEnd);
        TableProps p;
        p.SetCellPadding(RectMargins{3, 2, 3, 2});
        p.SetOuterMargins(RectMargins{4, 4, 4, 4});
        p.SetBorderColor(0x000000);
        p.cellGap = 1;
        p.columns = kColumns;
        p.rows = i16(rows);
        p.flags = kTableBorders;
        table = new BlQKTagTable(p, 300);
        doc.Append(table);
        for (int r = 0; r < rows; ++r) {
            doc.Append(new BlQKTagTableRow(i16(r)));
            for (int c = 0; c < kColumns; ++c) {
                auto* cell = new BlQKTagTableCell(0, 0, i16(c), i16(r));
                cells.push_back(cell);
                doc.Append(cell);
                doc.Append(new BlQKTagParagr(style, para));
                for (char word : std::string("abcdef")) {
                    doc.Append(new BlQK_WordW((std::string("item") + word + std::to_string(r)).c_str()));
                    doc.Append(new BlQKTagSpace);
                }
                doc.Append(new BlQKTagParagrEnd);
                doc.Append(new BlQKTagTableCellEnd(cell));
            }
            doc.Append(new BlQKTagTableRowEnd);
        }
        doc.Append(new BlQKTagTableEnd(table));
        doc.Append(new BlQKTagParagr(style, para));
        AppendWords(doc, "End of the minutes", false);
        doc.Append(new BlQKTagParagrEnd);
        doc.Append(new BlQKTagFrameEnd);
        MakeModel();
    }
    ScrTable* Table() const {
        for (IScrLine* l = model->lines.first; l; l = l->next)
            if (l->IsTable())
                return static_cast<ScrTable*>(l);
        return nullptr;
    }
    POINT TableOrigin() const {
        POINT p{0, 0};
        for (IScrLine* l = model->lines.first; l && !l->IsTable(); l = l->next)
            p.y += l->Height();
        return p;
    }
};

TableDocument& TheTable(int rows) {
    static std::map<int, std::unique_ptr<TableDocument>> docs;
    auto& d = docs[rows];
    if (!d)
        d = std::make_unique<TableDocument>(rows);
    return *d;
}

void BM_TableRelayoutAll(benchmark::State& state) {
    TableDocument& d = TheTable(int(state.range(0)));
    d.Register();
    for (auto _ : state)
        d.model->RelayoutAll();
    // Seconds per table row.
    state.counters["per_row"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    d.Unregister();
}
BENCHMARK(BM_TableRelayoutAll)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// An edit in a cell of the last column, then the cell's content laid out
// again and painted from its first line and the rows brought in step with
// painting. Second argument: 0 a character put into a word five rows from
// the end and taken out again (the row keeps its height); 1 a paragraph
// added to that cell and removed again (its row grows and shrinks by a
// line, moving the rows below); 2 the same in the third row, so that every
// row shown below moves.
void BM_CellEdit(benchmark::State& state) {
    TableDocument& d = TheTable(int(state.range(0)));
    d.Register();
    d.model->RelayoutAll();
    const int kind = int(state.range(1));
    const int row = kind == 2 ? 2 : int(state.range(0)) - 5;
    BlQKTagTableCell* cell = d.cells[size_t(row * kColumns + kColumns - 1)];
    auto* word = static_cast<BlQK_WordW*>(cell->end->prev->prev->prev);
    ScrTable* t = d.Table();
    d.view->y = kind == 2 ? 0 : std::max(0, d.TableOrigin().y + t->Height() - kPaneH / 2);
    CharStyle style = defaultStyles->styleRef.GetCharStyle();
    StyleParagr para;
    bool insert = true;
    BlQK* added = nullptr;
    for (auto _ : state) {
        if (kind == 0) {
            if (insert)
                d.doc.InsertCharInWord(word, 2, u'x');
            else
                d.doc.RemoveCharFromWord(word, 2);
        } else if (insert) {
            added = new BlQKTagParagr(style, para);
            d.doc.InsertBefore(added, cell->end);
            d.doc.InsertBefore(new BlQK_WordW("added"), cell->end);
            d.doc.InsertBefore(new BlQKTagParagrEnd, cell->end);
        } else {
            d.doc.DeleteRange(added, cell->end);
        }
        d.doc.first->UpdatePositionsFrom();
        insert = !insert;
        ScrollS* s = t->At(i16(kColumns - 1), i16(row))->content;
        const i32 old = s->height;
        ScrLine* first = s->FirstLine();
        ElemPos pos(first->startElement, first->startOffset);
        POINT at = d.TableOrigin();
        t->ContentOrigin(&at, i16(kColumns - 1), i16(row));
        s->RelayoutRangeAndPaint(&pos, first, &at, nullptr, at);
        Table_Iter it(d.model.get());
        it.Init(t, d.TableOrigin());
        it.MoveToOrdinal(word->position + 2);
        it.CellHeightChanged(old);
        benchmark::DoNotOptimize(it.Ordinal());
    }
    // Leave the document as it was for the next run.
    if (!insert && kind == 0)
        d.doc.RemoveCharFromWord(word, 2);
    if (!insert && kind != 0)
        d.doc.DeleteRange(added, cell->end);
    d.doc.first->UpdatePositionsFrom();
    d.Unregister();
}
BENCHMARK(BM_CellEdit)->Args({20, 0})->Args({200, 0})->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMicrosecond);

}  // namespace
