// Tables in the chain: writing and sizing a range across a 200-row by
// 5-column table (the clipboard block of a selection), and copying a 50 by 5
// block of cells.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "foundation/ByteStreams.h"

namespace {

// Takes every write and only adds its length to bytes, and always reports success, so the write
// benchmark times the serialising and not any output.
class NullWriter : public IWrStream {
public:
    u64 bytes = 0;
    bool Write(const void*, u32 n) override {
        bytes += n;
        return true;
    }
};

// Style tables and defaults for the run, a table in body text.
struct TableDoc {
    StyleTables tables;
    std::unique_ptr<DefaultStyles> defaults;
    // Initialised before the constructor body swaps in this run's style tables and defaults, so
    // the destructor can put the previous globals back.
    StyleTables* savedTables = globalStyleTables;
    DefaultStyles* savedDefaults = defaultStyles;
    DataQK d;
    BlQKTagTable* table = nullptr;

    // The table stands between a paragraph before and one after. Each of its cells holds one
    // paragraph of two words, and each row and cell is closed by its end tag in append order.
    TableDoc(i16 columns, i16 rows) {
        globalStyleTables = &tables;
        defaults = std::make_unique<DefaultStyles>();
        defaultStyles = defaults.get();
        d.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
        d.Append(new BlQK_WordW("before"));
        d.Append(new BlQKTagParagrEnd);
        TableProps p = defaultStyles->tableProps;
        p.columns = columns;
        p.rows = rows;
        table = new BlQKTagTable(p, 40);
        d.Append(table);
        for (i16 r = 0; r < rows; ++r) {
            d.Append(new BlQKTagTableRow(r));
            for (i16 c = 0; c < columns; ++c) {
                auto* cell = new BlQKTagTableCell(0, 0, c, r);
                d.Append(cell);
                d.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
                d.Append(new BlQK_WordW("cell"));
                d.Append(new BlQK_WordW("text"));
                d.Append(new BlQKTagParagrEnd);
                d.Append(new BlQKTagTableCellEnd(cell));
            }
            d.Append(new BlQKTagTableRowEnd);
        }
        d.Append(new BlQKTagTableEnd(table));
        d.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
        d.Append(new BlQK_WordW("after"));
        d.Append(new BlQKTagParagrEnd);
    }
    ~TableDoc() {
        // All elements are deleted while this run's tables and defaults are still the global ones;
        // the globals are restored only after.
        d.DeleteRange(d.first, nullptr);
        globalStyleTables = savedTables;
        defaultStyles = savedDefaults;
    }
};

void BM_WriteRangeAcrossTable(benchmark::State& state) {
    TableDoc doc(5, 200);
    // The range runs from position 1 through one past the last element's position, so it covers
    // the last element.
    const u32 to = doc.d.last->position + 1;
    for (auto _ : state) {
        // A fresh writer each iteration, so bytes counts one whole write.
        NullWriter w;
        if (!DataQK::WriteRangeAcrossTables(w, doc.d.first, 1, to, nullptr, nullptr))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(w.bytes);
    }
}
BENCHMARK(BM_WriteRangeAcrossTable)->Unit(benchmark::kMicrosecond);

void BM_SizeRangeAcrossTable(benchmark::State& state) {
    TableDoc doc(5, 200);
    const u32 to = doc.d.last->position + 1;
    for (auto _ : state) {
        PayloadSizeCounters c;
        DataQK::AddPayloadSizeAcrossTables(c, doc.d.first, 1, to, nullptr, nullptr);
        benchmark::DoNotOptimize(c[0]);
    }
}
BENCHMARK(BM_SizeRangeAcrossTable)->Unit(benchmark::kMicrosecond);

void BM_CopyCellBlock(benchmark::State& state) {
    TableDoc doc(5, 200);
    // In the constructor's append order, table->next is the first row tag and its next is that
    // row's first cell; the cast relies on this.
    BlQKTagTableCell* start = static_cast<BlQKTagTableCell*>(doc.table->next->next);
    for (auto _ : state) {
        // A fresh block each iteration, so every copy fills an empty document.
        DataQK block;
        doc.table->CopyCellBlock(block, start, 5, 50);
        benchmark::DoNotOptimize(block.Size());
    }
}
BENCHMARK(BM_CopyCellBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
