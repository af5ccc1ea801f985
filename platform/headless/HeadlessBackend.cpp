// The in-memory display: windows exist only as records and surfaces, input is
// scripted by tests, time is a virtual clock, modal windows answer from a
// script.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/core/CodePage.h"
#include "platform/core/DataTransfer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Menus.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace pel {
namespace {

// One queued modal answer: isAction chooses between running action with the modal window and
// ending it with result through EndDialog.
struct Answer {
    bool isAction = false;
    INT_PTR result = 0;
    std::function<void(HWND)> action;
};

// A menu answer whose action is set runs that action; otherwise command names the item to click.
struct MenuAnswer {
    UINT command = 0;
    std::function<void(HWND)> action;
};

// A foreign drop site: a half-open screen rectangle, the effects it accepts, and the record of
// what happened to it.
struct Site {
    RECT screen;
    DWORD takes;
    headless::ForeignDropRecord record;
};

// What a scripted other program does with a drag of this program: its drop
// sites lie above this program's windows.
class ScriptedDrag final : public OutgoingDrag {
public:
    // It keeps a reference to the backend's own vector, so the sites it checks are the ones
    // present at the time of each call.
    ScriptedDrag(std::vector<Site>& sites, IDataObject* data) : sites_(sites), data_(data) {}
    bool Locate(POINT p, HWND* ours) override {
        *ours = nullptr;
        // Sites are searched from the back, so where rectangles overlap the most recently added
        // site wins.
        for (size_t i = sites_.size(); i-- > 0;) {
            const RECT& r = sites_[i].screen;
            if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
                at_ = static_cast<int>(i);
                return true;
            }
        }
        // Outside every site, the point goes to this program's own window under it, if there is
        // one.
        at_ = -1;
        *ours = OwnWindowAt(p);
        return false;
    }
    DWORD Over(POINT, DWORD keys, DWORD ok) override {
        if (at_ < 0)
            return effect_ = DROPEFFECT_NONE;
        Site& s = sites_[static_cast<size_t>(at_)];
        s.record.entered = true;
        // Ctrl with copy allowed gives copy; otherwise move if allowed, else copy if allowed, else
        // none. Example: takes COPY|MOVE, ok is MOVE, Ctrl held: can is MOVE, so the result is
        // MOVE.
        DWORD can = s.takes & ok;
        if ((keys & MK_CONTROL) && (can & DROPEFFECT_COPY))
            effect_ = DROPEFFECT_COPY;
        else if (can & DROPEFFECT_MOVE)
            effect_ = DROPEFFECT_MOVE;
        else
            effect_ = can & DROPEFFECT_COPY;
        // The effect is remembered for Effect() and for the drop, which does not work it out
        // again.
        return effect_;
    }
    DWORD Effect() override { return effect_; }
    void Leave() override { effect_ = DROPEFFECT_NONE; }
    DWORD Drop() override {
        if (at_ < 0)
            return DROPEFFECT_NONE;
        Site& s = sites_[static_cast<size_t>(at_)];
        s.record.dropped = true;
        s.record.effect = effect_;
        // A new drop replaces what an earlier drop on this site read.
        s.record.blocks.clear();
        // The three formats are asked for in this order; any the data does not give is skipped
        // without a record.
        for (UINT cf : {UINT(kOwnClipFormat), UINT(CF_UNICODETEXT), UINT(CF_TEXT)}) {
            FORMATETC f{static_cast<CLIPFORMAT>(cf), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            STGMEDIUM m{};
            if (data_->GetData(&f, &m) != S_OK)
                continue;
            const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
            // The block holds the whole global allocation, as GlobalSize reports it.
            size_t n = GlobalSize(m.hGlobal);
            s.record.blocks.push_back(headless::ClipBlock{cf, std::vector<u8>(p, p + n)});
            GlobalUnlock(m.hGlobal);
            ReleaseStgMedium(&m);
        }
        return effect_;
    }

private:
    std::vector<Site>& sites_;
    IDataObject* data_;
    int at_ = -1;
    DWORD effect_ = DROPEFFECT_NONE;
};

class HeadlessBackend : public DisplayBackend {
public:
    const char* Name() const override { return "headless"; }
    RECT DesktopRect() override { return RECT{0, 0, width, height}; }
    u64 NowMs() override {
        std::lock_guard<std::mutex> g(lock);
        return clock;
    }
    bool PumpEvents(int timeoutMs) override {
        // A zero timeout only polls, and nothing can be pending; any other timeout waits with no
        // time limit until Wake.
        if (timeoutMs == 0)
            return false;
        // Nothing is pending on the GUI thread: only another thread can post
        // now (the virtual clock does not run by itself).
        std::unique_lock<std::mutex> g(lock);
        wakeCv.wait(g, [this] { return woken; });
        woken = false;
        return true;
    }
    // Waits up to ms of real time for another thread's post or drawing;
    // whether one came (and forgets it).
    bool AwaitWake(int ms) {
        std::unique_lock<std::mutex> g(lock);
        // wait_for with a predicate returns the flag's final value, so a timeout gives false.
        const bool came = wakeCv.wait_for(g, std::chrono::milliseconds(ms), [this] { return woken; });
        woken = false;
        return came;
    }
    void Wake() override {
        std::lock_guard<std::mutex> g(lock);
        woken = true;
        wakeCv.notify_all();
    }
    bool ModalIdle(HWND) override { return false; }

