// The OLE clipboard and drag and drop of the layer on the headless display:
// storage media, this program's clipboard object and another program's,
// text and file lists across the display, the drag loop over registered
// windows and another program's window, drags of other programs into this
// program's windows, and dropped files.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "UserFixture.h"
#include "platform/core/CodePage.h"
#include "platform/core/DataTransfer.h"

namespace {

namespace hl = pel::headless;

// A FORMATETC for format cf as an HGLOBAL, content aspect, lindex -1; the query cases change one
// field of it to draw out each error.
FORMATETC Hg(CLIPFORMAT cf) { return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// Returns the whole global block as bytes, its length from GlobalSize; a failed GetData returns
// nine bytes no test expects, so a failure fails the comparison rather than passing for an empty
// block.
std::vector<u8> Get(IDataObject* d, CLIPFORMAT cf) {
    FORMATETC f = Hg(cf);
    STGMEDIUM m{};
    if (d->GetData(&f, &m) != S_OK)
        return {1, 2, 3, 4, 5, 6, 7, 8, 9};  // never a block of these tests
    const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
    std::vector<u8> out(p, p + GlobalSize(m.hGlobal));
    GlobalUnlock(m.hGlobal);
    // ReleaseStgMedium frees the medium or releases it through pUnkForRelease, as the first test
    // checks.
    ReleaseStgMedium(&m);
    return out;
}

// A data object of this program holding blocks; counts its references.
class Blocks : public IDataObject {
public:
    // refs starts at 1 for the owner on the stack; tests read it to see when the clipboard or drag
    // code took or let go of a reference.
    explicit Blocks(std::vector<hl::ClipBlock> b) : blocks(std::move(b)) {}
    HRESULT QueryInterface(REFIID, void** o) override {
        *o = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }  // a test object on the stack
    HRESULT GetData(FORMATETC* f, STGMEDIUM* m) override {
        for (const auto& b : blocks)
            if (b.format == f->cfFormat) {
                // Each GetData makes a new movable block with pUnkForRelease null, so the caller
                // owns it; an empty block skips the copy.
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.bytes.size());
                if (!b.bytes.empty())
                    std::memcpy(GlobalLock(h), b.bytes.data(), b.bytes.size());
                GlobalUnlock(h);
                m->tymed = TYMED_HGLOBAL;
                m->hGlobal = h;
                m->pUnkForRelease = nullptr;
                return S_OK;
            }
        return DV_E_FORMATETC;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Only the format and TYMED_HGLOBAL are checked here, not the aspect or lindex.
    HRESULT QueryGetData(FORMATETC* f) override {
        for (const auto& b : blocks)
            if (b.format == f->cfFormat && f->tymed == TYMED_HGLOBAL)
                return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    std::vector<hl::ClipBlock> blocks;
    std::atomic<ULONG> refs{1};
};

// A drop target that logs every call as "enter x,y keys", "over ...",
// "leave", "drop ..." and answers with `answer` masked by what is allowed.
class LoggingTarget : public IDropTarget {
public:
    HRESULT QueryInterface(REFIID, void** o) override {
        *o = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // The data pointer is kept so Drop can tell whether it got the same object.
    HRESULT DragEnter(IDataObject* d, DWORD k, POINTL p, DWORD* e) override {
        data = d;
        Log("enter", k, p, e);
        return S_OK;
    }
    HRESULT DragOver(DWORD k, POINTL p, DWORD* e) override {
        Log("over", k, p, e);
        return S_OK;
    }
    HRESULT DragLeave() override {
        calls.push_back("leave");
        return S_OK;
    }
    HRESULT Drop(IDataObject* d, DWORD k, POINTL p, DWORD* e) override {
        dropped = d == data ? "same data" : "other data";
        Log("drop", k, p, e);
        return S_OK;
    }
    // DragOver at (450,20) with Ctrl logs "over 450,20 ctrl"; *e is narrowed by answer, so an
    // answer of DROPEFFECT_NONE refuses every drop.
    void Log(const char* what, DWORD k, POINTL p, DWORD* e) {
        calls.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                        ((k & MK_CONTROL) ? " ctrl" : ""));
        *e &= answer;
    }
    DWORD answer = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    std::vector<std::string> calls;
    IDataObject* data = nullptr;
    std::string dropped;
    std::atomic<ULONG> refs{1};
};

class OleTransferTest : public UserTest {
protected:
    // OLE starts for each test, and the other program's clipboard and drop sites are emptied
    // before and after, so no test meets another's leftovers.
    void SetUp() override {
        UserTest::SetUp();
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        hl::EmptyForeignClipboard();
        hl::ClearForeignDropSites();
    }
    void TearDown() override {
        hl::EmptyForeignClipboard();
        hl::ClearForeignDropSites();
        OleUninitialize();
        UserTest::TearDown();
    }
};

// A medium with pUnkForRelease is released through it and keeps its block; one without is freed
// and set to TYMED_NULL. With OLE stopped the clipboard calls give CO_E_NOTINITIALIZED; the extra
// OleInitialize returns S_FALSE and is matched by an OleUninitialize, so TearDown's call balances
// SetUp's.
TEST_F(OleTransferTest, MediaAreFreedOrReleasedAndOleMustBeStarted) {
    Blocks owner({});
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    STGMEDIUM held{TYMED_HGLOBAL, {h}, &owner};
    ReleaseStgMedium(&held);
    EXPECT_EQ(owner.refs, 0u);              // released through its owner,
    EXPECT_EQ(GlobalSize(h), 4u);           // the block left to it
    STGMEDIUM own{TYMED_HGLOBAL, {h}, nullptr};
    ReleaseStgMedium(&own);
    EXPECT_EQ(GlobalSize(h), 0u);           // freed
    EXPECT_EQ(own.tymed, TYMED_NULL);

    OleUninitialize();
    IDataObject* d = nullptr;
    EXPECT_EQ(OleGetClipboard(&d), CO_E_NOTINITIALIZED);
    EXPECT_EQ(OleSetClipboard(&owner), CO_E_NOTINITIALIZED);
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
}

// OleSetClipboard takes a reference (refs 2); once the other program sets its clipboard that
// reference is given back, and OleGetClipboard gives an object over the other program's blocks.
TEST_F(OleTransferTest, ClipboardHoldsThisProgramsObjectUntilAnotherProgramTakesIt) {
    Blocks mine({{CF_TEXT, {'m', 0}}});
    ASSERT_EQ(OleSetClipboard(&mine), S_OK);
    EXPECT_EQ(mine.refs, 2u);
    IDataObject* got = nullptr;
    ASSERT_EQ(OleGetClipboard(&got), S_OK);
    EXPECT_EQ(got, &mine);  // this program reads its own object
    got->Release();

    hl::SetForeignClipboard({{CF_TEXT, {'x', 0}}, {13, {'x', 0, 0, 0}}});
    EXPECT_EQ(mine.refs, 1u);  // let go when the other program took over
    ASSERT_EQ(OleGetClipboard(&got), S_OK);
    // Each query changes one field of a valid one: a format not offered, lindex 0, a stream medium
    // or the icon aspect, each with its own error.
    struct Case {
        FORMATETC f;
        HRESULT query;
    } cases[] = {
        {Hg(CF_TEXT), S_OK},
        {Hg(13), S_OK},
        {Hg(523), DV_E_FORMATETC},
        {{CF_TEXT, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_LINDEX},
        {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED},
        {{CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
    };
    for (Case& c : cases)
        EXPECT_EQ(got->QueryGetData(&c.f), c.query) << c.f.cfFormat;
    EXPECT_EQ(Get(got, CF_TEXT), (std::vector<u8>{'x', 0}));
    STGMEDIUM m{};
    FORMATETC f = Hg(523);
    EXPECT_EQ(got->GetDataHere(&f, &m), E_NOTIMPL);
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(got->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC listed[4];
    ULONG n = 0;
    // Asking for 4 of 2 formats returns S_FALSE with n = 2, in the order the other program gave
    // them.
    EXPECT_EQ(formats->Next(4, listed, &n), S_FALSE);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(listed[0].cfFormat, CF_TEXT);
    EXPECT_EQ(listed[1].cfFormat, 13);
    formats->Release();
    got->Release();

    // An empty clipboard still gives an object, without formats.
    hl::EmptyForeignClipboard();
    ASSERT_EQ(OleGetClipboard(&got), S_OK);
    f = Hg(CF_TEXT);
    EXPECT_EQ(got->QueryGetData(&f), DV_E_FORMATETC);
    got->Release();
}

// TextToBlock turns text as sent over the display into a block of format 13 (UTF-16, as the case
// names say) or CF_TEXT in the ANSI page: the characters 'a', U+00E9, U+20AC become 'a', 0xE9,
// 0x80, 0 as CF_TEXT, a character with no ANSI byte becomes '?', text stops at a NUL, and a bad
// UTF-8 byte becomes U+FFFD.
TEST_F(OleTransferTest, TextCrossesTheDisplayAsUtf8OrLatin1) {
    struct Case {
        const char* what;
        CLIPFORMAT cf;
        pel::TextKind kind;
        std::string sent;    // as it travels
        std::vector<u8> block;
    } cases[] = {
        {"UTF-8 to UTF-16", 13, pel::TextKind::Utf8, "a\xC3\xA9\xE2\x82\xAC", {'a', 0, 0xE9, 0, 0xAC, 0x20, 0, 0}},
        {"UTF-8 to ANSI", CF_TEXT, pel::TextKind::Utf8, "a\xC3\xA9\xE2\x82\xAC", {'a', 0xE9, 0x80, 0}},
        {"a character ANSI lacks", CF_TEXT, pel::TextKind::Utf8, "\xE4\xB8\xAD", {'?', 0}},
        {"Latin-1 to UTF-16", 13, pel::TextKind::Latin1, "a\xE9", {'a', 0, 0xE9, 0, 0, 0}},
        {"cut at a NUL", CF_TEXT, pel::TextKind::Utf8, std::string("ab\0cd", 5), {'a', 'b', 0}},
        {"bad UTF-8", 13, pel::TextKind::Utf8, "\xFF", {0xFD, 0xFF, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pel::TextToBlock(c.cf, c.kind, reinterpret_cast<const u8*>(c.sent.data()), c.sent.size()), c.block);
    }
    // Back to text, a block ends at its first NUL (the 'z' after it is lost), an odd last UTF-16
    // byte is dropped, a character Latin-1 lacks becomes '?' with a surrogate pair giving one '?',
    // and CR LF becomes LF while a lone CR stays.
    struct Back {
        const char* what;
        CLIPFORMAT cf;
        std::vector<u8> block;
        pel::TextKind kind;
        std::string text;
    } backs[] = {
        {"UTF-16 to UTF-8", 13, {'a', 0, 0xAC, 0x20, 0, 0, 'z', 0}, pel::TextKind::Utf8, "a\xE2\x82\xAC"},
        {"UTF-16 without a terminator, odd size", 13, {'a', 0, 'b', 0, 'c'}, pel::TextKind::Utf8, "ab"},
        {"ANSI to UTF-8", CF_TEXT, {0x80, 'x', 0}, pel::TextKind::Utf8, "\xE2\x82\xACx"},
        {"UTF-16 to Latin-1", 13, {0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}, pel::TextKind::Latin1,
         "\xE9??"},
        // Paragraph ends, and a cell's paragraph end before a row's line break.
        {"ANSI line ends", CF_TEXT, {'a', '\r', '\n', 'b', '\r', '\n', '\r', '\n', 'c', '\r', 0}, pel::TextKind::Utf8,
         "a\nb\n\nc\r"},
        {"UTF-16 line ends", 13, {'a', 0, '\r', 0, '\n', 0, 0xE9, 0, '\r', 0, '\n', 0, 0, 0}, pel::TextKind::Latin1,
         "a\n\xE9\n"},
    };
    for (const Back& b : backs) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(pel::BlockToText(b.cf, b.kind, b.block.data(), b.block.size()), b.text);
    }
}

// Only file URIs with no host, localhost or this machine's name survive, with %20 decoded; the
// comment, the http line, another host and the %00 name are dropped, and the last line needs no CR
// LF.
TEST_F(OleTransferTest, FileListsGiveLocalPathsOnly) {
    char host[256] = {};
    // One byte is held back so the zero-filled name stays terminated if gethostname cuts it.
    gethostname(host, sizeof host - 1);
    const std::string list = std::string("# a comment\r\n") + "file:///tmp/a%20b.pmt\r\n" + "http://x/y\r\n" +
                             "file://localhost/home/u/c.mp3\r\n" + "file://" + host + "/d\r\n" +
                             "file://elsewhere.example/e\r\n" + "file:///bad%00name\r\n" + "file:///f";
    EXPECT_EQ(pel::PathsOfUriList(list),
              (std::vector<std::string>{"/tmp/a b.pmt", "/home/u/c.mp3", "/d", "/f"}));
}

// Registering takes a reference (refs 2); registering again, or registering a child window, is
// refused. Each drag's input is queued with PushDragAction after the button goes down; from sits
// at (0,0), so a move to (450,20) lands in to, which starts at x 400, and the target logs that
// point.
TEST_F(OleTransferTest, DragLoopGoesToTheWindowUnderThePointer) {
    HWND from = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND to = Make(WS_POPUP | WS_VISIBLE, RECT{400, 0, 700, 300});
    LoggingTarget target;
    ASSERT_EQ(RegisterDragDrop(to, &target), S_OK);
    EXPECT_EQ(target.refs, 2u);
    EXPECT_EQ(RegisterDragDrop(to, &target), DRAGDROP_E_ALREADYREGISTERED);
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, to);
    EXPECT_EQ(RegisterDragDrop(child, &target), DRAGDROP_E_INVALIDHWND);
    SetFocus(from);
    Blocks data({{CF_TEXT, {'d', 0}}});

    // QueryContinueDrag keeps the drag while the left button is held, drops on its release and
    // cancels on Escape; AddRef and Release return fixed counts and free nothing.
    struct Source : IDropSource {
        HRESULT QueryInterface(REFIID, void** o) override {
            *o = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT QueryContinueDrag(BOOL esc, DWORD keys) override {
            if (esc)
                return DRAGDROP_S_CANCEL;
            return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
        }
        HRESULT GiveFeedback(DWORD e) override {
            feedback.push_back(e);
            return DRAGDROP_S_USEDEFAULTCURSORS;
        }
        std::vector<DWORD> feedback;
    } source;

    // Over the other window, Ctrl pressed on the way, let go there.
    hl::MouseDown(from, 10, 10);
    hl::Pump();
    hl::PushDragAction([from] {
        hl::MouseMove(from, 450, 20);
        hl::KeyDown(VK_CONTROL);
        hl::MouseMove(from, 460, 30);
        hl::MouseUp(from, 460, 30);
        hl::KeyUp(VK_CONTROL);
    });
    DWORD effect = 0;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    // The effect is the allowed COPY | MOVE as the target left it; Ctrl, pressed after the enter,
    // shows first on the DragOver that the key itself brings at 450,20.
    EXPECT_EQ(effect, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 450,20", "over 450,20 ctrl", "over 460,30 ctrl",
                                                      "drop 460,30 ctrl"}));
    EXPECT_EQ(target.dropped, "same data");
    // Back to 1: the drag gave back every reference it took on the data.
    EXPECT_EQ(data.refs, 1u);
    hl::Pump();

    // Into the window and out again, then let go over nothing: cancelled.
    target.calls.clear();
    hl::MouseDown(from, 10, 10);
    hl::Pump();
    hl::PushDragAction([from] {
        hl::MouseMove(from, 450, 20);
        hl::MouseMove(from, 350, 20);
        hl::MouseUp(from, 350, 20);
    });
    // Leaving the window before release gives a leave, not a drop: DRAGDROP_S_CANCEL with
    // DROPEFFECT_NONE.
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 450,20", "leave"}));
    hl::Pump();

    // Escape over the window; and a drag whose input runs out.
    for (bool escape : {true, false}) {
        target.calls.clear();
        hl::MouseDown(from, 10, 10);
        hl::Pump();
        hl::PushDragAction([from, escape] {
            hl::MouseMove(from, 450, 20);
            if (escape)
                hl::KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
        EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 450,20", "leave"}));
        hl::MouseUp(from, 10, 10);
        hl::Pump();
    }

    // A target that takes nothing: the drop is no drop.
    target.calls.clear();
    // An answer of DROPEFFECT_NONE masks every effect to 0, so a release over the window cancels
    // and the target gets leave instead of drop.
    target.answer = DROPEFFECT_NONE;
    hl::MouseDown(from, 10, 10);
    hl::Pump();
    hl::PushDragAction([from] { hl::MouseUp(from, 450, 20); });
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 450,20", "leave"}));
    hl::Pump();

    // The window's end ends its registration.
    EXPECT_EQ(target.refs, 2u);
    // DestroyWindow gives back the registration's reference (2 to 1), and RevokeDragDrop then
    // finds nothing registered.
    DestroyWindow(to);
    EXPECT_EQ(target.refs, 1u);
    EXPECT_EQ(RevokeDragDrop(to), DRAGDROP_E_NOTREGISTERED);
}

// Another program's site at (500,500)-(600,600) that takes copy and move gets MOVE without Ctrl
// and COPY with it; a copy-only site gets COPY either way. In each case the site reads both text
// blocks the data holds.
TEST_F(OleTransferTest, DragLoopDropsOnAnotherProgramsWindow) {
    HWND from = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    SetFocus(from);
    Blocks data({{CF_TEXT, {'d', 0}}, {13, {'d', 0, 0, 0}}});
    struct Source : IDropSource {
        HRESULT QueryInterface(REFIID, void** o) override {
            *o = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT QueryContinueDrag(BOOL esc, DWORD keys) override {
            return esc ? DRAGDROP_S_CANCEL : keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
        }
        HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    } source;
    struct Case {
        DWORD takes;
        bool ctrl;
        DWORD effect;
    } cases[] = {
        {DROPEFFECT_COPY | DROPEFFECT_MOVE, false, DROPEFFECT_MOVE},
        {DROPEFFECT_COPY | DROPEFFECT_MOVE, true, DROPEFFECT_COPY},
        {DROPEFFECT_COPY, false, DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        // Sites are cleared per case so only the new one lies under (550,550).
        hl::ClearForeignDropSites();
        int site = hl::AddForeignDropSite(RECT{500, 500, 600, 600}, c.takes);
        hl::MouseDown(from, 10, 10);
        hl::Pump();
        hl::PushDragAction([from, &c] {
            if (c.ctrl)
                hl::KeyDown(VK_CONTROL);
            hl::MouseMove(from, 550, 550);
            hl::MouseUp(from, 550, 550);
            if (c.ctrl)
                hl::KeyUp(VK_CONTROL);
        });
        DWORD effect = 0;
        EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
        EXPECT_EQ(effect, c.effect);
        const hl::ForeignDropRecord& r = hl::ForeignDropSite(site);
        EXPECT_TRUE(r.dropped);
        ASSERT_EQ(r.blocks.size(), 2u);  // the text it read, both forms
        hl::Pump();
    }
}

// Another program's drag reaches the target in screen points: client (10,20) of a window at
// (100,100) logs 110,120. Files go to the target like any data until WS_EX_ACCEPTFILES is set;
// then a drag with files skips the target and posts WM_DROPFILES, even with text in it.
TEST_F(OleTransferTest, OtherProgramsDragDataToTheTargetAndFilesToTheWindowThatTakesThem) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400});
    LoggingTarget target;
    ASSERT_EQ(RegisterDragDrop(window, &target), S_OK);
    {
        hl::OtherProgramDrag other(window, {{CF_TEXT, {'t', 0}}});
        // The first Over brings only DragEnter, so the log starts with "enter 110,120" and no
        // over.
        EXPECT_EQ(other.Over(10, 20, MK_LBUTTON, DROPEFFECT_COPY), DROPEFFECT_COPY);
        EXPECT_EQ(other.Over(11, 21, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY), DROPEFFECT_COPY);
        // Drop brings one more DragOver at the drop point before Drop, hence "over 111,121 ctrl"
        // twice.
        EXPECT_EQ(other.Drop(11, 21, MK_CONTROL, DROPEFFECT_COPY), DROPEFFECT_COPY);
        EXPECT_EQ(target.calls,
                  (std::vector<std::string>{"enter 110,120", "over 111,121 ctrl", "over 111,121 ctrl",
                                            "drop 111,121 ctrl"}));
        // The target read the other program's text.
        ASSERT_NE(target.data, nullptr);
    }
    // Files reach the window as WM_DROPFILES once it takes them; until then
    // they go to its drop target like any data.
    target.calls.clear();
    const std::vector<std::string> files{"/tmp/one.pmt", "/tmp/a longer name.mp3"};
    {
        hl::OtherProgramDrag other(window, {}, files);
        other.Over(5, 5, MK_LBUTTON, DROPEFFECT_COPY);
        other.Leave();
        EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 105,105", "leave"}));
    }
    SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_ACCEPTFILES);
    target.calls.clear();
    log.clear();
    {
        hl::OtherProgramDrag other(window, {{CF_TEXT, {'t', 0}}}, files);
        // Offered copy and move, the file drop answers COPY only.
        EXPECT_EQ(other.Over(30, 40, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
        EXPECT_EQ(other.Drop(30, 40, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
    }
    EXPECT_TRUE(target.calls.empty());
    hl::Pump();
    const Received* r = Last(WM_DROPFILES);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->hwnd, window);
    HDROP drop = reinterpret_cast<HDROP>(r->w);
    // 0xFFFFFFFF asks for the count; a null buffer asks for the length without the terminator, 22
    // for "/tmp/a longer name.mp3".
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 22u);
    char name[64];
    EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), 22u);
    EXPECT_STREQ(name, "/tmp/a longer name.mp3");
    EXPECT_EQ(DragQueryFileA(drop, 0, name, 5), 4u);  // cut to the buffer, terminated
    EXPECT_STREQ(name, "/tmp");
    // Index 2 is past the two files, so the result is 0.
    EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);
    POINT p{};
    // The point is the one given to Drop, (30,40) in the window's client, not the screen point
    // 130,140.
    EXPECT_TRUE(DragQueryPoint(drop, &p));
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 0u);  // a finished drop is no drop
    // Revoked before target, which lives on the stack, goes out of scope.
    RevokeDragDrop(window);
}

}  // namespace
