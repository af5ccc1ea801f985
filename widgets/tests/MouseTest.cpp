/*
 * Tests how a root frame with a mouse distributor routes window messages through a frame tree,
 * sending enter and leave notices to the receptors under the pointer as they change. The fixture
 * builds a root column that holds a row of two spy leaves with a third leaf below it. Logging
 * wrappers and the spies all write into one shared log, and each test dispatches messages and then
 * compares that log. Other tests cover capture and explicit receptors, restoring the cursor, the
 * hover stack's depth limit, receptors that destroy their own window from inside a handler, and
 * the keyboard focus holder.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CursorSet.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "widgets/FramesWithMouse.h"
#include "widgets/Keyboard.h"
#include "widgets/WithAKey.h"
#include "widgets/tests/WidgetFixture.h"

namespace {

namespace hl = pel::headless;

WinMsg Move(i32 x, i32 y) { return WinMsg::AtPoint(WM_MOUSEMOVE, x, y); }
WinMsg Press(i32 x, i32 y) { return WinMsg::AtPoint(WM_LBUTTONDOWN, x, y); }
// A non-client move whose wParam and lParam are zero; the tests use it for the pointer moving onto
// the caption.
const WinMsg kNcMove{0, WM_NCMOUSEMOVE, 0};

// A container that logs its enter, leave and messages.
template <typename Base>
class Logging : public Base {
public:
    // Frame is initialised here by name, which the language allows only for a virtual base, so
    // this most-derived wrapper has to supply it; the remaining arguments are forwarded to Base.
    template <typename... A>
    Logging(EventLog* log, std::string name, A&&... a) : Frame(Rectl()), Base(std::forward<A>(a)...), log(log),
                                                         name(std::move(name)) {}
    void OnMouseEnter() override { log->push_back(name + " enter"); }
    void OnMouseLeave() override { log->push_back(name + " leave"); }
    // Logs first, then forwards so that Base's own handling still runs.
    void HandleMouse(const WinMsg& msg) override {
        log->push_back(name + " msg");
        Base::HandleMouse(msg);
    }
    EventLog* log;
    std::string name;
};

using LoggingRoot = Logging<FrameVertLTalInfInfWithMouse>;
using LoggingRow = Logging<FrameHorizLTalInf>;

// root (a column, 200 x 40) holding a row [A 0..40, B 40..80] (then grown
// to 200 with empty space after B) and below it C (0..200 x 20..40).
class MouseTest : public WidgetWindowTest {
protected:
    // The base SetUp must run first because it creates the window the root is given, and the
    // cursor set must exist before the root takes a pointer to it. The children alone make the
    // column 80 wide (A and B are 40 each, C is 80), so shifting the right edge by 120 gives 200;
    // height is row 20 plus C 20, which is 40.
    void SetUp() override {
        WidgetWindowTest::SetUp();
        cursors = std::make_unique<CursorSet>();
        root = std::make_unique<LoggingRoot>(&log, "root", cursors.get(), window.get(), Rectl());
        row.AddChild(&a);
        row.AddChild(&b);
        root->AddChild(&row);
        root->AddChild(&c);
        root->ShiftRightEdge(120);  // beyond what the children take: space after B
        ASSERT_EQ(Edges(*root), (std::vector<i32>{0, 0, 200, 40}));
        ASSERT_EQ(Edges(row), (std::vector<i32>{0, 0, 200, 20}));
    }
    // The root, which was given window.get(), is destroyed before the base tear-down runs.
    void TearDown() override {
        root.reset();
        WidgetWindowTest::TearDown();
    }
    EventLog log;
    std::unique_ptr<CursorSet> cursors;
    LoggingRow row{&log, "row", Rectl()};
    SpyLeaf<> a{Rectl(0, 0, 40, 20), &log, "A"};
    SpyLeaf<> b{Rectl(0, 0, 40, 20), &log, "B"};
    SpyLeaf<> c{Rectl(0, 0, 80, 20), &log, "C"};
    // Declared last and reset in TearDown, so it goes before the row and leaves whose pointers it
    // holds.
    std::unique_ptr<LoggingRoot> root;
};

// Each step starts from a cleared log and recorder, so its expectations cover only that one
// dispatch, and the number of reports must match exactly.
TEST_F(MouseTest, EntersLeavesAndHandsEachMessageToTheDeepestReceptor) {
    RequirementRecorder rec;
    struct Step {
        const char* what;
        WinMsg msg;
        EventLog expected;
        std::vector<const char*> reports;
    };
    // In the press step, x 150 lies in the row's empty space (B ends at 80), yet B is left,
    // entered again and given both the message and the press.
    const Step steps[] = {
        {"first move enters the chain, never the root", Move(10, 10), {"row enter", "A enter", "A msg"}, {}},
        {"within a button: only messages", Move(12, 10), {"A msg"}, {}},
        {"to the neighbour: nothing to the parent", Move(50, 10), {"A leave", "B enter", "B msg"}, {}},
        {"a press beyond the row's last child", Press(150, 10), {"B leave", "B enter", "B msg", "B down"},
         {"FLfND0", "MmM0"}},
        {"onto the caption: everything is left, the root too", kNcMove, {"B leave", "row leave", "root leave"}, {}},
        {"back: every widget is entered again", Move(10, 10), {"row enter", "A enter", "A msg"}, {}},
        {"down to C", Move(10, 30), {"A leave", "row leave", "C enter", "C msg"}, {}},
        {"out of the root: each left once", Move(100, 90), {"C leave", "root leave"}, {}},
        {"back into C", Move(100, 30), {"C enter", "C msg"}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        log.clear();
        rec.Clear();
        root->Dispatch(s.msg);
        EXPECT_EQ(log, s.expected);
        EXPECT_EQ(rec.Codes().size(), s.reports.size());
        for (const char* code : s.reports)
            EXPECT_TRUE(rec.Fired(code)) << code;
    }
    // The last step entered C, so C remains the current receptor.
    EXPECT_EQ(root->CurrentReceptor(), static_cast<IMouseReceptor*>(&c));
}

TEST_F(MouseTest, ACaptorGetsEveryMessageAndTheStackStaysFrozen) {
    root->Dispatch(Move(10, 10));
    // Capture takes the system capture for the window and makes A the receptor whatever the point.
    root->Capture(&a);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_TRUE(root->IsCaptured());
    EXPECT_EQ(root->CurrentReceptor(), static_cast<IMouseReceptor*>(&a));
    log.clear();
    root->Dispatch(Move(-500, 900));  // far outside the window
    root->Dispatch(Move(50, 10));     // over B
    root->Dispatch(kNcMove);
    EXPECT_EQ(log, (EventLog{"A msg", "A msg", "A msg"}));
    root->Release();
    EXPECT_EQ(GetCapture(), nullptr);
    log.clear();
    // The hover stack was not changed during capture and still holds A, so this move is compared
    // with A and produces A leave and B enter.
    root->Dispatch(Move(50, 10));  // tested against the stack as it was
    EXPECT_EQ(log, (EventLog{"A leave", "B enter", "B msg"}));
    // A receptor set without the system capture.
    root->SetReceptor(&c);
    EXPECT_EQ(GetCapture(), nullptr);
    log.clear();
    // C gets this move without being entered; after ClearReceptor, B is still on the stack and so
    // only gets the message.
    root->Dispatch(Move(50, 10));
    root->ClearReceptor();
    root->Dispatch(Move(50, 10));
    EXPECT_EQ(log, (EventLog{"C msg", "B msg"}));
    // Without a root every message is dropped.
    root->ClearRoot();
    log.clear();
    root->Dispatch(Move(10, 10));
    root->LeaveAll();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->CurrentReceptor(), nullptr);
}

// The set holds the system's arrow, I-beam and two sizing cursors, and RestoreCursor on either
// distributor selects the arrow.
TEST_F(MouseTest, RestoreCursorSetsTheArrowOfTheCursorSet) {
    EXPECT_EQ((*cursors)[CursorSet::Arrow], LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ((*cursors)[CursorSet::IBeam], LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ((*cursors)[CursorSet::SizeWE], LoadCursorA(nullptr, IDC_SIZEWE));
    EXPECT_EQ((*cursors)[CursorSet::SizeNS], LoadCursorA(nullptr, IDC_SIZENS));
    SetCursor((*cursors)[CursorSet::IBeam]);
    root->RestoreCursor();
    EXPECT_EQ(GetCursor(), (*cursors)[CursorSet::Arrow]);
    MouseA dialogMouse(cursors.get(), window.get());
    SetCursor((*cursors)[CursorSet::SizeNS]);
    dialogMouse.RestoreCursor();
    EXPECT_EQ(GetCursor(), (*cursors)[CursorSet::Arrow]);
    // On this distributor, Capture stores A in the public receptor field as well as taking the
    // system capture, and Release clears both.
    dialogMouse.Capture(&a);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(dialogMouse.receptor, static_cast<IMouseReceptor*>(&a));
    dialogMouse.Release();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(dialogMouse.receptor, nullptr);
}

TEST_F(MouseTest, TheHoverStackNeverHoldsMoreThanTwentyReceptors) {
    RequirementRecorder rec;
    // root, 19 columns and a leaf: 21 receptors one inside the other.
    std::vector<std::unique_ptr<FrameVertLTalInfInf>> columns;
    SpyLeaf<> leaf(Rectl(0, 0, 10, 10), &log, "leaf");
    Frame* inner = &leaf;
    // Each new column wraps the previous inner frame, so after 19 passes inner is the outermost
    // column and columns.front() is the one holding the leaf.
    for (int i = 0; i < 19; ++i) {
        columns.push_back(std::make_unique<FrameVertLTalInfInf>(Rectl()));
        columns.back()->AddChild(inner);
        inner = columns.back().get();
    }
    LoggingRoot deep(&log, "deep", cursors.get(), window.get(), Rectl());
    deep.AddChild(inner);
    log.clear();
    deep.Dispatch(Move(5, 5));
    // The stack would need 21 entries (deep, 19 columns, leaf); the overflow is reported once and
    // the count stops at kHoverDepth.
    EXPECT_EQ(rec.Count("Charge() sizeact >= size"), 1u);
    EXPECT_EQ(deep.HoverCount(), Mouse::kHoverDepth);
    // Index 0 is deep, so index 19 is the innermost column, columns.front().
    EXPECT_EQ(deep.HoverAt(19), static_cast<IMouseReceptor*>(columns.front().get()));
    // The leaf was neither pushed nor entered; the innermost column held
    // got the message and passed it on to the child under the point.
    EXPECT_EQ(log, (EventLog{"leaf msg"}));
    deep.Dispatch(Move(6, 5));
    EXPECT_EQ(deep.HoverCount(), Mouse::kHoverDepth);
    deep.LeaveAll();
    EXPECT_EQ(log, (EventLog{"leaf msg", "leaf msg", "deep leave"}));
    // Only deep logs a leave because the columns do not log; after LeaveAll the count is 2, not
    // zero.
    EXPECT_EQ(deep.HoverCount(), 2);
}

// A window whose object owns the root frame; the window procedure passes
// every mouse message to the root's distributor.
struct OwnedWindow {
    // Messages from WM_MOUSEMOVE through WM_MBUTTONDOWN, plus the non-client move, go to the root;
    // anything arriving while no object is stored goes to the default procedure.
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<OwnedWindow*>(GetWindowLongPtrA(h, GWL_USERDATA));
        if (self && ((m >= WM_MOUSEMOVE && m <= WM_MBUTTONDOWN) || m == WM_NCMOUSEMOVE)) {
            self->root->Dispatch(WinMsg{w, m, l});
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    }
    static const char* Class() {
        // The function-local static registers the class once, on the first call.
        static bool registered = RegisterTestWindowClass("OwnedWidgetWindow", Proc, 0, nullptr);
        (void)registered;
        return "OwnedWidgetWindow";
    }
    OwnedWindow(CursorSet* cursors, EventLog* log) {
        HWND h = CreateWindowExA(0, Class(), "owned", WS_POPUP | WS_VISIBLE, 300, 300, 100, 50, nullptr, nullptr,
                                 nullptr, nullptr);
        window = std::make_unique<Window>(h);
        // The object pointer is stored only after creation, so messages sent during creation find
        // none and take the default path.
        SetWindowLongPtrA(h, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
        root = std::make_unique<FrameVertLTalInfInfWithMouse>(cursors, window.get(), Rectl());
        button = std::make_unique<SpyLeaf<>>(Rectl(0, 0, 50, 20), log, "button");
        other = std::make_unique<SpyLeaf<>>(Rectl(0, 0, 50, 20), log, "other");
        root->AddChild(button.get());
        root->AddChild(other.get());
    }
    // Userdata is cleared first so that messages arriving during teardown are no longer routed to
    // the dying root. The root goes before the leaves it points to, and the handle is kept in h
    // for the final DestroyWindow.
    ~OwnedWindow() {
        HWND h = window->Handle();
        SetWindowLongPtrA(h, GWL_USERDATA, 0);
        root.reset();
        button.reset();
        other.reset();
        window.reset();
        DestroyWindow(h);
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<FrameVertLTalInfInfWithMouse> root;
    std::unique_ptr<SpyLeaf<>> button, other;
};

OwnedWindow* ownedNow = nullptr;

// The global is cleared before the delete, so anything reached during deletion already sees no
// window object.
void DestroyOwned() {
    OwnedWindow* o = ownedNow;
    ownedNow = nullptr;
    delete o;
}

// In both cases the distributor must survive its receptor, root and window being deleted in the
// middle of a dispatch; the log ends at the event that did the destroying.
TEST_F(MouseTest, AReceptorMayDestroyItsWholeWindowInsideItsHandler) {
    struct Case {
        const char* what;
        bool onLeave;  // destroy from OnMouseLeave rather than HandleMouse
    };
    for (Case k : {Case{"in HandleMouse", false}, Case{"in OnMouseLeave", true}}) {
        SCOPED_TRACE(k.what);
        log.clear();
        // The handlers capture nothing: their closures die with the button.
        ownedNow = new OwnedWindow(cursors.get(), &log);
        HWND h = ownedNow->window->Handle();
        log.clear();
        if (k.onLeave)
            ownedNow->button->onLeave = [] { DestroyOwned(); };
        else
            ownedNow->button->handler = [](const WinMsg& msg) {
                if (msg.message == WM_LBUTTONDOWN)
                    DestroyOwned();
            };
        hl::MouseMove(h, 10, 10);
        hl::Pump();
        // After the first move the window must still exist, having only entered and messaged the
        // button.
        ASSERT_NE(ownedNow, nullptr);
        if (k.onLeave)
            hl::MouseMove(h, 10, 30);  // leaves the button
        else
            hl::MouseDown(h, 10, 10);
        hl::Pump();
        EXPECT_EQ(ownedNow, nullptr);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(log, k.onLeave ? (EventLog{"button enter", "button msg", "button leave"})
                                 : (EventLog{"button enter", "button msg", "button msg"}));
    }
}

TEST(Keyboard, TheFocusGoesBackToTheDefaultTargetWhenReleased) {
    struct Target : IKBFocusable {
        Target(EventLog* log, std::string name) : log(log), name(std::move(name)) {}
        void HandleKey(const WinMsg& msg) override { log->push_back(name + " key " + std::to_string(msg.wParam)); }
        void OnFocusGained() override { log->push_back(name + " gained"); }
        void OnFocusLost() override { log->push_back(name + " lost"); }
        EventLog* log;
        std::string name;
    };
    EventLog log;
    Target controller(&log, "controller"), field(&log, "field"), other(&log, "other");
    KBFocusHolder focus(&controller);
    focus.HandleKey(WinMsg{'a', WM_CHAR, 0});
    focus.SetFocus(&field);
    focus.HandleKey(WinMsg{'b', WM_CHAR, 0});
    focus.ReleaseFocus(&field);
    focus.HandleKey(WinMsg{'c', WM_CHAR, 0});
    // The wParam values 97, 98 and 99 are 'a', 'b' and 'c'. Every focus change notifies the loser
    // before the gainer.
    EXPECT_EQ(log, (EventLog{"controller key 97", "controller lost", "field gained", "field key 98", "field lost",
                             "controller gained", "controller key 99"}));
    // A release by an object without the focus hands it back all the same.
    focus.SetFocus(&field);
    log.clear();
    // A release from an object that does not hold the focus still hands focus back to the default
    // target, and only the controller's gain is logged.
    focus.ReleaseFocus(&other);
    EXPECT_EQ(log, (EventLog{"controller gained"}));
    EXPECT_EQ(focus.Current(), &controller);

    // A fresh key is 0, and setting it through Self() changes what GetKey returns.
    WithAKey key;
    EXPECT_EQ(key.GetKey(), 0u);
    key.Self()->SetKey('F');
    EXPECT_EQ(key.GetKey(), static_cast<u32>('F'));
}

}  // namespace
