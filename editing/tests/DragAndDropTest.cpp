// Drag and drop of the selection and into the document: the source's
// answers, the effect chosen by keys and the source's allowance, the drop
// target's kinds and refusals, the drag identity, what the source does after
// the drag, and whole drags from one window to another and to another
// program, driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardFixture.h"
#include "editing/ClipboardFragment.h"
#include "editing/COMDropSource.h"
#include "editing/COMDropTargetDQK.h"
#include "editing/COMObjDataQKCopy.h"
#include "editing/SelectionDrag.h"
#include "foundation/DebugDump.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// A frame that takes drops in its left half and reads what is dropped.
class ReadingFrame : public IDragDropTarg {
public:
    // The target window is 400 wide, so x < 200 is its left half. Refused points make the drag
    // effect DROPEFFECT_NONE.
    bool CanDrop(i32 x, i32) override { return x < 200; }
    bool Drop(i32 x, i32 y, IDataObject* data) override {
        drops.push_back(POINT{x, y});
        // Every drop point is recorded, but only a read that yields a fragment adds its records.
        ClipboardRead r = ReadDataObjectFragment(data);
        if (r.outcome == ClipboardRead::kFragment)
            fragments.push_back(ClipboardFixture::Records(*r.fragment));
        // With insert false the frame reads the data and still refuses, which lets a test tell a
        // refused drop from one that was never reached.
        return insert && r.outcome == ClipboardRead::kFragment;
    }
    bool insert = true;
    std::vector<POINT> drops;
    std::vector<std::vector<u8>> fragments;
};

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// A borderless popup window, 400 by 300, at screen point (x, y). Its client points therefore equal
// screen points minus (x, y).
HWND NewWindow(int x, int y) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DragAndDropWindow";
        registered = RegisterClassExA(&wc) != 0;
    }
    return CreateWindowExA(0, "DragAndDropWindow", "window", WS_POPUP | WS_VISIBLE, x, y, 400, 300, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

class DragAndDropTest : public ClipboardFixture {
protected:
    void SetUp() override {
        ClipboardFixture::SetUp();
        // The target occupies screen x 1000 to 1400 and y 100 to 400. The drag tests below rely on
        // this.
        target = NewWindow(1000, 100);
        drop = new COMDropTargetDQK(target, &frame);
        // The test keeps its own reference. TearDown revokes the registration first so OLE drops
        // its reference, then releases this one.
        drop->AddRef();
        ASSERT_EQ(RegisterDragDrop(target, drop), S_OK);
        hl::ClearForeignDropSites();
    }
    void TearDown() override {
        RevokeDragDrop(target);
        drop->Release();
        DestroyWindow(target);
        hl::ClearForeignDropSites();
        ClipboardFixture::TearDown();
    }

    HWND target = nullptr;
    ReadingFrame frame;
    COMDropTargetDQK* drop = nullptr;
};

TEST_F(DragAndDropTest, SourceGoesOnWhileTheButtonIsHeld) {
    struct Case {
        // Escape cancels whatever the keys are. A released left button drops. While the button is
        // held the drag goes on, with or without Ctrl.
        BOOL escape;
        DWORD keys;
        HRESULT answer;
    } cases[] = {
        {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_CONTROL, S_OK},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_CONTROL, DRAGDROP_S_DROP},
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {TRUE, 0, DRAGDROP_S_CANCEL},
    };
    // A single AddRef, so the Release below returning 0 shows the source began with no references
    // and holds none after these calls.
    auto* source = new COMDropSource;
    source->AddRef();
    for (const Case& c : cases)
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer) << c.escape << " " << c.keys;
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
    void* other = nullptr;
    EXPECT_EQ(source->QueryInterface(IID_IDataObject, &other), E_NOINTERFACE);
    EXPECT_EQ(source->Release(), 0u);
}

TEST_F(DragAndDropTest, EffectFollowsCtrlAndWhatTheSourceAllows) {
    const DWORD C = DROPEFFECT_COPY, M = DROPEFFECT_MOVE, N = DROPEFFECT_NONE;
    struct Case {
        DWORD allowed;
        DWORD keys;
        DWORD chosen;
    } cases[] = {
        {C | M, 0, M}, {C | M, MK_CONTROL, C}, {C, 0, C}, {C, MK_CONTROL, C},
        {M, 0, M},     {M, MK_CONTROL, N},     {N, 0, N}, {DROPEFFECT_LINK, 0, N},
    };
    for (const Case& c : cases) {
        DWORD e = c.allowed;
        COMDropTargetDQK::ChooseEffect(&e, c.keys);
        EXPECT_EQ(e, c.chosen) << c.allowed << " " << c.keys;
    }
}