    // What the screen shows: the presented rectangles of each window, kept
    // apart from its surface, which drawing changes at once.
    void Present(HWND h, const Surface& image, const std::vector<RECT>& changed) override {
        // screenLock guards only the screen map, so presenting does not contend with the clock and
        // wake lock.
        std::lock_guard<std::mutex> g(screenLock);
        // operator[] makes an empty surface on a window's first present, and the size check below
        // then grows it.
        Surface& shown = screen[h];
        if (shown.width != image.width || shown.height != image.height) {
            // A resized window keeps its old picture where it still fits.
            Surface resized;
            // New area starts white. Example: a 100x80 picture resized to 120x60 keeps its
            // top-left 100x60, and the rest is white.
            resized.Resize(image.width, image.height, 0xFFFFFF);
            const int w = std::min(shown.width, image.width), hgt = std::min(shown.height, image.height);
            for (int y = 0; y < hgt; ++y)
                std::memcpy(resized.Row(y), shown.Row(y), static_cast<size_t>(w) * 4);
            shown = std::move(resized);
        }
        for (const RECT& r : changed) {
            // Each changed rectangle is clipped to the image before rows are copied at 4 bytes per
            // pixel.
            const RECT c = image.Clipped(r);
            for (LONG y = c.top; y < c.bottom; ++y)
                std::memcpy(shown.Row(y) + c.left, image.Row(y) + c.left, static_cast<size_t>(c.right - c.left) * 4);
        }
    }
    void WindowDestroyed(HWND h) override {
        std::lock_guard<std::mutex> g(screenLock);
        screen.erase(h);
    }
    bool TakeWake() {
        std::lock_guard<std::mutex> g(lock);
        // Returns whether a wake was pending and clears it in one step under the lock.
        return std::exchange(woken, false);
    }
    void ModalStarted(HWND modal, const char* text, UINT type, bool dialog) override {
        headless::ModalRecord r;
        char caption[512];
        // Captions longer than 511 characters are cut.
        GetWindowTextA(modal, caption, sizeof caption);
        r.caption = caption;
        r.text = text ? text : "";
        r.type = type;
        r.owner = GetParent(modal);
        r.dialog = dialog;
        log.push_back(r);
        // The request is logged before any answer is taken, so unanswered boxes appear in the log
        // too; with no answer queued the modal is left to end by itself.
        if (answers.empty())
            return;
        Answer a = std::move(answers.front());
        answers.pop_front();
        if (a.isAction)
            a.action(modal);
        else
            EndDialog(modal, a.result);
    }
    void ModalEnded(HWND, INT_PTR result, bool answered) override {
        if (!log.empty()) {
            // The result goes to the most recent record.
            log.back().answered = answered;
            log.back().result = result;
        }
    }

