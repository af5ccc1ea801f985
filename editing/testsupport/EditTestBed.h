// What editing tests and benchmarks run commands on: the process-wide
// objects of a view model on a headless canvas (EditTestWorld), a tool bar
// whose values a test sets (FakeToolBarValues), and a command context over
// a real view model with the undo stack and the Undo, Redo, Save, Cut and
// Copy devices (TestCommandContext), shown through one view over a pane of
// the canvas.
//
// The test face ("Pelmaret Test Face", a headless font) has exact metrics:
// at 12 points a line is 16 px high with descent 4, and character c
// advances 4 + c % 8 px ('a' 5, 'b' 6, ' ' 4).
#pragma once

#include <memory>
#include <string>

#include "document/CharStyle.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "editing/ICommandContext.h"
#include "editing/IToolBarValues.h"
#include "editing/UndoStack.h"
#include "foundation/CriticalSection.h"
#include "foundation/Rectl.h"
#include "foundation/StringA.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "view/testsupport/PaneView.h"
#include "widgets/CommandDevices.h"

// The style tables, default styles, document lock, drawing context over a
// memory bitmap, shared pixmap and view list; each global is set while the
// world lives and put back as it was when it goes.
class EditTestWorld {
public:
    explicit EditTestWorld(i32 canvasWidth = 400, i32 canvasHeight = 300);
    ~EditTestWorld();
    EditTestWorld(const EditTestWorld&) = delete;
    EditTestWorld& operator=(const EditTestWorld&) = delete;

    // The default character style in the test face.
    CharStyle TestFace(u16 points = 12, u8 bold = 0) const;
    // Writes the canvas to a PNG file; false when it could not.
    bool WritePng(const std::string& path) const;
    COLORREF Pixel(i32 x, i32 y) const;

    std::unique_ptr<StyleTables> tables;
    std::unique_ptr<CriticalSection> lock;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<PixmapFast> pixmap;
    std::unique_ptr<DefaultStyles> defaults;
    std::unique_ptr<ViewList> views;
    i32 width;
    i32 height;

private:
    StyleTables* oldTables_;
    CriticalSection* oldLock_;
    GrCont* oldGc_;
    PixmapFast* oldPixmap_;
    DefaultStyles* oldDefaults_;
    ViewList* oldViews_;
};

// A view over a pane of the canvas.
class CanvasView : public PaneView {
public:
    using PaneView::PaneView;
};

// Tool-bar values a test sets; BuildFontDescr enters the family, height and
// flags into the style tables as the tool bar does.
class FakeToolBarValues : public IToolBarValues {
public:
    i32 GetFontHeight() override { return fontHeight; }
    i32 GetWaveDimHorizIndex() override { return waveHoriz; }
    i32 GetWaveDimVertIndex() override { return waveVert; }
    i32 GetZoomIndex() override { return zoom; }
    u16 GetTextColour() override { return textColour; }
    u16 GetBackgroundColour() override { return backgroundColour; }
    const StringA& GetFontFamilyText() override { return family; }
    void ShowStyle(BlQK* element, const CharStyle* style, const StyleParagr* paragraphStyle) override;
    void BuildFontDescr(CharStyle& style) override;
    i32 GetWidth() override { return 600; }

    StringA family{"Pelmaret Test Face"};
    i32 fontHeight = 12;
    u8 bold = 0;
    u8 italic = 0;
    u8 underline = 0;
    u16 textColour = 0;
    u16 backgroundColour = 0;
    i32 zoom = 32;
    i32 waveHoriz = 0;
    i32 waveVert = 0;
    int styleShows = 0;
    BlQK* shownElement = nullptr;
};

// A command context over a real view model of `document` (the caller's),
// wrapped at the pane's width and shown through one CanvasView. While it
// lives it is globalController, and its fake tool bar is globalToolBar.
class TestCommandContext : public ICommandContext {
public:
    TestCommandContext(EditTestWorld& world, DataQK* document, Rectl pane);
    ~TestCommandContext();
    TestCommandContext(const TestCommandContext&) = delete;
    TestCommandContext& operator=(const TestCommandContext&) = delete;

    // Registers the view and lays the whole document out.
    void LayOut();

    DataQK* GetDocument() override { return document; }
    Scroll* GetViewModel() override { return &model; }
    UndoStack* GetUndoStack() override { return &stack; }
    Dev_DisEn_andIndsList* UndoDevice() override { return &undoDevice; }
    Dev_DisEn_andIndsList* RedoDevice() override { return &redoDevice; }
    Dev_DisEn_andIndsList* SaveDevice() override { return &saveDevice; }
    void UpdateStatusBar() override;
    i32 TransportState() override { return transportState; }
    i32 StopTransport() override;
    Dev_DisEn_andIndsList* CutDevice() override { return &cutDevice; }
    Dev_DisEn_andIndsList* CopyDevice() override { return &copyDevice; }
    // The alignment group as a test sets it.
    bool ChosenParagraphAlignment(u8* chosen) override {
        if (!alignmentChanged)
            return false;
        *chosen = alignment;
        return true;
    }

    EditTestWorld& world;
    DataQK* document;
    FakeToolBarValues toolBar;
    Dev_DisEn_andIndsList undoDevice;
    Dev_DisEn_andIndsList redoDevice;
    Dev_DisEn_andIndsList saveDevice;
    Dev_DisEn_andIndsList cutDevice;
    Dev_DisEn_andIndsList copyDevice;
    Scroll model;
    CanvasView view;
    i32 transportState = kIdle;
    int transportStops = 0;
    int statusUpdates = 0;
    u32 shownSize = 0;
    u32 shownSeconds = 0;
    u8 alignmentChanged = 0;
    u8 alignment = 0;
    UndoStack stack{undoDevice, redoDevice, saveDevice};

private:
    ICommandContext* oldController_;
    IToolBarValues* oldToolBar_;
};
