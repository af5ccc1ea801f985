/*
 * Installs the process-wide objects that editing code reaches through globals, and a command
 * context that records what commands ask of the controller and tool bar. The world's constructor
 * saves each global, creates its own object and points the global at it. Its destructor points
 * each global back before freeing the object, in reverse order. TestCommandContext swaps
 * globalController and globalToolBar the same way for its lifetime, and its fake tool bar and the
 * context count calls and keep the values passed to them.
 */
#include "editing/testsupport/EditTestBed.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "document/FontDescr.h"
#include "foundation/ProcessObjects.h"
#include "platform/headless/Headless.h"

// ---- the world

EditTestWorld::EditTestWorld(i32 canvasWidth, i32 canvasHeight)
    : width(canvasWidth),
      height(canvasHeight),
      oldTables_(globalStyleTables),
      oldLock_(documentLock),
      oldGc_(sharedGrCont),
      oldPixmap_(sharedPixmap),
      oldDefaults_(defaultStyles),
      oldViews_(viewList) {
    tables = std::make_unique<StyleTables>();
    globalStyleTables = tables.get();
    lock = std::make_unique<CriticalSection>();
    documentLock = lock.get();
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    // Drawing through the GrCont lands in the bitmap only while the bitmap is selected into the
    // memory DC; the object it replaces is kept so the destructor can select it back.
    oldBitmap = SelectObject(dc, bitmap);
    gc = std::make_unique<GrCont>(nullptr, dc);
    sharedGrCont = gc.get();
    pixmap = std::make_unique<PixmapFast>(*gc, Dim2(1, 1), 1);
    sharedPixmap = pixmap.get();
    defaults = std::make_unique<DefaultStyles>();
    defaultStyles = defaults.get();
    views = std::make_unique<ViewList>();
    viewList = views.get();
}

EditTestWorld::~EditTestWorld() {
    viewList = oldViews_;
    views.reset();
    defaultStyles = oldDefaults_;
    defaults.reset();
    sharedPixmap = oldPixmap_;
    pixmap.reset();
    sharedGrCont = oldGc_;
    gc.reset();
    // The bitmap is selected out of the DC before it is deleted, and the DC is deleted last.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    documentLock = oldLock_;
    lock.reset();
    globalStyleTables = oldTables_;
    tables.reset();
}

CharStyle EditTestWorld::TestFace(u16 points, u8 bold) const {
    CharStyle s = defaults->styleRef.GetCharStyle();
    const u16 family = tables->names.FindOrAdd(StringA("Pelmaret Test Face"));
    s.font.value = tables->fonts.FindOrAdd(FontDescr(family, points, bold, 0, 0));
    return s;
}

bool EditTestWorld::WritePng(const std::string& path) const {
    return pel::headless::WriteBitmapPng(bitmap, path.c_str());
}

COLORREF EditTestWorld::Pixel(i32 x, i32 y) const { return GetPixel(dc, x, y); }

// ---- the tool bar

void FakeToolBarValues::ShowStyle(BlQK* element, const CharStyle*, const StyleParagr*) {
    ++styleShows;
    shownElement = element;
}

void FakeToolBarValues::BuildFontDescr(CharStyle& style) {
    StyleTables& t = *globalStyleTables;
    const u16 familyIndex = t.names.FindOrAdd(family);
    style.font.value = t.fonts.FindOrAdd(FontDescr(familyIndex, u16(fontHeight), bold, italic, underline));
    style.textColour.value = textColour;
    style.textBackground.value = backgroundColour;
}

// ---- the context

TestCommandContext::TestCommandContext(EditTestWorld& world, DataQK* document, Rectl pane)
    : world(world),
      document(document),
      model(document, BlQKType::kFrameEnd, world.gc.get(), world.views.get()),
      view(&model, pane),
      oldController_(globalController),
      oldToolBar_(globalToolBar) {
    model.SetHost(this);
    model.width = pane.Width();
    globalController = this;
    globalToolBar = &toolBar;
}

TestCommandContext::~TestCommandContext() {
    model.RemoveView(&view);
    globalController = oldController_;
    globalToolBar = oldToolBar_;
}

void TestCommandContext::LayOut() {
    // The view is added only while the world's view list is empty, so a second LayOut does not
    // register it twice.
    if (world.views->Count() == 0)
        model.AddView(&view);
    model.RelayoutAll();
}

void TestCommandContext::UpdateStatusBar() {
    ++statusUpdates;
    shownSize = u32(document->Size());
    shownSeconds = u32(document->PlaySeconds());
}

// Always leaves the state idle and returns the state it replaced, so a second call returns kIdle.
i32 TestCommandContext::StopTransport() {
    ++transportStops;
    const i32 was = transportState;
    transportState = kIdle;
    return was;
}