    void MenuStarted(HWND popup, HMENU hmenu, HWND owner) override {
        headless::MenuRecord r;
        r.owner = owner;
        GetWindowRect(popup, &r.window);
        // Items are recorded only when menu::Live finds the menu behind the handle.
        if (menu::Menu* m = menu::Live(hmenu))
            for (const menu::Item& it : m->items)
                r.items.push_back(headless::MenuItemRecord{it.id, it.text, it.state, it.separator});
        menuLog.push_back(r);
        if (menuAnswers.empty())
            return;
        MenuAnswer a = std::move(menuAnswers.front());
        menuAnswers.pop_front();
        if (a.action) {
            a.action(popup);
            return;
        }
        RECT item;
        // The pointer first moves to the middle of the item and then clicks there, so hovering
        // comes before the press: an item spanning x 10..110 and y 20..40 gives (60, 30),
        // converted to the popup's client coordinates. A command with no item gets no click.
        if (PopupMenuItemRect(popup, a.command, &item)) {
            POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            ScreenToClient(popup, &p);
            headless::MouseMove(popup, p.x, p.y);
            headless::Click(popup, p.x, p.y);
        }
    }
    void MenuEnded(HWND, UINT command, bool answered) override {
        if (!menuLog.empty()) {
            menuLog.back().chosen = command;
            menuLog.back().answered = answered;
        }
    }

    bool ClipboardOffered(bool offered) override {
        // When this program puts its own data on the clipboard, the foreign content is dropped;
        // the call always reports success.
        if (offered)
            foreignClipboard.reset();
        return true;
    }
    std::shared_ptr<ForeignData> ForeignClipboard() override { return foreignClipboard; }

    std::unique_ptr<OutgoingDrag> BeginOutgoingDrag(IDataObject* data, DWORD) override {
        if (!dragActions.empty()) {
            std::function<void()> a = std::move(dragActions.front());
            dragActions.pop_front();
            // The action runs here, before the drag object exists, so it can only queue input that
            // the drag then reads.
            a();
        }
        return std::make_unique<ScriptedDrag>(sites, data);
    }

    // The answer queues and logs below are used without taking lock, which guards only the clock
    // and the wake flag.
    std::deque<MenuAnswer> menuAnswers;
    std::vector<headless::MenuRecord> menuLog;
    std::shared_ptr<ForeignData> foreignClipboard;
    std::deque<std::function<void()>> dragActions;
    std::vector<Site> sites;

    std::mutex lock;
    std::condition_variable wakeCv;
    bool woken = false;
    // The virtual clock starts at 1000 ms and moves only through AdvanceClock.
    u64 clock = 1000;
    int width = 1920;
    int height = 1200;
    std::deque<Answer> answers;
    std::vector<headless::ModalRecord> log;
    std::mutex screenLock;
    std::unordered_map<HWND, Surface> screen;
};

// Set only by CreateHeadlessBackend.
HeadlessBackend* instance = nullptr;

HeadlessBackend& H() {
    // Backend() is called before instance is dereferenced.
    Backend();
    return *instance;
}

}  // namespace

DisplayBackend* CreateHeadlessBackend() {
    instance = new HeadlessBackend;
    return instance;
}

}  // namespace pel

