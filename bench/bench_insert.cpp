// Inserting into large documents, shown in one 1920 x 1200 headless view:
// the Do, the Undo and the Redo of a 20 000-element paste (paragraphs of
// words and sound blocks with a table among them) into the first
// paragraph of the one-hour recording (120 000 CELP blocks, 100 per
// paragraph after a sentence), each with its document size stamp or check,
// renumbering, relayout and caret placement; and a column inserted into a
// 200-row table, and its Undo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/HourEditDocument.h"
#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandInsertExtern.h"
#include "editing/CommandTableInsertColRow.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"
#include "document/ElementPainting.h"

namespace {

using hour_edit::kPaneH;
using hour_edit::kPaneW;

using Clock = std::chrono::steady_clock;

// A document shown in the pane through a command context.
struct Shown {
    EditTestWorld world{kPaneW, kPaneH};
    DataQK doc;
    std::unique_ptr<TestCommandContext> context;

    Shown() { setenv("PELMARET_DISPLAY", "headless", 0); }
    void LayOut() {
        context = std::make_unique<TestCommandContext>(world, &doc, Rectl(0, 0, kPaneW, kPaneH));
        context->LayOut();
    }
    CharStyle Face() const { return defaultStyles->styleRef.GetCharStyle(); }
};

// The one-hour recording.
struct HourDocument : Shown {
    DataQK prototypes;

    HourDocument() {
        // One block encoded, the others copies of it: the layout and the
        // commands see the same elements either way.
        DocumentBuilder(prototypes, Face()).Sound(1);
        hour_edit::BuildHour(doc, Face(), *prototypes.first);
        LayOut();
    }
    // Inside the first word of the first paragraph.
    u32 FirstSentence() const { return doc.first->next->position + 2; }

    // 20 000 elements: 100 paragraphs of 20 words with their spaces and
    // 160 sound blocks, the first open at the start and the last open at
    // the end as a paste brings them, and a 3 x 3 table after the 50th.
    DataQK* Paste() const {
        auto* d = new DataQK;
        DocumentBuilder b(*d, Face());
        for (int p = 0; p < 100; ++p) {
            if (p > 0)
                b.DefaultParagraph();
            for (int w = 0; w < 20; ++w)
                b.Text(w % 2 ? "insert " : "pasted ");
            for (int i = 0; i < 160; ++i)
                b.Append(prototypes.first->Clone());
            if (p < 99)
                b.ParagraphEnd();
            if (p == 49)
                b.Table({60, 60, 60}, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
        }
        return d;
    }
};

HourDocument& TheHour() {
    static HourDocument d;
    return d;
}

u32 CountElements(const DataQK& d) {
    u32 n = 0;
    for (const BlQK* e = d.first; e; e = e->next)
        ++n;
    return n;
}

// Which step of the paste a benchmark times.
enum Step { kDo, kUndo, kRedo };

void BM_Paste20000(benchmark::State& state) {
    HourDocument& d = TheHour();
    const Step step = Step(state.range(0));
    const u32 at = d.FirstSentence();
    u32 elements = 0;
    for (auto _ : state) {
        DataQK* fragment = d.Paste();
        elements = CountElements(*fragment);
        auto command = std::make_unique<CommandInsertExtern>(fragment, at);
        DocumentLockScope lock;
        auto t0 = Clock::now();
        command->Do(d.context.get());
        auto t1 = Clock::now();
        command->Undo(d.context.get());
        auto t2 = Clock::now();
        command->Do(d.context.get());
        auto t3 = Clock::now();
        command->Undo(d.context.get());
        const auto taken = step == kDo ? t1 - t0 : step == kUndo ? t2 - t1 : t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(taken).count());
    }
    state.counters["elements"] = elements;
}
BENCHMARK(BM_Paste20000)->Arg(kDo)->Arg(kUndo)->Arg(kRedo)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 200 x 4 table between two paragraphs.
struct TableDocument : Shown {
    BlQKTagTable* table = nullptr;
    DocumentBuilder builder{doc, CharStyle()};

    TableDocument() {
        builder.face = Face();
        builder.Frame();
        builder.DefaultParagraph();
        builder.Text("before");
        builder.ParagraphEnd();
        std::vector<std::vector<std::string>> rows(200, {"one", "two", "three", "four"});
        table = builder.Table({80, 80, 80, 80}, rows);
        builder.DefaultParagraph();
        builder.Text("after");
        builder.ParagraphEnd();
        builder.FrameEnd();
        LayOut();
    }
    // Inside the cell of column 1 in the middle row.
    u32 MiddleCell() const { return builder.cells[size_t(100 * 4 + 1)]->position + 2; }
};

TableDocument& TheTable() {
    static TableDocument d;
    return d;
}

void BM_TableInsertColumn(benchmark::State& state) {
    TableDocument& d = TheTable();
    const bool undo = state.range(0) != 0;
    const u32 at = d.MiddleCell();
    for (auto _ : state) {
        auto command = std::make_unique<CommandTableInsertColRow>(at, 0, 1, 0, 0);
        DocumentLockScope lock;
        auto t0 = Clock::now();
        command->Do(d.context.get());
        auto t1 = Clock::now();
        command->Undo(d.context.get());
        auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(undo ? t2 - t1 : t1 - t0).count());
    }
    state.counters["columns"] = d.table->Columns();
}
BENCHMARK(BM_TableInsertColumn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
