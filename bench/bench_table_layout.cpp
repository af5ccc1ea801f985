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
#include "document/StyleTables.h"
#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/ScrollS.h"
#include "view/Table_Iter.h"
#include "view/ViewList.h"
#include "widgets/IScrollView.h"

namespace {

// Pane size shared by BenchView's clipping and by World's bitmap, so painting never reaches
// outside the 1920 x 1200 bitmap selected into the device context.
constexpr i32 kPaneW = 1920;
constexpr i32 kPaneH = 1200;

// A view over the whole canvas that maps and clips by the document rule.
class BenchView : public IScrollView {
public:
    // The view keeps the Scroll without owning it (TableDocument owns both); nearly every override
    // is empty, so a run measures only layout, clipping and the model's painting.
    explicit BenchView(Scroll* m) : model(m) {}
    void OnLButtonDown(i32, i32) override {}
    void OnLButtonUp(i32, i32) override {}
    void OnRButtonDown(i32, i32) override {}
    void OnRButtonUp(const WinMsg&) override {}
    void OnMButtonDown() override {}
    void OnLButtonDoubleClick() override {}
    void OnMouseMove(i32, i32) override {}
    IMouseReceptor* MouseReceptor() override { return nullptr; }
    void SetCursorArrow() override {}
    void SetCursorIBeam() override {}
    void SetCursorSizeWE() override {}
    void SetCursorSizeNS() override {}
    i32 PaneWidth() override { return kPaneW; }
    i32 PaneHeight() override { return kPaneH; }
    i32 VisibleLineCount() override { return 0; }
    i32 ContentWidth() override { return model->secondWidth; }
    i32 ContentHeight() override { return model->height; }
    i32 LineCount() override { return 0; }
    // Seven eighths of the pane: (7 * 1200) >> 3 = 1050 pixels.
    i32 ExtraHeight() override { return (7 * kPaneH) >> 3; }
    i32 OffsetX() override { return 0; }
    i32 OffsetY() override { return y; }
    i32 PaneLeft() override { return 0; }
    i32 PaneTop() override { return 0; }
    i32 FirstVisibleLine() override { return 0; }
    void StepRight() override {}
    void StepDown() override {}
    void ScrollSteps(i32) override {}
    void PageRight() override {}
    void PageDown() override {}
    void StepLeft() override {}
    void StepUp() override {}
    void PageLeft() override {}
    void PageUp() override {}
    void SetOffsetXFromHandle(i32) override {}
    void SetOffsetYFromHandle(i32) override {}
    void RepaintAll() override {}
    // Turns a document rectangle into pane coordinates by subtracting the scroll offset y from top
    // and bottom, then clips to the pane; x is not shifted because OffsetX is 0. Example: with y =
    // 500, a rectangle spanning 480..520 becomes 0..20. False means nothing is left to paint.
    bool MapClipRect(Rectl& r) override {
        r.Set(std::max(r.left, 0), std::max(r.top - y, 0), std::min(r.right, kPaneW), std::min(r.bottom - y, kPaneH));
        return r.left < r.right && r.top < r.bottom;
    }
    bool MapClipVerticalSegment(i32&, i32&, i32&) override { return false; }
    bool MapClipHorizontalSegment(i32&, i32&, i32&) override { return false; }
    // Paints only when the clipped rectangle is not empty, handing the model the origin (0, -y)
    // with the rectangle already in pane coordinates.
    void RepaintDocumentRect(const Rectl& r) override {
        Rectl c(r);
        if (MapClipRect(c))
            model->PaintRect(0, -y, c);
    }
    void PaintPaneBackground() override {}
    bool UpdateHorizontalBar() override { return false; }
    bool UpdateVerticalBar() override { return false; }
    void RepaintBars() override {}
    void RepaintHorizontalBar() override {}
    void RepaintVerticalBar() override {}
    bool PaneIntersects(const Rectl& r) override { return r.Intersects(Rectl(0, 0, kPaneW, kPaneH)); }
    Rectl PaneRect() override { return Rectl(0, 0, kPaneW, kPaneH); }
    void WidthChanged() override {}
    void HeightChanged() override {}
    // Clamps only below; BM_CellEdit sets y directly instead.
    void ScrollToY(i32 ny) override { y = std::max(0, ny); }
    void MakeYVisible(i32) override {}

