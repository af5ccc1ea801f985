// Sound in the document view on the one-hour recording (120 000 CELP
// blocks, 100 per paragraph after a sentence): a recorded chunk appended to
// the live display after 1 000 and after 100 000 blocks; one player fill and
// one caret mover pass per block at the start and at the end of the
// document; a page of scrolling in a 1920 x 1200 document view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/CodecSet.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "document/StyleTables.h"
#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/CaretA.h"
#include "view/PlayFeeder.h"
#include "view/RecordingInsertState.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/ScrollViewA.h"
#include "view/Scroll_Iter.h"
#include "view/ThreadCaretMover.h"
#include "view/ViewList.h"
#include "widgets/IActivated.h"
#include "widgets/IScrollView.h"
#include "widgets/Mouse.h"

namespace {

constexpr i32 kPaneW = 1920;
constexpr i32 kPaneH = 1200;

// A view over the whole canvas that maps and clips by the document rule.
class BenchView : public IScrollView {
public:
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
    bool MapClipRect(Rectl& r) override {
        r.Set(std::max(r.left, 0), std::max(r.top - y, 0), std::min(r.right, kPaneW), std::min(r.bottom - y, kPaneH));
        return r.left < r.right && r.top < r.bottom;
    }
    bool MapClipVerticalSegment(i32&, i32&, i32&) override { return false; }
    bool MapClipHorizontalSegment(i32&, i32&, i32&) override { return false; }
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
    void ScrollToY(i32 ny) override { y = std::max(0, ny); }
    // As the document view: a y below the view comes to the pane's top.
    void MakeYVisible(i32 ny) override {
        if (ny - y > kPaneH - 30 || ny < y)
            y = std::max(0, ny);
    }

    Scroll* model;
    i32 y = 0;
};

// The process-wide objects a view needs, made once.
struct World {
    CodecSet codecs;
    StyleTables tables;
    CriticalSection lock;
    HDC dc;
    HBITMAP bitmap;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<PixmapFast> pixmap;
    std::unique_ptr<DefaultStyles> defaults;
    ViewList views;

    World() {
        setenv("PELMARET_DISPLAY", "headless", 0);
        codecSet = &codecs;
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

const char* const kSentence = "The speaker now talks about the next point of the agenda";

void AddText(DataQK& d, const std::string& text) {
    std::string word;
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (!word.empty())
            d.Append(new BlQK_WordW(word.c_str()));
        word.clear();
        d.Append(new BlQKTagSpace);
    }
}

// One laid-out document with its model and view.
struct Document {
    DataQK doc;
    std::unique_ptr<Scroll> model;
    std::unique_ptr<BenchView> view;

