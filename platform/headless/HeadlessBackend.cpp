// The in-memory display: windows exist only as records and surfaces, input is
// scripted by tests, time is a virtual clock, modal windows answer from a
// script.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/core/DisplayBackend.h"
#include "platform/core/Input.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace pel {
namespace {

struct Answer {
    bool isAction = false;
    INT_PTR result = 0;
    std::function<void(HWND)> action;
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
        if (timeoutMs == 0)
            return false;
        // Nothing is pending on the GUI thread: only another thread can post
        // now (the virtual clock does not run by itself).
        std::unique_lock<std::mutex> g(lock);
        wakeCv.wait(g, [this] { return woken; });
        woken = false;
        return true;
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
        std::lock_guard<std::mutex> g(screenLock);
        Surface& shown = screen[h];
        if (shown.width != image.width || shown.height != image.height) {
            // A resized window keeps its old picture where it still fits.
            Surface resized;
            resized.Resize(image.width, image.height, 0xFFFFFF);
            const int w = std::min(shown.width, image.width), hgt = std::min(shown.height, image.height);
            for (int y = 0; y < hgt; ++y)
                std::memcpy(resized.Row(y), shown.Row(y), static_cast<size_t>(w) * 4);
            shown = std::move(resized);
        }
        for (const RECT& r : changed) {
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
        return std::exchange(woken, false);
    }
    void ModalStarted(HWND modal, const char* text, UINT type, bool dialog) override {
        headless::ModalRecord r;
        char caption[512];
        GetWindowTextA(modal, caption, sizeof caption);
        r.caption = caption;
        r.text = text ? text : "";
        r.type = type;
        r.owner = GetParent(modal);
        r.dialog = dialog;
        log.push_back(r);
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
            log.back().answered = answered;
            log.back().result = result;
        }
    }

    std::mutex lock;
    std::condition_variable wakeCv;
    bool woken = false;
    u64 clock = 1000;
    int width = 1920;
    int height = 1200;
    std::deque<Answer> answers;
    std::vector<headless::ModalRecord> log;
    std::mutex screenLock;
    std::unordered_map<HWND, Surface> screen;
};

HeadlessBackend* instance = nullptr;

HeadlessBackend& H() {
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
    H().width = w;
    H().height = h;
}

u64 Now() { return H().NowMs(); }

void AdvanceClock(u64 ms) {
    std::lock_guard<std::mutex> g(H().lock);
    H().clock += ms;
}

namespace {
// Client point of hwnd in its top-level window's client coordinates.
HWND ToTop(HWND hwnd, int& x, int& y) {
    HWND top = hwnd;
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
    input::MouseLeft(hwnd, r.left - 1, r.top - 1, into);
}

void ActivateOtherProgram() { input::ProgramActivation(false, nullptr); }
void ActivateThisProgram(HWND window) { input::ProgramActivation(true, window); }

void KeyDown(int vk, int ch) { input::Key(vk, true, ch); }
void KeyUp(int vk) { input::Key(vk, false, 0); }
void KeyPress(int vk, int ch) {
    KeyDown(vk, ch);
    KeyUp(vk);
}

void Type(const char* text) {
    for (; text && *text; ++text) {
        unsigned char c = static_cast<unsigned char>(*text);
        int vk = c;
        if (c >= 'a' && c <= 'z')
            vk = c - 'a' + 'A';
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
            vk = VK_OEM_PERIOD;  // punctuation: the character is what counts
        KeyPress(vk, c);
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
    int n = 0;
    MSG m;
    while (n < 1000000 && PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
        if (m.message == WM_QUIT)
            break;
        PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&m);
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

bool PresentedImage(HWND hwnd, Surface& out) {
    if (!IsWindow(hwnd))
        return false;
    std::lock_guard<std::mutex> g(H().screenLock);
    auto it = H().screen.find(hwnd);
    if (it == H().screen.end()) {
        out = Surface{};
        return true;
    }
    out = it->second;
    return true;
}

bool TakeWake() { return H().TakeWake(); }

bool WriteWindowPng(HWND hwnd, const char* path) {
    Surface s;
    return ComposeWindowImage(hwnd, s) && WritePng(s, path);
}

}  // namespace pel::headless