    Scroll* model;
    i32 y = 0;
};

// The process-wide objects a view needs, made once.
struct World {
    StyleTables tables;
    CriticalSection lock;
    HDC dc;
    HBITMAP bitmap;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<PixmapFast> pixmap;
    std::unique_ptr<DefaultStyles> defaults;
    ViewList views;

    // Installs its members into the process-wide pointers, so it must outlive every view and
    // model; TheWorld keeps it until exit. The bitmap is selected into the context before the
    // GrCont is made on it, and globalStyleTables points at these tables before the default styles
    // are made.
    World() {
        // With overwrite 0 a display already chosen in the environment is kept.
        setenv("PELMARET_DISPLAY", "headless", 0);
        globalStyleTables = &tables;
        documentLock = &lock;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kPaneW, kPaneH);
        SelectObject(dc, bitmap);
        gc = std::make_unique<GrCont>(nullptr, dc);
        sharedGrCont = gc.get();
        pixmap = std::make_unique<PixmapFast>(*gc, Dim2(1, 1), 1);
        sharedPixmap = pixmap.get();
        defaults = std::make_unique<DefaultStyles>();
        defaultStyles = defaults.get();
        viewList = &views;
    }
};

World& TheWorld() {
    static World w;
    return w;
}

constexpr int kColumns = 5;

// Splits on single spaces, appending one word element per non-empty run and no element for the
// spaces; the trailing space added to text flushes the last word, so "End of the minutes" gives
// four words and doubled spaces give no empty word.
void AddWords(DataQK& d, const std::string& text) {
    std::string word;
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (!word.empty())
            d.Append(new BlQK_WordW(word.c_str()));
        word.clear();
    }
}

// A document of one paragraph, a table of `rows` x 5 cells of a few words
// each, and one paragraph after it.
struct TableDocument {
    DataQK doc;
    std::unique_ptr<Scroll> model;
    std::unique_ptr<BenchView> view;
    BlQKTagTable* table = nullptr;
    std::vector<BlQKTagTableCell*> cells;

    // Each cell holds one paragraph of six words, "itema<row>" to "itemf<row>", each followed by a
    // space element; cells are kept row by row, so a cell's index is row * 5 + column.
    explicit TableDocument(int rows) {
        World& w = TheWorld();
        CharStyle style = defaultStyles->styleRef.GetCharStyle();
        StyleParagr para;
        doc.Append(new BlQKTagFrame);
        doc.Append(new BlQKTagParagr(style, para));
        AddWords(doc, "Minutes");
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
        AddWords(doc, "End of the minutes");
        doc.Append(new BlQKTagParagrEnd);
        doc.Append(new BlQKTagFrameEnd);
        model = std::make_unique<Scroll>(&doc, BlQKType::kFrameEnd, w.gc.get(), &w.views);
        view = std::make_unique<BenchView>(model.get());
    }
    // Adds the view only while the shared view list is empty; each benchmark here calls Unregister
    // at its end so the next one can register its own document. The width is set again on every
    // call.
    void Register() {
        if (TheWorld().views.Count() == 0)
            model->AddView(view.get());
        model->width = kPaneW;
    }
    void Unregister() { model->RemoveView(view.get()); }
    // First screen line that reports itself as a table, or nullptr when none does.
    ScrTable* Table() const {
        for (IScrLine* l = model->lines.first; l; l = l->next)
            if (l->IsTable())
                return static_cast<ScrTable*>(l);
        return nullptr;
    }
    // Sums the heights of the lines above the table; x stays 0. If the "Minutes" line is 20 high
    // the origin is (0, 20); without a table every line is summed.
    POINT TableOrigin() const {
        POINT p{0, 0};
        for (IScrLine* l = model->lines.first; l && !l->IsTable(); l = l->next)
            p.y += l->Height();
        return p;
    }
};

