/*
 * Sets up and tears down everything a view test reads through globals: style tables, the document
 * lock, a memory-bitmap canvas with its shared graphics context and pixmap, default styles and the
 * view list. It then builds documents element by element and reads the laid-out lines and canvas
 * pixels back. SetUp publishes each owned object through its global pointer before use, and
 * TearDown clears each global before destroying its object. Every appended element is also kept in
 * `elements`, so At(n) names chain elements by position, the frame tag being element 0.
 */
#include "ViewFixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/FontDescr.h"
#include "foundation/ProcessObjects.h"
#include "platform/headless/Headless.h"
#include "view/testsupport/TestElements.h"

// The call is counted, and the result reports whether the model's second width differs from the
// width last seen; because barContentWidth starts at 0, the first call returns true for any
// nonzero width.
bool TestView::UpdateHorizontalBar() {
    ++horizontalUpdates;
    const bool changed = barContentWidth != model->secondWidth;
    barContentWidth = model->secondWidth;
    return changed;
}

// The order is needed: Face reads defaultStyles and globalStyleTables, so both must be set before
// face is built, and NewDocument uses gc and list, which MakeCanvas and the view list provide.
void ViewTest::SetUp() {
    tables = std::make_unique<StyleTables>();
    globalStyleTables = tables.get();
    lock = std::make_unique<CriticalSection>();
    documentLock = lock.get();
    MakeCanvas(400, 300, Rectl(20, 10, 380, 290));
    defaults = std::make_unique<DefaultStyles>();
    defaultStyles = defaults.get();
    face = Face();
    list = std::make_unique<ViewList>();
    viewList = list.get();
    NewDocument();
}

// The view is reset before the model it holds, and the model before the document it was built on
// is replaced. Clearing elements makes At count from the new chain.
void ViewTest::NewDocument() {
    view.reset();
    model.reset();
    elements.clear();
    doc = std::make_unique<DataQK>();
    model = std::make_unique<Scroll>(doc.get(), BlQKType::kFrameEnd, gc.get(), list.get());
    model->SetHost(&host);
    view = std::make_unique<TestView>(model.get(), Rectl(20, 10, 380, 290));
    Append(new BlQKTagFrame);
}

// Each call appends another frame end, so a document should be closed by one LayOut or one Show,
// not both. With no view registered, the wrap width is set directly.
void ViewTest::LayOut(i32 wrap) {
    End();
    model->width = wrap;
    model->RelayoutAll();
}

// Registering the view before relayout lets the layout see the view's pane; like LayOut, this
// appends the frame end.
void ViewTest::Show() {
    End();
    model->AddView(view.get());
    model->RelayoutAll();
}

// The pane argument is not used. The bitmap first selected into dc is kept so TearDown can select
// it back. Painting everything blue lets a test count untouched pixels with kBlue.
void ViewTest::MakeCanvas(i32 w, i32 h, Rectl) {
    canvasW = w;
    canvasH = h;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    oldBitmap = SelectObject(dc, bitmap);
    gc = std::make_unique<GrCont>(nullptr, dc);
    sharedGrCont = gc.get();
    pixmap = std::make_unique<PixmapFast>(*gc, Dim2(1, 1), 1);
    sharedPixmap = pixmap.get();
    Fill(Rectl(0, 0, w, h), kBlue);
}

// The view is removed while model and view both still exist. The bitmap is deselected from the DC
// before DeleteObject, because GDI does not delete a bitmap that is still selected into a DC.
void ViewTest::TearDown() {
    if (model && view)
        model->RemoveView(view.get());
    model.reset();
    view.reset();
    doc.reset();
    viewList = nullptr;
    list.reset();
    sharedPixmap = nullptr;
    pixmap.reset();
    sharedGrCont = nullptr;
    gc.reset();
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    defaultStyles = nullptr;
    defaults.reset();
    globalStyleTables = nullptr;
    tables.reset();
    documentLock = nullptr;
    lock.reset();
}

// FindOrAdd returns the existing index for a name or description already present, so repeated
// calls with the same size and weight give the same font index.
CharStyle ViewTest::Face(u16 points, u8 bold) const {
    CharStyle s = defaultStyles->styleRef.GetCharStyle();
    const u16 family = globalStyleTables->names.FindOrAdd(StringA("Pelmaret Test Face"));
    s.font.value = globalStyleTables->fonts.FindOrAdd(FontDescr(family, points, bold, 0, 0));
    return s;
}

// Starts from the fixture's face, not from a fresh Face(), so any change a test made to face
// carries over.
CharStyle ViewTest::WaveStyle(i8 horizontalZoom) const {
    CharStyle s = face;
    s.waveHoriz.SetStored(horizontalZoom);
    return s;
}

