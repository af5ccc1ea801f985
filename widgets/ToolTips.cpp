/*
 * Shows a line of text in an owned pop-up below a widget and times it. TipData builds the pop-up
 * and its graphics context in Show, sizes the client to the text plus margins, draws fill, outline
 * and text in Paint, and deletes both in Hide. FrameWithTip passes enter, leave, moves and button
 * messages to its record's TipServerA. The server keeps one current widget and one timer cell:
 * Request arms the 1000 ms delay, the first tick shows the tip and arms 5000 ms, and the second
 * tick hides it and clears current. The window procedure reads the record from the window's user
 * data and routes destroy, paint and close to it.
 */
#include "widgets/ToolTips.h"

#include "graphics/GrCont.h"
#include "graphics/Pens.h"
#include "graphics/Selections.h"
#include "graphics/WindowClass.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {
// A pop-up with a thin border and no caption.
constexpr DWORD kTipStyle = WS_POPUP | WS_BORDER;
// The window starts at this size and is then fitted to the text.
constexpr i32 kInitialWidth = 20;
constexpr i32 kInitialHeight = 40;
}  // namespace

// ---- TipData -----------------------------------------------------------------

TipData::TipData(TipServerA* server, Window* owner, Frame* widget, SolidBrush* fill, Pen* pen, const char* text,
                 i32 xOffset, i32 yOffset)
    : server(server), owner(owner), widget(widget), xOffset(xOffset), yOffset(yOffset), fill(fill), pen(pen),
      text(text) {}

// Hide is harmless when nothing is shown, since deleting null pointers does nothing.
TipData::~TipData() { Hide(); }

void TipData::Show() {
    // A second Show while the window exists does nothing; without an owner no window is made.
    if (window || !owner)
        return;
    // Owner client coordinates: a widget with left 10 and bottom 30 and offsets (0, 9) puts the
    // tip's top left at (10, 39).
    i32 l = widget->left + xOffset;
    i32 t = widget->bottom + yOffset;
    window = new Window(*owner, TipWindowClass(), kTipStyle, Rectl(l, t, l + kInitialWidth, t + kInitialHeight), this);
    context = new GrCont(*window);
    int w = 0, h = 0;
    {
        // The extent is measured with this selection in place, as Paint draws with the same kind
        // of selection, so the size fits the drawn text.
        GdiSelection font(*context);
        // Empty text leaves w and h at 0, so the client becomes 6 x 0 with marginX 3 and marginY
        // 0.
        if (!text.IsEmpty())
            context->TextExtent(text.Text(), static_cast<int>(text.Length()), &w, &h);
        // A text of 50 x 13 pixels gives a client of 56 x 13.
        window->SetClientSize(w + 2 * marginX, h + 2 * marginY);
        window->Show();
    }
}

void TipData::Hide() {
    // The context is made on the window, so it goes before the window.
    delete context;
    context = nullptr;
    delete window;
    window = nullptr;
}

void TipData::ForgetWindow() {
    delete context;
    context = nullptr;
    if (window) {
        // The window is detached from the handle the system is already destroying, so the delete
        // below does not destroy it again.
        window->Forget();
        delete window;
        window = nullptr;
    }
}

void TipData::Paint() {
    // A WM_PAINT that comes while no context exists draws nothing.
    if (!context)
        return;
    context->BeginPaint();
    // Transparent, so the text lies on the fill and not on a text background.
    SetBkMode(context->DC(), TRANSPARENT);
    {
        GdiSelection font(*context);
        RECT client{};
        GetClientRect(window->Handle(), &client);
        // The client rectangle starts at (0, 0), so right and bottom are its width and height.
        i32 w = client.right, h = client.bottom;
        context->FillRect(Rectl(0, 0, w, h), *fill);
        {
            PenSelection outline(*context, *pen);
            context->MoveTo(0, 0);
            context->LineTo(w, 0);
            context->LineTo(w, h);
            context->LineTo(0, h);
            context->LineTo(0, 0);
        }
        // At the margins added to the measured size in Show.
        context->TextOut(marginX, marginY, text);
    }
    context->EndPaint();
}

