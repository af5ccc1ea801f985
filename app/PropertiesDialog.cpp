#include "app/PropertiesDialog.h"

#include "graphics/Selections.h"
#include "platform/core/DisplayBackend.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr i32 kFieldWidth = 40;
constexpr i32 kButtonHeight = 23;

HFONT DialogFont(i32 height, bool underline) {
    return CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, underline ? 1 : 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
}

}  // namespace

PropertiesDialog::PropertiesDialog(::Window& owner, WindowClass& cls, const char* title, i32 w, i32 h)
    : ::Window(owner, cls, kDialogStyle, title, w, h, static_cast<ReadyIndicClass*>(this)),
      GrCont(Handle()),
      TimerServer(Handle()),
      TimerClient(this),
      ownerHandle(owner.Handle()),
      client(0, 0, w, h),
      labelFont(DialogFont(10, false)),
      titleFont(DialogFont(14, true)),
      mouse(&cursors, this),
      upStrip(*this, u16{551}, 2),
      downStrip(*this, u16{552}, 2),
      okStrip(*this, u16{804}, 3),
      cancelStrip(*this, u16{805}, 3),
      upPainter(this, true, nullptr, &upStrip),
      downPainter(this, true, nullptr, &downStrip),
      fieldPainter(this, true, &fieldFace, nullptr, &fieldInner, Rectl(2, 4, -2, -4), &fieldShadow, &fieldLight) {
    // The caret exists, hidden, for the window, until a number field takes
    // the keys.
    CreateCaret(Handle(), nullptr, 6, 20);
    HideCaret(Handle());
}

PropertiesDialog::~PropertiesDialog() {
    ready = false;
    frames.Clear();
    DestroyCaret();
    DeleteObject(labelFont);
    DeleteObject(titleFont);
    for (SolidBrush* b : {&fieldFace, &fieldInner})
        if (b->brush)
            DeleteObject(b->brush);
    // The close box has destroyed the window already.
    if (Handle() && !IsWindow(Handle()))
        Forget();
}

PropertiesDialog* PropertiesDialog::FromHandle(HWND h) {
    auto* indicator = reinterpret_cast<ReadyIndicClass*>(GetWindowLongA(h, GWL_USERDATA));
    if (!indicator || !indicator->ready)
        return nullptr;
    return static_cast<PropertiesDialog*>(indicator);
}

ControlSpin* PropertiesDialog::NewSpin(POINT p, u32 largest, bool shown) {
    auto* spin = new ControlSpin(p, kFieldWidth, this, &fieldPainter, &upPainter, &downPainter,
                                 static_cast<::Window*>(this), &mouse, this, this);
    spin->field.SetLargest(largest);
    if (shown) {
        frames.Append(spin);
        numberFields.push_back(&spin->field);
    }
    return spin;
}

void PropertiesDialog::AddOkCancel(POINT ok, POINT cancel) {
    okButton = new Button3St_EnAttPr_Lal(ok, kButtonHeight, nullptr, this, &okStrip);
    okButton->SetTarget(static_cast<ContrButtonOK*>(this));
    frames.Append(okButton);
    cancelButton = new Button3St_EnAttPr_Lal(cancel, kButtonHeight, nullptr, this, &cancelStrip);
    cancelButton->SetTarget(static_cast<ContrButtonCancel*>(this));
    frames.Append(cancelButton);
}

ButtonToggle5st_EnAttPrWrAtw_Lal* PropertiesDialog::AddToggle(POINT p, i32 h, PixmapFast* strip, IDev_Kick* command,
                                                              Dev_OffOn_andIndsList* device) {
    auto* toggle = new ButtonToggle5st_EnAttPrWrAtw_Lal(p, h, nullptr, this, strip);
    toggle->SetTarget(command);
    device->Append(toggle);
    frames.Append(toggle);
    return toggle;
}