TEST_F(DragAndDropTest, OtherProgramsDropOwnFormatOrAnsiTextButNotUtf16Alone) {
    Document({"abc"});
    model->SelectAll();
    // The own-format block comes from a real copy of "abc", so the foreign drags below carry
    // records this code wrote.
    ASSERT_TRUE(model->CopySelectionToClipboard());
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    const std::vector<u8> own = Block(clip, kOwnClipboardFormat);
    clip->Release();
    const DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    struct Case {
        const char* what;
        std::vector<hl::ClipBlock> blocks;
        int x;          // client point of the target window; the frame takes x < 200
        DWORD keys;
        bool insert;    // whether the frame's drop inserts
        DWORD over;     // the effect while dragged over
        DWORD dropped;  // the effect of the drop
        u8 kind;
    } cases[] = {
        {"own format, moved", {{kOwnClipboardFormat, own}}, 50, MK_LBUTTON, true, DROPEFFECT_MOVE, DROPEFFECT_MOVE,
         COMDropTargetDQK::kOwn},
        {"own format, Ctrl", {{kOwnClipboardFormat, own}}, 50, MK_LBUTTON | MK_CONTROL, true, DROPEFFECT_COPY,
         DROPEFFECT_COPY, COMDropTargetDQK::kOwn},
        {"ANSI text", {{CF_TEXT, {'h', 'i', 0}}}, 50, MK_LBUTTON, true, DROPEFFECT_MOVE, DROPEFFECT_MOVE,
         COMDropTargetDQK::kText},
        {"UTF-16 text only", {{CF_UNICODETEXT, {'h', 0, 0, 0}}}, 50, MK_LBUTTON, true, DROPEFFECT_NONE,
         DROPEFFECT_NONE, COMDropTargetDQK::kNone},
        {"where the frame takes nothing", {{CF_TEXT, {'h', 0}}}, 300, MK_LBUTTON, true, DROPEFFECT_NONE,
         DROPEFFECT_NONE, COMDropTargetDQK::kText},
        {"a drop the frame refuses", {{CF_TEXT, {'h', 0}}}, 50, MK_LBUTTON, false, DROPEFFECT_MOVE, DROPEFFECT_NONE,
         COMDropTargetDQK::kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.insert = c.insert;
        frame.drops.clear();
        frame.fragments.clear();
        hl::OtherProgramDrag other(target, c.blocks);
        // Over and Drop stand for another program driving the target at client point (x, 20) with
        // both effects allowed.
        EXPECT_EQ(other.Over(c.x, 20, c.keys, both), c.over);
        // The kind follows the data, not the point. At x 300 it is still kText, while UTF-16 text
        // alone gives kNone.
        EXPECT_EQ(drop->Kind(), c.kind);
        EXPECT_EQ(other.Drop(c.x, 20, c.keys, both), c.dropped);
        EXPECT_EQ(drop->Kind(), COMDropTargetDQK::kNone);  // forgotten after the drop
        // The frame's Drop runs only when the drag-over effect was not none. A refused drop still
        // counts one drop but yields DROPEFFECT_NONE.
        const bool reached = c.over != DROPEFFECT_NONE;
        EXPECT_EQ(frame.drops.size(), reached ? 1u : 0u);
        if (reached && c.kind == COMDropTargetDQK::kOwn) {
            EXPECT_EQ(ToHex(frame.fragments.at(0)), "54 00 00 20 03 61 00 62 00 63 00");
        }
    }
}

TEST_F(DragAndDropTest, TheDragIdentityTellsTheDraggedSelectionFromAnyOtherData) {
    Document({"abc def"});
    model->SelectOrdinalRange(2, 4);
    // The data object is built over the live selection, so it can later be matched against that
    // same selection.
    auto* data = new COMObjDataQKCopy(&model->selection);
    data->AddRef();
    EXPECT_TRUE(DataIsDraggedSelection(data, model->selection));
    // Another program's data has no identity to give.
    hl::SetForeignClipboard({{kOwnClipboardFormat, {1, 2, 3}}});
    IDataObject* foreign = nullptr;
    ASSERT_EQ(OleGetClipboard(&foreign), S_OK);
    EXPECT_FALSE(DataIsDraggedSelection(foreign, model->selection));
    foreign->Release();
    // A new selection is another one, even over the same text.
    model->ClearSelection();
    EXPECT_FALSE(DataIsDraggedSelection(data, model->selection));
    data->Release();
}

TEST_F(DragAndDropTest, AfterTheDragTheSourceMovesCopiesOrDeletesOnlyWhatWasDragged) {
    const HRESULT D = DRAGDROP_S_DROP, X = DRAGDROP_S_CANCEL;
    const DWORD M = DROPEFFECT_MOVE, C = DROPEFFECT_COPY, N = DROPEFFECT_NONE;
    struct Case {
        const char* what;
        DragFacts facts;
        AfterDrag after;
    } cases[] = {
        {"moved here, outside", {D, M, true, true, true, 7, 7}, AfterDrag::kMoveHere},
        {"moved onto itself", {D, M, true, false, true, 7, 7}, AfterDrag::kNothing},
        {"copied here", {D, C, true, true, true, 7, 7}, AfterDrag::kCopyHere},
        {"moved away", {D, M, false, false, true, 7, 7}, AfterDrag::kDeleteSelection},
        {"copied away", {D, C, false, false, true, 7, 7}, AfterDrag::kNothing},
        {"refused away", {D, N, false, false, true, 7, 7}, AfterDrag::kNothing},
        {"moved away, another selection now", {D, M, false, false, true, 8, 7}, AfterDrag::kNothing},
        {"moved away, no selection now", {D, M, false, false, false, 0, 7}, AfterDrag::kNothing},
        {"cancelled", {X, N, false, false, true, 7, 7}, AfterDrag::kEndWithoutDrop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideAfterDrag(c.facts), c.after) << c.what;
}

TEST_F(DragAndDropTest, DraggingASelectionToAnotherWindowOrProgram) {
    Document({"abc"});
    model->SelectAll();
    // Source window at screen (100, 100). Client (950, 50) is screen (1050, 150), which is target
    // client (50, 50), inside the frame's half. Client (1250, 50) lands at target x 350, which is
    // refused. Client (600, 600) is screen (700, 700), inside the foreign site.
    HWND from = NewWindow(100, 100);
    SetFocus(from);
    const hl::ClipBlock abcText{CF_TEXT, {'a', 'b', 'c', 0}};
    // A drop site standing for another program: the screen rectangle from (600, 600) to (800,
    // 800), taking copy or move.
    const int site = hl::AddForeignDropSite(RECT{600, 600, 800, 800}, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The pointer path, in client points of the source window (100, 100).
    struct Case {
        const char* what;
        POINT to;       // where the button is let go
        bool ctrl;
        bool escape;
        HRESULT result;
        DWORD effect;
        size_t framed;  // drops the frame received in all
        bool site;      // the other program received the drop
    } cases[] = {
        {"moved into the other window", {950, 50}, false, false, DRAGDROP_S_DROP, DROPEFFECT_MOVE, 1, false},
        {"copied with Ctrl", {950, 50}, true, false, DRAGDROP_S_DROP, DROPEFFECT_COPY, 2, false},
        {"Escape on the way", {950, 50}, false, true, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, 2, false},
        {"let go where the frame takes nothing", {1250, 50}, false, false, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, 2,
         false},
        {"moved to another program", {600, 600}, false, false, DRAGDROP_S_DROP, DROPEFFECT_MOVE, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs once the drag loop starts. Ctrl is held down across the moves so the effect becomes
        // copy. Escape comes before the last move, so the drag ends before the button is released.
        hl::PushDragAction([&c, from] {
            if (c.ctrl)
                hl::KeyDown(VK_CONTROL);
            hl::MouseMove(from, 30, 30);
            hl::MouseMove(from, c.to.x - 20, c.to.y);
            if (c.escape)
                hl::KeyPress(VK_ESCAPE);
            hl::MouseMove(from, c.to.x, c.to.y);
            hl::MouseUp(from, c.to.x, c.to.y);
            if (c.ctrl)
                hl::KeyUp(VK_CONTROL);
        });
        // The button is pressed and pumped before DoDragDrop, so the source sees it held and keeps
        // the drag going.
        hl::MouseDown(from, 20, 20);
        hl::Pump();
        auto* data = new COMObjDataQKCopy(&model->selection);
        data->AddRef();
        auto* source = new COMDropSource;
        source->AddRef();
        // Starts at 99, a value no case expects, so an out value DoDragDrop never wrote would
        // show.
        DWORD effect = 99;
        EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), c.result);
        EXPECT_EQ(effect, c.effect);
        // Both counts fall to 0, so DoDragDrop kept no reference to the source or the data.
        EXPECT_EQ(source->Release(), 0u);
        EXPECT_EQ(data->Release(), 0u);
        hl::Pump();
        // Not reset between cases, so the expected counts add up: 1, then 2, and 2 after that.
        EXPECT_EQ(frame.drops.size(), c.framed);
        EXPECT_EQ(hl::ForeignDropSite(site).dropped, c.site);
    }
    // Only the two drops on the frame read a fragment. The other cases were cancelled before
    // reaching it or dropped on the foreign site.
    ASSERT_EQ(frame.fragments.size(), 2u);
    EXPECT_EQ(ToHex(frame.fragments[1]), "54 00 00 20 03 61 00 62 00 63 00");
    // The other program read all three formats, the text as copied.
    const hl::ForeignDropRecord& got = hl::ForeignDropSite(site);
    // The foreign site read three blocks in order. The first is the own format and the third is
    // the ANSI text, as in abcText.
    ASSERT_EQ(got.blocks.size(), 3u);
    EXPECT_EQ(got.blocks[0].format, kOwnClipboardFormat);
    EXPECT_EQ(got.blocks[2].format, UINT(CF_TEXT));
    EXPECT_EQ(got.blocks[2].bytes, abcText.bytes);
    DestroyWindow(from);
}

// A frame whose drops land on the test's document, at the window point
// taken as a document point.
class DocumentFrame : public IDragDropTarg {
public:
    explicit DocumentFrame(std::unique_ptr<Scroll>& model) : model_(model) {}
    // Accepts every point, so only DropOnDocument decides whether a drop lands.
    bool CanDrop(i32, i32) override { return true; }
    bool Drop(i32 x, i32 y, IDataObject* data) override { return DropOnDocument(*model_, x, y, data); }

private:
    std::unique_ptr<Scroll>& model_;  // the document of the moment
};

// With the debug dump open, a drag of the selection writes its trace: what
// was made, what DoDragDrop answered, and what the drop became.
TEST_F(DragAndDropTest, WithTheDebugDumpOpenADragWritesItsTrace) {
    HWND from = NewWindow(100, 100);
    // A second window at screen (100, 500). Source client (300, 410) is screen (400, 510), which
    // is this window's client (300, 10), so the drop falls on the test's document.
    HWND own = NewWindow(100, 500);
    DocumentFrame document(model);
    auto* ownTarget = new COMDropTargetDQK(own, &document);
    ownTarget->AddRef();
    ASSERT_EQ(RegisterDragDrop(own, ownTarget), S_OK);
    const int site = hl::AddForeignDropSite(RECT{600, 600, 800, 800}, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    const std::string start = "zzz310\nzzz311\nzzz312\n";
    // Pointer ends in client points of the source window (100, 100).
    struct Case {
        const char* what;
        POINT to;
        bool ctrl;
        bool escape;
        std::string trace;
    } cases[] = {
        {"cancelled with Escape", {500, 50}, false, true, start + "zzz3121  40101\n"},
        {"moved to another program", {600, 600}, false, false, start + "zzz3121  40100\nzzz313\nzzz320\n"},
        {"copied into its own document", {300, 410}, true, false,
         start + "zzz3121  40100\nzzz313\nzzz314\nzzz317\n"},
        {"moved in its own document", {300, 410}, false, false,
         start + "zzz3121  40100\nzzz313\nzzz314\nzzz315\nzzz316\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document({"abc def"});
        model->SelectOrdinalRange(2, 5);  // "abc"
        ASSERT_TRUE(model->selection.IsActive());
        // A fresh folder per case, with an empty dump file made before opening. After Close the
        // file holds only this drag's trace.
        TempDir dump;
        ASSERT_TRUE(WriteWholeFile(dump.File("dumpfile0"), ""));
        ASSERT_TRUE(DebugDump::OpenInFolder(dump.Path().c_str()));
        SetFocus(from);
        hl::PushDragAction([&c, from] {
            if (c.ctrl)
                hl::KeyDown(VK_CONTROL);
            hl::MouseMove(from, 30, 30);
            hl::MouseMove(from, c.to.x - 20, c.to.y);
            if (c.escape)
                hl::KeyPress(VK_ESCAPE);
            hl::MouseMove(from, c.to.x, c.to.y);
            hl::MouseUp(from, c.to.x, c.to.y);
            if (c.ctrl)
                hl::KeyUp(VK_CONTROL);
        });
        hl::MouseDown(from, 20, 20);
        hl::Pump();
        // Unlike the test above, the selection's own drag code builds the source and data and runs
        // DoDragDrop.
        DragSelection(*model);
        hl::Pump();
        DebugDump::Close();
        EXPECT_EQ(ReadWholeFile(dump.File("dumpfile0")), c.trace);
    }
    // Set by the second case, the only one dropped on the foreign site.
    EXPECT_TRUE(hl::ForeignDropSite(site).dropped);
    // Without the dump the drag writes nowhere.
    Document({"abc def"});
    model->SelectOrdinalRange(2, 5);
    // Escape comes before the release, so this drag is cancelled while no dump is open.
    hl::PushDragAction([from] {
        hl::MouseMove(from, 30, 30);
        hl::KeyPress(VK_ESCAPE);
        hl::MouseUp(from, 30, 30);
    });
    hl::MouseDown(from, 20, 20);
    hl::Pump();
    DragSelection(*model);
    EXPECT_FALSE(DebugDump::IsOpen());
    // Revoked before release, as in TearDown, so OLE gives up its reference first.
    RevokeDragDrop(own);
    ownTarget->Release();
    DestroyWindow(own);
    DestroyWindow(from);
}

}  // namespace