// One document per row count, built on first request and kept until exit, so the 200-row document
// is shared by both benchmarks and every BM_CellEdit argument.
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
    // Items are table rows, so the reported rate is rows per second.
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
    // Kind 2 edits the third row; the others edit five rows from the end, e.g. row 195 of 200 or
    // row 15 of 20.
    const int row = kind == 2 ? 2 : int(state.range(0)) - 5;
    // The last column of that row: for row 195, index 195 * 5 + 4 = 979.
    BlQKTagTableCell* cell = d.cells[size_t(row * kColumns + kColumns - 1)];
    // Back from the cell end come the paragraph end, the last space and then the last word,
    // "itemf<row>".
    auto* word = static_cast<BlQK_WordW*>(cell->end->prev->prev->prev);
    ScrTable* t = d.Table();
    // Kind 2 shows the top; otherwise the table's bottom edge lands at the pane's middle (offset =
    // table bottom minus 600), clamped at 0.
    d.view->y = kind == 2 ? 0 : std::max(0, d.TableOrigin().y + t->Height() - kPaneH / 2);
    CharStyle style = defaultStyles->styleRef.GetCharStyle();
    StyleParagr para;
    // Iterations alternate between making the edit and undoing it, so after every two the document
    // is as before.
    bool insert = true;
    BlQK* added = nullptr;
    for (auto _ : state) {
        if (kind == 0) {
            if (insert)
                d.doc.InsertCharInWord(word, 2, u'x');
            else
                d.doc.RemoveCharFromWord(word, 2);
        } else if (insert) {
            // The new paragraph goes after the cell's existing paragraph end; added marks its
            // first element so the range up to the cell end removes exactly the three inserted
            // elements.
            added = new BlQKTagParagr(style, para);
            d.doc.InsertBefore(added, cell->end);
            d.doc.InsertBefore(new BlQK_WordW("added"), cell->end);
            d.doc.InsertBefore(new BlQKTagParagrEnd, cell->end);
        } else {
            d.doc.DeleteRange(added, cell->end);
        }
        // Positions are renumbered after every change because the iterator below seeks by the
        // word's position.
        d.doc.first->UpdatePositionsFrom();
        insert = !insert;
        // The height before relayout is kept so CellHeightChanged can compare it with the new one.
        ScrollS* s = t->At(i16(kColumns - 1), i16(row))->content;
        const i32 old = s->height;
        ScrLine* first = s->FirstLine();
        ElemPos pos(first->startElement, first->startOffset);
        // The content origin of the edited cell in document coordinates: the table's origin, moved
        // by ContentOrigin to column 4 of the row.
        POINT at = d.TableOrigin();
        t->ContentOrigin(&at, i16(kColumns - 1), i16(row));
        s->RelayoutRangeAndPaint(&pos, first, &at, nullptr, at);
        // The iterator is placed at the edited character's ordinal, the word's position plus 2,
        // before the rows are brought in step with the cell's changed height.
        Table_Iter it(d.model.get());
        it.Init(t, d.TableOrigin());
        it.MoveToOrdinal(word->position + 2);
        it.CellHeightChanged(old);
        benchmark::DoNotOptimize(it.Ordinal());
    }
    // Leave the document as it was for the next run.
    if (!insert && kind == 0)
        d.doc.RemoveCharFromWord(word, 2);
    // If the last iteration inserted, insert is now false and that edit is undone here.
    if (!insert && kind != 0)
        d.doc.DeleteRange(added, cell->end);
    d.doc.first->UpdatePositionsFrom();
    d.Unregister();
}
// Arguments are {rows, kind}; kinds 1 and 2 run only on the 200-row table.
BENCHMARK(BM_CellEdit)->Args({20, 0})->Args({200, 0})->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMicrosecond);

}  // namespace
