// What the layout benchmarks share: one 1920 x 1200 headless view over the
// whole canvas that maps and clips by the document rule, the process-wide
// objects a view needs (made once), and a document with its view model and
// view; the one-hour recording those benchmarks lay out, and where a caret
// stands in it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "document/BlQK.h"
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
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "view/testsupport/PaneView.h"
#include "widgets/IActivated.h"
#include "widgets/IScrollView.h"

constexpr i32 kPaneW = 1920;
constexpr i32 kPaneH = 1200;

// A view over the whole canvas that maps and clips rectangles by the
// document rule. Only a full layout or a change repaints: it never scrolls
// by itself, and scrolling moves the offset without repainting; segments
// are never drawn.
class BenchView : public PaneView {
public:
    explicit BenchView(Scroll* m) : PaneView(m, Rectl(0, 0, kPaneW, kPaneH)) {}
    void StepDown() override {}
    void ScrollSteps(i32) override {}
    void PageDown() override {}
    void StepUp() override {}
    void PageUp() override {}
    void RepaintAll() override {}
    bool MapClipVerticalSegment(i32&, i32&, i32&) override { return false; }
    bool MapClipHorizontalSegment(i32&, i32&, i32&) override { return false; }
    void ScrollToY(i32 ny) override { y = std::max(0, ny); }
    void MakeYVisible(i32, i32) override {}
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

    World() {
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

inline World& TheWorld() {
    static World w;
    return w;
}

// Appends the words of text (split at spaces); with `spaces`, a space
// element stands for each space, the one after the last word too.
inline void AppendWords(DataQK& d, const std::string& text, bool spaces) {
    std::string word;
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (!word.empty())
            d.Append(new BlQK_WordW(word.c_str()));
        word.clear();
        if (spaces)
            d.Append(new BlQKTagSpace);
    }
}

// A document with its view model and its view. The process-wide objects are
// made first, so a benchmark's constructor can use the default styles to
// fill `doc`, then calls MakeModel().
struct BenchDocument {
    DataQK doc;
    std::unique_ptr<Scroll> model;
    std::unique_ptr<BenchView> view;

    BenchDocument() { TheWorld(); }
    void MakeModel() {
        World& w = TheWorld();
        model = std::make_unique<Scroll>(&doc, BlQKType::kFrameEnd, w.gc.get(), &w.views);
        view = std::make_unique<BenchView>(model.get());
    }
    void Register() {
        if (TheWorld().views.Count() == 0)
            model->AddView(view.get());
        model->width = kPaneW;
    }
    void Unregister() { model->RemoveView(view.get()); }
};

// The one-hour recording: 120 000 CELP blocks of 240 samples.
constexpr int kHour = 120000;

inline const char* const kSentence = "The speaker now talks about the next point of the agenda";

// The k-th recorded chunk of 240 samples: a tone whose loudness varies with k.
inline void FillChunk(int k, i16* s) {
    for (int i = 0; i < 240; ++i)
        s[i] = i16((1000 + 9000 * std::fabs(std::sin(k * 0.37))) * std::sin(i * 0.39));
}

inline std::vector<i16> Chunk(int k) {
    std::vector<i16> s(240);
    FillChunk(k, s.data());
    return s;
}

// A recording laid out in a view: blocks CELP blocks, 100 per paragraph
// after a sentence, at horizontal wave zoom `zoom`; words: a last paragraph
// of that many words.
struct RecordingDocument : BenchDocument {
    RecordingDocument(int blocks, i8 zoom, int words) {
        CharStyle style = defaultStyles->styleRef.GetCharStyle();
        style.waveHoriz.SetStored(zoom);
        StyleParagr para;
        doc.Append(new BlQKTagFrame);
        std::vector<i16> samples(240);
        for (int b = 0; b < blocks; b += 100) {
            doc.Append(new BlQKTagParagr(style, para));
            AppendWords(doc, kSentence, true);
            for (int k = b; k < b + 100 && k < blocks; ++k) {
                FillChunk(k, samples.data());
                doc.Append(new BlQK_LP48(samples.data(), 240, &doc));
            }
            doc.Append(new BlQKTagParagrEnd);
        }
        if (words > 0) {
            doc.Append(new BlQKTagParagr(style, para));
            std::string text;
            for (int i = 0; i < words; ++i)
                text += std::string(i % 2 ? "layout " : "keystroke ");
            AppendWords(doc, text, true);
            doc.Append(new BlQKTagParagrEnd);
        }
        doc.Append(new BlQKTagFrameEnd);
        MakeModel();
    }
    int Lines() const {
        int n = 0;
        for (IScrLine* l = model->lines.first; l; l = l->next)
            ++n;
        return n;
    }
};

// One document per (blocks, zoom, words), built on first use and kept.
inline RecordingDocument& TheRecordingDocument(int blocks, i8 zoom, int words) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<RecordingDocument>> docs;
    auto& d = docs[{blocks, zoom, words}];
    if (!d)
        d = std::make_unique<RecordingDocument>(blocks, zoom, words);
    return *d;
}

// The first paragraph of the document, or its last one.
inline BlQK* EndParagraph(BenchDocument& d, bool atEnd) {
    BlQK* e = atEnd ? d.doc.last : d.doc.first;
    while (e->GetTypeCode() != BlQKType::kParagr)
        e = atEnd ? e->prev : e->next;
    return e;
}

// Inside the sentence of the first paragraph or of the last one.
inline u32 SentenceOrdinal(BenchDocument& d, bool atEnd) { return EndParagraph(d, atEnd)->position + 3; }

// The first block of the first paragraph or of the last one.
inline u32 BlockOrdinal(BenchDocument& d, bool atEnd) {
    BlQK* e = EndParagraph(d, atEnd);
    while (e->GetTypeCode() != BlQKType::kLp48)
        e = e->next;
    return e->position;
}

// The caret at `ordinal`, with the view scrolled to show it.
inline void ShowCaretAt(BenchDocument& d, u32 ordinal) {
    CaretA& caret = d.model->caret;
    caret.Hide();
    caret.SetToDocumentStart(d.model.get());
    caret.SetToOrdinal(ordinal);
    d.view->y = std::max(0, caret.Point().y - kPaneH / 2);
    caret.Show();
}

// A level meter that only keeps the last level shown.
class QuietMeter : public ISignalIndicator {
public:
    void Deactivate() override {}
    void Activate() override {}
    void ShowLevel(i8 level) override { last = level; }
    void SetLevel(i8) override {}
    i8 last = 0;
};

// The one-hour recording laid out and shown, with a quiet play meter and the
// caret on the first block of its first paragraph or of its last one; undone
// when it goes.
struct PlayFromBlock {
    RecordingDocument& d;
    QuietMeter meter;
    u32 first;

    explicit PlayFromBlock(bool atEnd) : d(TheRecordingDocument(kHour, 0, 0)) {
        d.Register();
        d.model->RelayoutAll();
        playLevelIndicator = &meter;
        first = BlockOrdinal(d, atEnd);
        ShowCaretAt(d, first);
    }
    ~PlayFromBlock() {
        playLevelIndicator = nullptr;
        d.Unregister();
    }
    PlayFromBlock(const PlayFromBlock&) = delete;
    PlayFromBlock& operator=(const PlayFromBlock&) = delete;
};