void PropertiesDialog::RunLoop() {
    const HWND h = Handle();
    // The keys go to the dialog while it runs (Enter is OK, Esc Cancel),
    // and back where they went before afterwards.
    const HWND focusBefore = GetFocus();
    ready = true;
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    ::SetFocus(h);
    // The first field takes the keys with its value selected, so that
    // typing replaces it.
    if (!numberFields.empty())
        GiveKeys(numberFields.front(), true);
    const bool ownerWasEnabled = ownerHandle && IsWindow(ownerHandle) && IsWindowEnabled(ownerHandle);
    if (ownerWasEnabled)
        EnableWindow(ownerHandle, FALSE);
    pel::DisplayBackend& backend = pel::Backend();
    backend.ModalStarted(h, nullptr, 0, true);
    bool answered = true;
    for (;;) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Nothing can come any more (a display without input): the
            // dialog closes as its close box closes it.
            if (!backend.ModalIdle(h)) {
                answered = false;
                if (!IsWindow(h)) {
                    quitCode = kDialogQuitDestroyed;
                    break;
                }
                SendMessageA(h, WM_CLOSE, 0, 0);
            }
            continue;
        }
        if (m.message == WM_QUIT) {
            quitCode = static_cast<int>(m.wParam);
            break;
        }
        // Tab goes to the window, which moves the keys round its number
        // fields: it has no controls of the system's for the dialog keys
        // to move between.
        if (m.message == WM_KEYDOWN && m.wParam == VK_TAB && m.hwnd == h) {
            DispatchMessageA(&m);
            continue;
        }
        if (!IsDialogMessageA(h, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    backend.ModalEnded(h, quitCode, answered);
    if (!OwnQuitCode(quitCode)) {
        // Somebody else's quit (the program ending): cancelled here, and
        // passed on to the loop it was meant for.
        accepted = false;
        PostQuitMessage(quitCode);
    }
    if (IsWindow(h))
        ShowWindow(h, SW_HIDE);
    if (ownerWasEnabled && IsWindow(ownerHandle))
        EnableWindow(ownerHandle, TRUE);
    if (ownerHandle && IsWindow(ownerHandle)) {
        SetForegroundWindow(ownerHandle);
        ::SetFocus(focusBefore && focusBefore != h && IsWindow(focusBefore) ? focusBefore : ownerHandle);
    }
}

LRESULT PropertiesDialog::HandleMessage(HWND h, UINT m, WPARAM w, LPARAM l, bool& leftDown) {
    PropertiesDialog* d = FromHandle(h);
    if (!d)
        return DefWindowProcA(h, m, w, l);
    switch (m) {
    case WM_PAINT:
        d->Paint();
        return 0;
    case WM_CLOSE:
        d->accepted = false;
        break;
    case WM_DESTROY:
        d->ready = false;
        PostQuitMessage(kDialogQuitDestroyed);
        break;
    case WM_TIMER:
        d->TimerServer::OnTimer(w);
        return 0;
    case WM_MOUSEMOVE: {
        // A press or release the window never saw (it happened outside)
        // reaches the frames before the move. The button's state is the one
        // the move was made with: the state of the moment would make up a
        // press for a move still queued before its own press.
        const bool down = (w & MK_LBUTTON) != 0;
        if (down != leftDown) {
            leftDown = down;
            d->Route(WinMsg{down ? WPARAM{MK_LBUTTON} : WPARAM{0}, down ? UINT{WM_LBUTTONDOWN} : UINT{WM_LBUTTONUP}, l});
            d = FromHandle(h);
            if (!d)
                return 0;
        }
        d->Route(WinMsg{w, m, l});
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        leftDown = true;
        d->PressAt(GET_X_LPARAM(l), GET_Y_LPARAM(l), m == WM_LBUTTONDBLCLK);
        d->Route(WinMsg{w, m, l});
        break;
    case WM_KEYDOWN:
        if (w == VK_TAB) {
            d->TabToField(GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        [[fallthrough]];
    case WM_CHAR:
        if (d->typingField)
            d->typingField->HandleKey(WinMsg{w, m, l});
        break;
    case WM_LBUTTONUP:
        leftDown = false;
        d->Route(WinMsg{w, m, l});
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
        d->Route(WinMsg{w, m, l});
        break;
    case WM_MOUSEWHEEL:
        return 0;
    case WM_COMMAND:
        // Enter and Esc, as the dialog keys send them.
        if (LOWORD(w) == IDOK) {
            static_cast<ContrButtonOK*>(d)->OnOK();
            return 0;
        }
        if (LOWORD(w) == IDCANCEL) {
            static_cast<ContrButtonCancel*>(d)->OnCancel();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(h, m, w, l);
}

void PropertiesDialog::PressAt(i32 x, i32 y, bool twice) {
    for (ControlEditNumber* field : numberFields) {
        if (x < field->left || x >= field->right || y < field->top || y >= field->bottom)
            continue;
        GiveKeys(field, twice);
        return;
    }
}

void PropertiesDialog::GiveKeys(ControlEditNumber* field, bool select) {
    if (field != typingField) {
        if (typingField)
            typingField->SetTyping(false);
        else
            // Created hidden and hidden once more: it shows at the second.
            for (int i = 0; i < 2; ++i)
                ShowCaret(Handle());
        typingField = field;
        field->SetTyping(true);
    }
    field->SelectAll(select);
}

void PropertiesDialog::TabToField(bool back) {
    const size_t n = numberFields.size();
    if (n == 0)
        return;
    size_t i = 0;
    while (i < n && numberFields[i] != typingField)
        ++i;
    size_t next;
    if (i == n)
        next = back ? n - 1 : 0;
    else
        next = back ? (i + n - 1) % n : (i + 1) % n;
    GiveKeys(numberFields[next], true);
}

void PropertiesDialog::Route(const WinMsg& msg) {
    // A held spin button takes every message until it is released.
    if (mouse.receptor)
        mouse.receptor->HandleMouse(msg);
    else
        frames.RouteMouse(msg);
}

void PropertiesDialog::Paint() {
    GrCont::BeginPaint();
    BeginDialogPaint();
    PaintDialog();
    EndDialogPaint();
    GrCont::EndPaint();
}

void PropertiesDialog::BeginDialogPaint() {
    savedText_ = SetTextColor(DC(), GetSysColor(COLOR_WINDOWTEXT));
    savedBack_ = SetBkColor(DC(), GetSysColor(COLOR_WINDOW));
    savedMode_ = SetBkMode(DC(), TRANSPARENT);
}

void PropertiesDialog::EndDialogPaint() {
    SetTextColor(DC(), savedText_);
    SetBkColor(DC(), savedBack_);
    SetBkMode(DC(), savedMode_);
}

void PropertiesDialog::Text(i32 x, i32 y, const char* s, HFONT font) {
    HGDIOBJ previous = SelectObject(DC(), font);
    GrCont::TextOut(x, y, s);
    SelectObject(DC(), previous);
}

void PropertiesDialog::Line(i32 x1, i32 y1, i32 x2, i32 y2) { DrawLine(x1, y1, x2, y2); }

void PropertiesDialog::Lines(COLORREF colour, std::initializer_list<Segment> segments) {
    SolidPenSelection pen(*this, colour, 0);
    for (const Segment& s : segments)
        Line(s.x1, s.y1, s.x2, s.y2);
}
