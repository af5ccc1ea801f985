// The HTML export of a large document: 5 000 paragraphs of styled text with
// 50 pictures and 20 tables, written as a page and 50 side files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_Image.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/HtmlExport.h"
#include "graphics/GrCont.h"
#include "platform/core/RegistryStore.h"

namespace {

std::string Bmp(i32 w, i32 h) {
    const u32 row = (u32(w) * 3 + 3) & ~3u;
    const u32 pixels = row * u32(h);
    std::string out = "BM";
    auto put = [&out](u32 v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(54 + pixels, 4), put(0, 4), put(54, 4), put(40, 4), put(u32(w), 4), put(u32(h), 4), put(1, 2), put(24, 2);
    put(0, 4), put(pixels, 4), put(3780, 4), put(3780, 4), put(0, 4), put(0, 4);
    out.append(pixels, char(0x80));
    return out;
}

// A table of columns x rows cells, each holding one paragraph of two words.
void AppendTable(DataQK& d, const DefaultStyles& defaults, i16 columns, i16 rows) {
    TableProps props = defaults.tableProps;
    props.columns = columns;
    props.rows = rows;
    auto* t = new BlQKTagTable(props, 80);
    d.Append(t);
    for (i16 r = 0; r < rows; ++r) {
        d.Append(new BlQKTagTableRow(r));
        for (i16 c = 0; c < columns; ++c) {
            auto* cell = new BlQKTagTableCell(0, 0, c, r);
            d.Append(cell);
            d.Append(new BlQKTagParagr(defaults.styleRef.index));
            d.Append(new BlQK_WordW("cell"));
            d.Append(new BlQKTagSpace);
            d.Append(new BlQK_WordW("text"));
            d.Append(new BlQKTagParagrEnd);
            d.Append(new BlQKTagTableCellEnd(cell));
        }
        d.Append(new BlQKTagTableRowEnd);
    }
    d.Append(new BlQKTagTableEnd(t));
}

void BM_ExportHtml(benchmark::State& state) {
    setenv("PELMARET_DISPLAY", "headless", 0);
    pel::UseMemoryRegistry();
    StyleTables tables;
    StyleTables* savedTables = globalStyleTables;
    globalStyleTables = &tables;
    {
        DefaultStyles defaults;
        DefaultStyles* savedDefaults = defaultStyles;
        defaultStyles = &defaults;
        HDC dc = CreateCompatibleDC(nullptr);
        GrCont gc(nullptr, dc);
        const u16 paragraph = defaults.styleRef.index;
        const u16 plain = defaults.styleRef.GetCharStyleIndex();
        const std::string picture = Bmp(64, 48);

        DataQK d;
        d.Append(new BlQKTagFrame);
        for (int p = 0; p < 5000; ++p) {
            d.Append(new BlQKTagParagr(paragraph));
            for (int w = 0; w < 8; ++w) {
                if (w == 3)
                    d.Append(new BlQKTagStylePostA(plain));
                d.Append(new BlQK_WordW("word&<text>"));
                d.Append(new BlQKTagSpace);
            }
            if (p % 100 == 0) {
                FileBinRdMem in(picture.data(), u32(picture.size()));
                d.Append(new BlQK_Image(in, u32(picture.size()), ".bmp", gc));
            }
            d.Append(new BlQKTagParagrEnd);
            if (p % 250 == 125)
                AppendTable(d, defaults, 4, 6);
        }
        d.Append(new BlQKTagFrameEnd);

        char folder[] = "/tmp/bench_html_XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("no temporary folder");
        } else {
            const std::string page = std::string(folder) + "/doc.html";
            for (auto _ : state) {
                if (!WriteHtmlPage(d, page.c_str()))
                    state.SkipWithError("export failed");
            }
            state.SetItemsProcessed(state.iterations() * 5000);
            for (int i = 0; i < 50; ++i)
                unlink((std::string(folder) + "/doc_im_" + std::to_string(i) + ".bmp").c_str());
            unlink(page.c_str());
            rmdir(folder);
        }
        DeleteDC(dc);
        defaultStyles = savedDefaults;
    }
    globalStyleTables = savedTables;
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);

}  // namespace