namespace pel::headless {

void SetDesktopSize(int w, int h) {
    // Width and height are written without a lock, and DesktopRect reads them the same way.
    H().width = w;
    H().height = h;
}

u64 Now() { return H().NowMs(); }

void AdvanceClock(u64 ms) {
    // Taken under lock because NowMs reads the clock under it.
    std::lock_guard<std::mutex> g(H().lock);
    H().clock += ms;
}

namespace {
// Client point of hwnd in its top-level window's client coordinates.
HWND ToTop(HWND hwnd, int& x, int& y) {
    HWND top = hwnd;
    // The climb goes on while the window has a parent and the WS_CHILD style, so an owned
    // top-level window stops it. The point is moved through screen coordinates into the top
    // window's client area.
    while (GetParent(top) && (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    ScreenToClient(top, &p);
    x = p.x;
    y = p.y;
    return top;
}

input::Button ButtonOf(int b) {
    // Any value other than 1 or 2 means the left button.
    return b == 1 ? input::Button::Right : b == 2 ? input::Button::Middle : input::Button::Left;
}
}  // namespace

void MouseMove(HWND hwnd, int x, int y) {
    HWND top = ToTop(hwnd, x, y);
    input::MouseMove(top, x, y);
}

void MouseDown(HWND hwnd, int x, int y, int button) {
    HWND top = ToTop(hwnd, x, y);
    input::MouseButton(top, x, y, ButtonOf(button), true);
}

void MouseUp(HWND hwnd, int x, int y, int button) {
    HWND top = ToTop(hwnd, x, y);
    input::MouseButton(top, x, y, ButtonOf(button), false);
}

void Click(HWND hwnd, int x, int y) {
    // Click always uses the left button at one point, with no move before it.
    MouseDown(hwnd, x, y);
    MouseUp(hwnd, x, y);
}

void Wheel(HWND hwnd, int x, int y, int notches) {
    HWND top = ToTop(hwnd, x, y);
    input::MouseWheel(top, x, y, notches);
}

void MouseLeave(HWND hwnd, HWND into) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // The pointer is reported one pixel above and to the left of the window rectangle, which lies
    // outside it.
    input::MouseLeft(hwnd, r.left - 1, r.top - 1, into);
}

void ActivateOtherProgram() { input::ProgramActivation(false, nullptr); }
void ActivateThisProgram(HWND window) { input::ProgramActivation(true, window); }

void KeyDown(int vk, char32_t ch) { input::Key(vk, true, ch); }
void KeyUp(int vk) { input::Key(vk, false, 0); }
void KeyPress(int vk, char32_t ch) {
    KeyDown(vk, ch);
    KeyUp(vk);
}

void Type(const char* text) {
    for (; text && *text; ++text) {
        unsigned char c = static_cast<unsigned char>(*text);
        int vk = c;
        // Lowercase letters use the uppercase key code; uppercase letters, digits and space use
        // their own code; every other character shares VK_OEM_PERIOD, and the typed character
        // carries the meaning.
        if (c >= 'a' && c <= 'z')
            vk = c - 'a' + 'A';
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
            vk = VK_OEM_PERIOD;  // punctuation: the character is what counts
        // The character is the first UTF-16 unit of the byte converted from the ANSI code page.
        KeyPress(vk, AnsiToUtf16(std::string(1, static_cast<char>(c)))[0]);
    }
}

void SetKeyState(int vk, bool down) { input::SetKeyState(vk, down); }
void CloseRequest(HWND hwnd) { input::CloseRequest(hwnd); }
void Configure(HWND hwnd, const RECT& r) { input::Configured(hwnd, r); }

void PushAnswer(INT_PTR result) {
    Answer a;
    a.result = result;
    H().answers.push_back(std::move(a));
}

void PushAction(std::function<void(HWND)> action) {
    Answer a;
    a.isAction = true;
    a.action = std::move(action);
    H().answers.push_back(std::move(a));
}

const std::vector<ModalRecord>& ModalLog() { return H().log; }

void ClearModal() {
    H().log.clear();
    H().answers.clear();
}

int Pump() {
    // Limits: 1,000,000 dispatched messages, 1,000,000 idle turns, and 60000 waits of up to 1 ms
    // each, about a minute.
    int n = 0, pieces = 0, waits = 0;
    MSG m;
    while (n < 1000000) {
        // PM_NOREMOVE lets the loop look at WM_QUIT without taking it off the queue.
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            // The program's work between messages runs to its end too.
            if (!IdleWorkRemains() || ++pieces > 1000000)
                break;
            // Work that polls another thread after a while would wait for
            // the virtual clock: the loop waits for that thread instead of
            // turning (a turning loop starves it on a busy machine), and
            // then has the work look again, for a minute at the most.
            if (IdleWorkWaits()) {
                if (++waits > 60000)
                    break;
                // Waits up to 1 ms of real time for another thread's post or drawing before the
                // idle work is made due.
                H().AwaitWake(1);
                MakeIdleWorkDue();
            }
            continue;
        }
        if (m.message == WM_QUIT)
            break;
        // Removes the message just peeked.
        PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&m);
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

bool PresentedImage(HWND hwnd, Surface& out) {
    // A stale handle fails before the lock is taken.
    if (!IsWindow(hwnd))
        return false;
    std::lock_guard<std::mutex> g(H().screenLock);
    auto it = H().screen.find(hwnd);
    // A live window with nothing presented yet gives an empty surface and true.
    if (it == H().screen.end()) {
        out = Surface{};
        return true;
    }
    // The picture is copied under screenLock, so a concurrent Present cannot change it halfway.
    out = it->second;
    return true;
}

bool TakeWake() { return H().TakeWake(); }

bool WriteWindowPng(HWND hwnd, const char* path) {
    Surface s;
    // Nothing is written when composing the window's image fails.
    return ComposeWindowImage(hwnd, s) && WritePng(s, path);
}

}  // namespace pel::headless

namespace pel::headless {

void PushMenuCommand(UINT command) {
    MenuAnswer a;
    a.command = command;
    // With no action set, MenuStarted clicks this command's item.
    H().menuAnswers.push_back(std::move(a));
}

void PushMenuAction(std::function<void(HWND)> action) {
    MenuAnswer a;
    a.action = std::move(action);
    H().menuAnswers.push_back(std::move(a));
}

const std::vector<MenuRecord>& MenuLog() { return H().menuLog; }

void ClearMenus() {
    H().menuLog.clear();
    H().menuAnswers.clear();
}

namespace {
// Each block's bytes are copied, and its format is narrowed to CLIPFORMAT.
std::vector<BlockData::Block> Blocks(const std::vector<ClipBlock>& in) {
    std::vector<BlockData::Block> out;
    for (const ClipBlock& b : in)
        out.push_back(BlockData::Block{static_cast<CLIPFORMAT>(b.format), b.bytes});
    return out;
}
}  // namespace

void SetForeignClipboard(std::vector<ClipBlock> blocks) {
    ClipboardLost();
    // Every ForeignClipboard() call after this returns a share of the same BlockData.
    H().foreignClipboard = std::make_shared<BlockData>(Blocks(blocks));
}

void EmptyForeignClipboard() {
    ClipboardLost();
    H().foreignClipboard.reset();
}

void PushDragAction(std::function<void()> action) { H().dragActions.push_back(std::move(action)); }

int AddForeignDropSite(RECT screen, DWORD takes) {
    H().sites.push_back(Site{screen, takes, {}});
    // The number is the site's index in sites; ClearForeignDropSites makes every earlier number
    // invalid.
    return static_cast<int>(H().sites.size()) - 1;
}

// at() throws for a number not present, including a negative one, which turns into a huge index.
const ForeignDropRecord& ForeignDropSite(int site) { return H().sites.at(static_cast<size_t>(site)).record; }

void ClearForeignDropSites() { H().sites.clear(); }

// Binds an IncomingDrag to the top-level window and the foreign data for the whole life of the
// OtherProgramDrag.
struct OtherProgramDrag::Impl {
    HWND top;
    IncomingDrag drag;
    Impl(HWND t, std::shared_ptr<ForeignData> d) : top(t), drag(t, std::move(d)) {}
    // Turns a client point of the top window into the screen point that the IncomingDrag expects.
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(top, &p);
        return p;
    }
};

// The blocks and the file list are wrapped in one BlockData shared with the drag.
OtherProgramDrag::OtherProgramDrag(HWND top, std::vector<ClipBlock> blocks, std::vector<std::string> files)
    : impl_(new Impl(top, std::make_shared<BlockData>(Blocks(blocks), std::move(files)))) {}

OtherProgramDrag::~OtherProgramDrag() { delete impl_; }

// Over and Drop pass on the keys and allowed effects unchanged and return the effect the drag
// reports.
DWORD OtherProgramDrag::Over(int x, int y, DWORD keys, DWORD ok) { return impl_->drag.Over(impl_->Screen(x, y), keys, ok); }

void OtherProgramDrag::Leave() { impl_->drag.Leave(); }

DWORD OtherProgramDrag::Drop(int x, int y, DWORD keys, DWORD ok) { return impl_->drag.Drop(impl_->Screen(x, y), keys, ok); }

}  // namespace pel::headless
