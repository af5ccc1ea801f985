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
#include "view/testsupport/PaneView.h"

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

// A view over a pane of the canvas that records what it is asked: the
// document rectangles repainted, the pane backgrounds painted and the bar
// updates. A width change rewraps the model to the pane.
class TestView : public PaneView {
public:
    using PaneView::PaneView;

    void RepaintDocumentRect(const Rectl& r) override {
        repaints.push_back(r);
        PaneView::RepaintDocumentRect(r);
    }
    void PaintPaneBackground() override { ++paneBackgrounds; }
    bool UpdateHorizontalBar() override;
    bool UpdateVerticalBar() override {
        ++verticalUpdates;
        return false;
    }
    void WidthChanged() override { model->SetWrapWidthFromView(); }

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
    void ShowStyle(BlQK* e, const CharStyle* style, const StyleParagr*) override {
        ++styleShows;
        shownElement = e;
        shownStyle = style;
    }

    i32 state = kIdle;
    i32 zoom = 32;
    int stops = 0;
    int styleShows = 0;
    BlQK* shownElement = nullptr;
    const CharStyle* shownStyle = nullptr;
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
    void Text(const std::u16string& text);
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
