// A laid-out document on a headless canvas: fresh style tables with the
// deterministic test face (12 points: 16 px high, descent 4, advance of a
// character c = 4 + c % 8, so 'h' and ' ' are 4 px, 'a' 5 px; a paragraph end
// is 10 px), the shared context over a memory bitmap standing for the main
// window, the shared off-screen pixmap, the view list and the view model
// with one small view that maps and clips by the document-to-window rule.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/BlQK.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "document/StyleTables.h"
#include "foundation/CriticalSection.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/IViewModelHost.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "widgets/IScrollView.h"

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

// A view over a pane of the canvas. Scrolling clamps by the content size and
// repaints the pane; bar updates are counted.
class TestView : public IScrollView {
public:
    TestView(Scroll* model, Rectl pane) : model(model), pane(pane) {}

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
    i32 PaneWidth() override { return pane.Width(); }
    i32 PaneHeight() override { return pane.Height(); }
    i32 VisibleLineCount() override { return 0; }
    i32 ContentWidth() override { return model->secondWidth; }
    i32 ContentHeight() override { return model->height; }
    i32 LineCount() override { return 0; }
    i32 ExtraHeight() override { return (7 * PaneHeight()) >> 3; }
    i32 OffsetX() override { return x; }
    i32 OffsetY() override { return y; }
    i32 PaneLeft() override { return pane.left; }
    i32 PaneTop() override { return pane.top; }
    i32 FirstVisibleLine() override { return 0; }
    void StepRight() override {}
    void StepDown() override { ScrollSteps(1); }
    void ScrollSteps(i32 n) override { ScrollToY(y + 10 * n); }
    void PageRight() override {}
    void PageDown() override { ScrollToY(y + PaneHeight() - 1); }
    void StepLeft() override {}
    void StepUp() override { ScrollSteps(-1); }
    void PageLeft() override {}
    void PageUp() override { ScrollToY(y - PaneHeight() + 1); }
    void SetOffsetXFromHandle(i32) override {}
    void SetOffsetYFromHandle(i32) override {}
    void RepaintAll() override { RepaintDocumentRect(Rectl(x, y, x + PaneWidth(), y + PaneHeight())); }
    bool MapClipRect(Rectl& r) override;
    bool MapClipVerticalSegment(i32& sx, i32& y1, i32& y2) override;
    bool MapClipHorizontalSegment(i32& sy, i32& x1, i32& x2) override;
    void RepaintDocumentRect(const Rectl& r) override;
    void PaintPaneBackground() override { ++paneBackgrounds; }
    bool UpdateHorizontalBar() override;
    bool UpdateVerticalBar() override {
        ++verticalUpdates;
        return false;
    }
    void RepaintBars() override {}
    void RepaintHorizontalBar() override {}
    void RepaintVerticalBar() override {}
    bool PaneIntersects(const Rectl& r) override { return pane.Intersects(r); }
    Rectl PaneRect() override { return pane; }
    void WidthChanged() override { model->SetWrapWidthFromView(); }
    void HeightChanged() override {}
    void ScrollToY(i32 ny) override;
    void MakeYVisible(i32 ny) override {
        if (ny - y > PaneHeight() - 30)
            ScrollToY(ny);
        if (ny < y)
            ScrollToY(ny);
    }

    Scroll* model;
    Rectl pane;
    i32 x = 0;
    i32 y = 0;
    int paneBackgrounds = 0;
    int horizontalUpdates = 0;
    int verticalUpdates = 0;
    i32 barContentWidth = 0;  // the content width the horizontal bar last saw
    std::vector<Rectl> repaints;  // document rectangles repainted
};

// Records what the model asks of the controller and the tool bar.
class FakeHost : public IViewModelHost {
public:
    i32 TransportState() override { return state; }
    i32 StopTransport() override {
        ++stops;
        i32 was = state;
        state = kIdle;
        return was;
    }
    i32 GetZoomIndex() override { return zoom; }
    void ShowStyle(BlQK* e, const CharStyle*, const StyleParagr*) override {
        ++styleShows;
        shownElement = e;
    }

    i32 state = kIdle;
    i32 zoom = 32;
    int stops = 0;
    int styleShows = 0;
    BlQK* shownElement = nullptr;
};

// Paragraph look, lengths in pixels (stored as points at 100 %: 3 pt = 4 px).
struct Para {
    i32 left = 0;
    i32 right = 0;
    i32 top = 0;
    i32 lineMargin = 0;
    i32 indent = 0;
    u8 align = 0;
};

class ViewTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    void MakeCanvas(i32 w, i32 h, Rectl pane);
    // A new empty document (the frame tag only) and view model.
    void NewDocument();
    // Closes the frame and lays the document out at a wrap width, without
    // views.
    void LayOut(i32 wrap);
    // Registers the view and lays the document out at its pane width.
    void Show();
    // The test face at a size, optionally bold or in a text colour index.
    CharStyle Face(u16 points = 12, u8 bold = 0) const;
    CharStyle WaveStyle(i8 horizontalZoom) const;

    // Chain building: the frame tag comes first; End() closes the frame.
    void Paragraph(const Para& p = Para(), const CharStyle* face = nullptr);
    // Words and spaces: "ab cd" -> word, space, word.
    void Text(const std::string& text);
    void StylePost(const CharStyle& s);
    void Sound(int n = 1);
    void ParagraphEnd();
    void End();
    BlQK* Append(BlQK* e);
    // The n-th element (0-based).
    BlQK* At(int n) const;

    ScrLine* Line(int n) const;
    int LineCount() const;
    // Every line as "start ordinal-end ordinal".
    std::string Extents() const;
    COLORREF Pixel(i32 px, i32 py) const { return GetPixel(dc, px, py); }
    int Count(const Rectl& r, COLORREF c) const;
    void Fill(const Rectl& r, COLORREF c);
    std::vector<COLORREF> Pixels(const Rectl& r) const;
    void Dump(const char* name) const;

    std::unique_ptr<StyleTables> tables;
    std::unique_ptr<DefaultStyles> defaults;
    std::unique_ptr<CriticalSection> lock;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<PixmapFast> pixmap;
    std::unique_ptr<ViewList> list;
    std::unique_ptr<DataQK> doc;
    std::unique_ptr<Scroll> model;
    std::unique_ptr<TestView> view;
    FakeHost host;
    i32 canvasW = 0;
    i32 canvasH = 0;
    CharStyle face;
    std::vector<BlQK*> elements;
};