BlQK* ViewTest::Append(BlQK* e) {
    doc->Append(e);
    elements.push_back(e);
    return e;
}

// at() throws std::out_of_range past the end; a negative n becomes a huge size_t and throws too.
BlQK* ViewTest::At(int n) const { return elements.at(size_t(n)); }

// Pixels become points by times 3, divided by 4, truncated: 4 px gives 3 points and 10 px gives 7.
// Lengths that are not multiples of 4 therefore lose a fraction. Without f, the fixture face is
// used.
void ViewTest::Paragraph(const Para& p, const CharStyle* f) {
    StyleParagr ps;
    static_cast<StyleParagrMarginLeftI&>(ps).Set(u16(p.left * 3 / 4));
    static_cast<StyleParagrMarginRightI&>(ps).Set(u16(p.right * 3 / 4));
    static_cast<StyleParagrMarginTopI&>(ps).Set(u16(p.top * 3 / 4));
    static_cast<StyleYLineMarginsI&>(ps).Set(u16(p.lineMargin * 3 / 4));
    static_cast<StyleFirstLineIndentI&>(ps).Set(u16(p.indent * 3 / 4));
    ps.SetAlign(p.align);
    Append(new BlQKTagParagr(f ? *f : face, ps));
}

void ViewTest::Text(const std::string& text) {
    for (BlQK* e : WordsAndSpaces(text))
        Append(e);
}

void ViewTest::Text(const std::u16string& text) {
    for (BlQK* e : WordsAndSpaces(text))
        Append(e);
}

void ViewTest::StylePost(const CharStyle& s) { Append(new BlQKTagStylePostA(s)); }

// Each element holds 240 samples of a sine. The phase shifts by 31 samples per element, and the
// amplitude cycles through 8000, 16000 and 24000 (k = 0, 1, 2), so neighbouring blocks differ and
// all values fit in i16.
void ViewTest::Sound(int n) {
    for (int k = 0; k < n; ++k) {
        i16 samples[240];
        for (int i = 0; i < 240; ++i)
            samples[i] = i16(8000 * std::sin(0.05 * (i + 31 * k)) * (1 + k % 3));
        Append(new BlQK_LP48(samples, 240, doc.get()));
    }
}

void ViewTest::ParagraphEnd() { Append(new BlQKTagParagrEnd); }

void ViewTest::End() { Append(new BlQKTagFrameEnd); }

// Returns nullptr when the model has n or fewer lines.
ScrLine* ViewTest::Line(int n) const {
    IScrLine* l = model->lines.first;
    for (int i = 0; i < n && l; ++i)
        l = l->next;
    return static_cast<ScrLine*>(l);
}

int ViewTest::LineCount() const {
    int n = 0;
    for (IScrLine* l = model->lines.first; l; l = l->next)
        ++n;
    return n;
}

// Two lines covering ordinals 0 to 3 and 4 to 7 give "0-3 4-7"; no lines gives an empty string.
std::string ViewTest::Extents() const {
    std::string s;
    for (IScrLine* l = model->lines.first; l; l = l->next) {
        if (!s.empty())
            s += ' ';
        s += std::to_string(l->StartOrdinal()) + "-" + std::to_string(l->EndOrdinal());
    }
    return s;
}

// Right and bottom are exclusive, matching FillRect.
int ViewTest::Count(const Rectl& r, COLORREF c) const {
    int n = 0;
    for (i32 py = r.top; py < r.bottom; ++py)
        for (i32 px = r.left; px < r.right; ++px)
            n += GetPixel(dc, px, py) == c;
    return n;
}

// FillRect leaves the right column and bottom row out. The brush is deleted once the fill is done.
void ViewTest::Fill(const Rectl& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Row-major order, from the top row down.
std::vector<COLORREF> ViewTest::Pixels(const Rectl& r) const {
    std::vector<COLORREF> p;
    for (i32 py = r.top; py < r.bottom; ++py)
        for (i32 px = r.left; px < r.right; ++px)
            p.push_back(GetPixel(dc, px, py));
    return p;
}

// Does nothing unless PELMARET_PNG_DIR is set; otherwise it creates the directory if needed and
// writes name.png there.
void ViewTest::Dump(const char* name) const {
    const char* dir = std::getenv("PELMARET_PNG_DIR");
    if (!dir)
        return;
    std::filesystem::create_directories(dir);
    pel::headless::WriteBitmapPng(bitmap, (std::string(dir) + "/" + name + ".png").c_str());
}
