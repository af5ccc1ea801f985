// What the layout benchmarks share: one 1920 x 1200 headless view over the
// whole canvas that maps and clips by the document rule, the process-wide
// objects a view needs (made once), and a document with its view model and
// view.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "document/BlQK.h"
#include "document/BlQKSpace.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "widgets/IScrollView.h"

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