    // blocks: CELP blocks, 100 per paragraph after a sentence; words: a
    // last paragraph of that many words.
    Document(int blocks, i8 zoom, int words) {
        World& w = TheWorld();
        CharStyle style = defaultStyles->styleRef.GetCharStyle();
        style.waveHoriz.SetStored(zoom);
        StyleParagr para;
        doc.Append(new BlQKTagFrame);
        std::vector<i16> samples(240);
        for (int b = 0; b < blocks; b += 100) {
            doc.Append(new BlQKTagParagr(style, para));
            AddText(doc, kSentence);
            for (int k = b; k < b + 100 && k < blocks; ++k) {
                for (int i = 0; i < 240; ++i)
                    samples[size_t(i)] = i16((1000 + 9000 * std::fabs(std::sin(k * 0.37))) * std::sin(i * 0.39));
                doc.Append(new BlQK_LP48(samples.data(), 240, &doc));
            }
            doc.Append(new BlQKTagParagrEnd);
        }
        if (words > 0) {
            doc.Append(new BlQKTagParagr(style, para));
            std::string text;
            for (int i = 0; i < words; ++i)
                text += std::string(i % 2 ? "layout " : "keystroke ");
            AddText(doc, text);
            doc.Append(new BlQKTagParagrEnd);
        }
        doc.Append(new BlQKTagFrameEnd);
        model = std::make_unique<Scroll>(&doc, BlQKType::kFrameEnd, w.gc.get(), &w.views);
        view = std::make_unique<BenchView>(model.get());
    }
    void Register() {
        if (TheWorld().views.Count() == 0)
            model->AddView(view.get());
        model->width = kPaneW;
    }
    void Unregister() { model->RemoveView(view.get()); }
    int Lines() const {
        int n = 0;
        for (IScrLine* l = model->lines.first; l; l = l->next)
            ++n;
        return n;
    }
};

Document& TheDocument(int blocks, i8 zoom, int words) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<Document>> docs;
    auto& d = docs[{blocks, zoom, words}];
    if (!d)
        d = std::make_unique<Document>(blocks, zoom, words);
    return *d;
}

constexpr int kHour = 120000;

// Where the caret stands: in the first paragraph's sentence (0) or in the
// last one's (1), with the view scrolled to show it.
u32 SentenceOrdinal(Document& d, bool atEnd) {
    BlQK* e = atEnd ? d.doc.last : d.doc.first;
    while (e->GetTypeCode() != BlQKType::kParagr)
        e = atEnd ? e->prev : e->next;
    return e->position + 3;
}

u32 BlockOrdinal(Document& d, bool atEnd) {
    BlQK* e = atEnd ? d.doc.last : d.doc.first;
    while (e->GetTypeCode() != BlQKType::kParagr)
        e = atEnd ? e->prev : e->next;
    while (e->GetTypeCode() != BlQKType::kLp48)
        e = e->next;
    return e->position;
}

void ShowCaretAt(Document& d, u32 ordinal) {
    CaretA& caret = d.model->caret;
    caret.Hide();
    caret.SetToDocumentStart(d.model.get());
    caret.SetToOrdinal(ordinal);
    d.view->y = std::max(0, caret.Point().y - kPaneH / 2);
    caret.Show();
}

class QuietMeter : public ISignalIndicator {
public:
    void Deactivate() override {}
    void Activate() override {}
    void ShowLevel(i8 level) override { last = level; }
    void SetLevel(i8) override {}
    i8 last = 0;
};

std::vector<i16> Chunk(int k) {
    std::vector<i16> s(240);
    for (int i = 0; i < 240; ++i)
        s[size_t(i)] = i16((1000 + 9000 * std::fabs(std::sin(k * 0.37))) * std::sin(i * 0.39));
    return s;
}

// One recorded chunk compressed, appended and drawn, after `range` blocks
// of the same recording; the recording starts at the end of the document.
void BM_AppendRecordedBlock(benchmark::State& state) {
    Document& d = TheDocument(kHour, 0, 0);
    d.Register();
    d.model->RelayoutAll();
    QuietMeter meter;
    recordLevelIndicator = &meter;
    ShowCaretAt(d, SentenceOrdinal(d, true));
    d.model->BeginRecordingInsert();
    const std::vector<i16> samples = Chunk(7);
    for (i64 k = 0; k < state.range(0); ++k)
        d.model->AppendRecordedBlock(samples.data(), 240);
    for (auto _ : state)
        d.model->AppendRecordedBlock(samples.data(), 240);
    state.SetItemsProcessed(state.iterations());
    // Nothing is inserted: without a host the fragment is freed.
    d.model->EndRecordingInsert();
    recordLevelIndicator = nullptr;
    d.Unregister();
}
BENCHMARK(BM_AppendRecordedBlock)->ArgName("blocks")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One player fill of at most 4000 values (one CELP block) and the mover's
// pass over the block; every 90 blocks the feed starts again from its first
// block (outside the timing).
void BM_FillAndMoverPassPerBlock(benchmark::State& state) {
    Document& d = TheDocument(kHour, 0, 0);
    d.Register();
    d.model->RelayoutAll();
    QuietMeter meter;
    playLevelIndicator = &meter;
    const u32 first = BlockOrdinal(d, state.range(0) != 0);
    ShowCaretAt(d, first);
    if (!d.model->StartPlayFeed()) {
        state.SkipWithError("nothing to play");
        return;
    }
    ThreadCaretMover& mover = d.model->feeder->mover;
    std::vector<i16> out(4000);
    int played = 0;
    for (auto _ : state) {
        const WaveFormatRecord* format = nullptr;
        u32 count = 0;
        d.model->FillPlayBuffer(&format, &count, out.data(), 4000);
        mover.AddPlayedSamples(i32(count));
        mover.Pass();
        if (++played == 90) {
            state.PauseTiming();
            played = 0;
            d.model->StopPlayFeed();
            ShowCaretAt(d, first);
            d.model->StartPlayFeed();
            state.ResumeTiming();
        }
    }
    d.model->StopPlayFeed();
    benchmark::DoNotOptimize(meter.last);
    state.SetItemsProcessed(state.iterations());
    playLevelIndicator = nullptr;
    d.Unregister();
}
BENCHMARK(BM_FillAndMoverPassPerBlock)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A page down in the document view (bars, pane repaint); back at the top
// when the end is reached.
void BM_ScrollViewPageDown(benchmark::State& state) {
    Document& d = TheDocument(kHour, 0, 0);
    World& w = TheWorld();
    d.Unregister();
    Mouse mouse(nullptr, nullptr);
    ScrollViewA view(w.gc.get(), d.model.get(), Rectl(0, 0, kPaneW, kPaneH), &mouse, nullptr, nullptr,
                     ScrollViewLooks{});
    d.model->RelayoutAll();
    for (auto _ : state) {
        const i32 before = view.OffsetY();
        view.PageDown();
        if (view.OffsetY() == before) {
            state.PauseTiming();
            view.ScrollToY(0);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollViewPageDown)->Unit(benchmark::kMillisecond);

}  // namespace