// ---- FrameWithTip ------------------------------------------------------------

FrameWithTip::~FrameWithTip() {
    // Cancel checks current too; the test here also skips a record that has no server.
    if (tipRecord && tipRecord->server && tipRecord->server->current == this)
        tipRecord->server->Cancel(this);
    delete tipRecord;
}

void FrameWithTip::AttachTip(TipData* record) {
    // Attaching the record it already holds must not delete it, which would leave tipRecord
    // pointing at freed memory.
    if (record == tipRecord)
        return;
    // Withdrawn first, so the server's pending tick finds no current widget instead of going on
    // with the new record.
    if (tipRecord && tipRecord->server && tipRecord->server->current == this)
        tipRecord->server->Cancel(this);
    delete tipRecord;
    tipRecord = record;
}

void FrameWithTip::OnMouseEnter() {
    // The record's own server is told, not the tipServer field.
    if (tipRecord)
        tipRecord->server->Request(this);
}

void FrameWithTip::OnMouseLeave() {
    if (tipRecord)
        tipRecord->server->Cancel(this);
}

void FrameWithTip::HandleMouse(const WinMsg& msg) {
    if (!tipRecord)
        return;
    switch (msg.message) {
    case WM_MOUSEMOVE:
        tipRecord->server->MouseMoved(this);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        tipRecord->server->Cancel(this);
        break;
    default:
        break;
    }
}

// ---- TipServerA --------------------------------------------------------------

TipServerA::~TipServerA() {
    // With no timer server there is no cell to give back.
    if (Server())
        Server()->Remove(this);
}

void TipServerA::Arm(u32 ms) {
    // Removing first makes every Arm start a full period: a move 700 ms into the delay makes the
    // tip wait another 1000 ms.
    Server()->Remove(this);
    Server()->Add(this, ms);
}

void TipServerA::Request(FrameWithTip* f) {
    // Re-entering a widget whose tip is up takes the tip down and starts the delay again.
    if (f->tipRecord && f->tipRecord->Shown())
        f->tipRecord->Hide();
    Arm(kDelayMs);
    current = f;
}

void TipServerA::Cancel(FrameWithTip* f) {
    // A leave or click from a widget that is no longer current leaves the newer widget's tip
    // alone.
    if (f != current)
        return;
    if (f->tipRecord)
        f->tipRecord->Hide();
    Server()->Remove(this);
    current = nullptr;
}

void TipServerA::MouseMoved(FrameWithTip* f) {
    // While the tip is up, moves do not lengthen its display time.
    if (f != current || (f->tipRecord && f->tipRecord->Shown()))
        return;
    Arm(kDelayMs);
}

void TipServerA::CloseTip(TipData* record) {
    // For the current widget the timer stops as well; any other record is only hidden.
    if (current && current->tipRecord == record)
        Cancel(current);
    else
        record->Hide();
}

void TipServerA::OnTimer() {
    // The cell is dropped at each tick and added again only after a Show, so after the hide no
    // further ticks come.
    Server()->Remove(this);
    // The widget has lost its record since the delay started.
    if (!current || !current->tipRecord) {
        current = nullptr;
        return;
    }
    TipData* record = current->tipRecord;
    if (record->Shown()) {
        record->Hide();
        current = nullptr;
        return;
    }
    record->Show();
    // The next tick, 5000 ms later, finds the tip shown and hides it.
    Server()->Add(this, kShownMs);
}

// ---- The tip window ----------------------------------------------------------

WindowClass& TipWindowClass() {
    // The function-local static registers the class once, on the first call.
    static WindowClass cls("WCTA_00", TipWindowProc, 1);
    return cls;
}

LRESULT TipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window without a record in its user data gets the default handling.
    auto* record = reinterpret_cast<TipData*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (!record)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        // Only the system's own destruction (the owner goes) arrives here with
        // the record still set; the record lets go of the window.
        record->ForgetWindow();
        return 0;
    case WM_SIZE:
        // The whole client is invalidated so that a resize repaints outline and text together.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        record->Paint();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        // Through the server, so a tip that is current also stops its timer.
        if (record->server)
            record->server->CloseTip(record);
        else
            record->Hide();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
