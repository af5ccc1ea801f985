#include "platform/x11/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/Input.h"
#include "win/user.h"

namespace pel::x11 {
namespace {

bool IsKeypadSymbol(KeySym k) { return k >= XK_KP_Space && k <= XK_KP_Equal; }

// The keypad as Num Lock makes it: digits and operators, or the moving
// keys.
int KeypadKey(KeySym k) {
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return static_cast<int>(k - XK_KP_0) + VK_NUMPAD0;
    switch (k) {
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_KP_Enter: return VK_RETURN;
    case XK_KP_Space: return VK_SPACE;
    case XK_KP_Tab: return VK_TAB;
    case XK_KP_Home: return VK_HOME;
    case XK_KP_End: return VK_END;
    case XK_KP_Prior: return VK_PRIOR;
    case XK_KP_Next: return VK_NEXT;
    case XK_KP_Left: return VK_LEFT;
    case XK_KP_Up: return VK_UP;
    case XK_KP_Right: return VK_RIGHT;
    case XK_KP_Down: return VK_DOWN;
    case XK_KP_Insert: return VK_INSERT;
    case XK_KP_Delete: return VK_DELETE;
    case XK_KP_Begin: return VK_CLEAR;
    case XK_KP_F1: return VK_F1;
    case XK_KP_F2: return VK_F2;
    case XK_KP_F3: return VK_F3;
    case XK_KP_F4: return VK_F4;
    default: return 0;
    }
}

// The keys whose symbol names them on every layout.
int NamedKey(KeySym k) {
    if (k >= XK_F1 && k <= XK_F24)
        return static_cast<int>(k - XK_F1) + VK_F1;
    switch (k) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    // The line feed key (where xdotool types a line break) starts a new
    // line as Enter does.
    case XK_Return: case XK_Linefeed: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_Clear: return VK_CLEAR;
    case XK_Pause: case XK_Break: return VK_PAUSE;
    case XK_Print: case XK_Sys_Req: return VK_SNAPSHOT;
    case XK_Help: return VK_HELP;
    case XK_Menu: return VK_APPS;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
    case XK_ISO_Level3_Shift: case XK_Mode_switch: case XK_ISO_Level5_Shift: return VK_RMENU;
    case XK_Super_L: case XK_Hyper_L: return VK_LWIN;
    case XK_Super_R: case XK_Hyper_R: return VK_RWIN;
    default: return 0;
    }
}

bool IsLatinLetter(KeySym k) { return (k >= XK_a && k <= XK_z) || (k >= XK_A && k <= XK_Z); }

// Letters and digits by their symbol; the punctuation that keeps its key
// on every layout (comma, period, minus, plus) and the punctuation of the
// US layout's own keys by their symbol.
int CharacterKey(KeySym k) {
    if (k >= XK_a && k <= XK_z)
        return static_cast<int>(k - XK_a) + 'A';
    if (k >= XK_A && k <= XK_Z)
        return static_cast<int>(k - XK_A) + 'A';
    if (k >= XK_0 && k <= XK_9)
        return static_cast<int>(k - XK_0) + '0';
    switch (k) {
    case XK_comma: return VK_OEM_COMMA;
    case XK_period: return VK_OEM_PERIOD;
    case XK_minus: return VK_OEM_MINUS;
    case XK_plus: case XK_equal: return VK_OEM_PLUS;
    case XK_semicolon: return VK_OEM_1;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    default: return 0;
    }
}

// The key at that place of a PC keyboard (the codes of the kernel's input
// layer, as X servers number them), named as on the US layout.
int KeyAtPlace(unsigned keycode) {
    static const char kTopRow[] = "QWERTYUIOP", kMiddleRow[] = "ASDFGHJKL", kBottomRow[] = "ZXCVBNM";
    if (keycode >= 10 && keycode <= 18)
        return static_cast<int>(keycode - 10) + '1';
    if (keycode >= 24 && keycode <= 33)
        return kTopRow[keycode - 24];
    if (keycode >= 38 && keycode <= 46)
        return kMiddleRow[keycode - 38];
    if (keycode >= 52 && keycode <= 58)
        return kBottomRow[keycode - 52];
    switch (keycode) {
    case 19: return '0';
    case 20: return VK_OEM_MINUS;
    case 21: return VK_OEM_PLUS;
    case 34: return VK_OEM_4;
    case 35: return VK_OEM_6;
    case 47: return VK_OEM_1;
    case 48: return VK_OEM_7;
    case 49: return VK_OEM_3;
    case 51: return VK_OEM_5;
    case 59: return VK_OEM_COMMA;
    case 60: return VK_OEM_PERIOD;
    case 61: return VK_OEM_2;
    case 94: return VK_OEM_102;
    default: return 0;
    }
}

// A symbol that types a character (not a function or modifier key).
bool TypesCharacter(KeySym k) {
    return (k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF) || (k >= 0x100 && k < 0xFD00) ||
           (k >= 0x01000100 && k <= 0x0110FFFF) || (k >= XK_dead_grave && k <= XK_dead_greek);
}

std::u32string CodePointsOfUtf8(const std::string& s) {
    const std::u16string units = Utf8ToUtf16(s);
    std::u32string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

// A character that no key brings.
void TypeWithoutKey(char32_t c) {
    input::Key(VK_PACKET, true, c);
    input::Key(VK_PACKET, false, 0);
}

bool NamesNoLocale(const char* name) {
    return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

int VirtualKey(const KeyFacts& key) {
    if (IsKeypadSymbol(key.produced))
        if (int vk = KeypadKey(key.produced))
            return vk;
    if (int vk = NamedKey(key.plain))
        return vk;
    if (IsKeypadSymbol(key.plain))
        if (int vk = KeypadKey(key.plain))
            return vk;
    // The digit row: its digits, also where its keys type other characters
    // without Shift (French).
    if (key.keycode >= 10 && key.keycode <= 19 && !IsLatinLetter(key.plain))
        return KeyAtPlace(key.keycode);
    if (int vk = CharacterKey(key.plain))
        return vk;
    if (int vk = CharacterKey(key.ascii))
        return vk;
    if (int vk = KeyAtPlace(key.keycode))
        return vk;
    if (int vk = NamedKey(key.produced))
        return vk;
    // Another key that types: the key of the layout's own characters.
    return TypesCharacter(key.plain) || TypesCharacter(key.produced) ? VK_OEM_8 : 0;
}

char32_t CharacterOfKeysym(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        return static_cast<char32_t>(sym);
    if (sym >= 0x01000100 && sym <= 0x0110FFFF)
        return static_cast<char32_t>(sym - 0x01000000);
    if (sym == XK_EuroSign)
        return 0x20AC;
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<char32_t>('0' + (sym - XK_KP_0));
    switch (sym) {
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Separator: return ',';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    default: return 0;
    }
}

X11Keyboard::X11Keyboard(Display* d) : dpy(d) {
    // The input method speaks the locale's character type: the user's, or
    // UTF-8 where the environment names none, so that compose sequences
    // give every character.
    if (NamesNoLocale(std::setlocale(LC_CTYPE, nullptr)) && NamesNoLocale(std::setlocale(LC_CTYPE, "")))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    OpenMethod();
}

X11Keyboard::~X11Keyboard() {
    for (auto& [w, ic] : contexts)
        if (ic)
            XDestroyIC(ic);
    if (im)
        XCloseIM(im);
    else
        XUnregisterIMInstantiateCallback(dpy, nullptr, nullptr, nullptr, MethodInstantiated,
                                         reinterpret_cast<XPointer>(this));
}

void X11Keyboard::OpenMethod() {
    if (!XSupportsLocale())
        return;
    // The method the user chose (XMODIFIERS), else Xlib's own.
    XSetLocaleModifiers("");
    im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    if (!im) {
        XSetLocaleModifiers("@im=none");
        im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    }
    if (!im)
        return;
    XIMStyles* styles = nullptr;
    style = 0;
    if (!XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) && styles) {
        // The method shows its own composition, if any: the program draws
        // none.
        for (XIMStyle wanted : {XIMStyle(XIMPreeditNothing | XIMStatusNothing), XIMStyle(XIMPreeditNone | XIMStatusNone)})
            for (unsigned short i = 0; i < styles->count_styles && !style; ++i)
                if (styles->supported_styles[i] == wanted)
                    style = wanted;
        XFree(styles);
    }
    if (!style) {
        XCloseIM(im);
        im = nullptr;
        return;
    }
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), MethodDestroyed};
    XSetIMValues(im, XNDestroyCallback, &destroyed, nullptr);
    for (auto& [w, ic] : contexts)
        CreateContext(w);
}

// The method's server went away: its contexts are gone with it. The keys
// type their own symbols until a method appears again.
void X11Keyboard::MethodDestroyed(XIM, XPointer self, XPointer) {
    auto* k = reinterpret_cast<X11Keyboard*>(self);
    k->im = nullptr;
    for (auto& [w, ic] : k->contexts)
        ic = nullptr;
    XRegisterIMInstantiateCallback(k->dpy, nullptr, nullptr, nullptr, MethodInstantiated, self);
}

void X11Keyboard::MethodInstantiated(Display* d, XPointer self, XPointer) {
    auto* k = reinterpret_cast<X11Keyboard*>(self);
    if (k->im)
        return;
    XUnregisterIMInstantiateCallback(d, nullptr, nullptr, nullptr, MethodInstantiated, self);
    k->OpenMethod();
}

void X11Keyboard::CreateContext(Window w) {
    XIC& ic = contexts[w];
    if (ic || !im)
        return;
    ic = XCreateIC(im, XNInputStyle, style, XNClientWindow, w, XNFocusWindow, w, nullptr);
}

long X11Keyboard::WindowCreated(Window w) {
    contexts[w] = nullptr;
    CreateContext(w);
    unsigned long wanted = 0;
    if (XIC ic = contexts[w]; ic && XGetICValues(ic, XNFilterEvents, &wanted, nullptr) != nullptr)
        wanted = 0;
    return static_cast<long>(wanted);
}

void X11Keyboard::WindowDestroyed(Window w) {
    auto it = contexts.find(w);
    if (it == contexts.end())
        return;
    if (it->second)
        XDestroyIC(it->second);
    contexts.erase(it);
}

void X11Keyboard::FocusChanged(Window w, bool in) {
    auto it = contexts.find(w);
    if (it == contexts.end() || !it->second)
        return;
    if (in)
        XSetICFocus(it->second);
    else
        XUnsetICFocus(it->second);
}

void X11Keyboard::KeysDownNow(const char down[32]) {
    std::vector<int> released;
    for (unsigned code = 8; code < 256; ++code) {
        if (pressedAs[code] && !(down[code / 8] & (1 << (code % 8)))) {
            released.push_back(pressedAs[code]);
            pressedAs[code] = 0;
        }
    }
    // A key of two (both Ctrl keys) stays down while the other is held. The
    // release goes in line with the keys around it, so that a key pressed
    // before it still reads the modifier as it was.
    for (int vk : released)
        if (std::find(std::begin(pressedAs), std::end(pressedAs), vk) == std::end(pressedAs))
            input::Key(vk, false, 0);
}

bool X11Keyboard::Filter(XEvent& e) {
    if (e.type == MappingNotify) {
        // Another layout: the key map Xlib keeps is read anew.
        XRefreshKeyboardMapping(&e.xmapping);
        return true;
    }
    if (!XFilterEvent(&e, None))
        return false;
    // A key the method took: the program learns that a key went down, not
    // which; its release comes as the key's own.
    if (e.type == KeyPress && e.xkey.keycode != 0 && contexts.count(e.xkey.window)) {
        char buf[8];
        KeySym sym = NoSymbol;
        XLookupString(&e.xkey, buf, sizeof buf, &sym, nullptr);
        pressedAs[e.xkey.keycode & 0xFF] = VirtualKey(FactsOf(e.xkey, sym));
        input::Key(VK_PROCESSKEY, true, 0);
    }
    return true;
}

KeyFacts X11Keyboard::FactsOf(XKeyEvent& e, KeySym produced) {
    KeyFacts f;
    f.produced = produced;
    f.keycode = e.keycode;
    const KeyCode code = static_cast<KeyCode>(e.keycode);
    f.plain = XkbKeycodeToKeysym(dpy, code, XkbGroupForCoreState(e.state), 0);
    if (f.plain == NoSymbol)
        f.plain = XLookupKeysym(&e, 0);
    for (int group = 0; group < XkbNumKbdGroups && !f.ascii; ++group) {
        const KeySym s = XkbKeycodeToKeysym(dpy, code, group, 0);
        if (s >= 0x20 && s <= 0x7E)
            f.ascii = s;
    }
    return f;
}

std::u32string X11Keyboard::LookUp(XKeyEvent& e, KeySym* produced) {
    *produced = NoSymbol;
    auto it = contexts.find(e.window);
    if (it != contexts.end() && it->second) {
        std::string text(32, '\0');
        Status status = 0;
        KeySym sym = NoSymbol;
        int n = Xutf8LookupString(it->second, &e, text.data(), static_cast<int>(text.size()), &sym, &status);
        if (status == XBufferOverflow) {
            text.assign(static_cast<size_t>(n), '\0');
            n = Xutf8LookupString(it->second, &e, text.data(), n, &sym, &status);
        }
        if (status == XLookupKeySym || status == XLookupBoth)
            *produced = sym;
        if (status != XLookupChars && status != XLookupBoth)
            return {};
        text.resize(static_cast<size_t>(n > 0 ? n : 0));
        return CodePointsOfUtf8(text);
    }
    char buf[8];
    XLookupString(&e, buf, sizeof buf, produced, nullptr);
    const char32_t c = CharacterOfKeysym(*produced);
    return c ? std::u32string(1, c) : std::u32string();
}

void X11Keyboard::Key(XKeyEvent& e) {
    const unsigned code = e.keycode & 0xFF;
    if (e.type == KeyRelease) {
        int vk = pressedAs[code];
        pressedAs[code] = 0;
        if (!vk) {
            char buf[8];
            KeySym sym = NoSymbol;
            XLookupString(&e, buf, sizeof buf, &sym, nullptr);
            vk = VirtualKey(FactsOf(e, sym));
        }
        if (vk)
            input::Key(vk, false, 0);
        return;
    }
    KeySym produced = NoSymbol;
    const std::u32string text = LookUp(e, &produced);
    size_t next = 0;
    if (e.keycode != 0) {
        const int vk = VirtualKey(FactsOf(e, produced));
        if (vk) {
            pressedAs[code] = vk;
            input::Key(vk, true, text.empty() ? 0 : text[0]);
            next = 1;
        }
    }
    // What the method composed, and more than one character of a key.
    for (; next < text.size(); ++next)
        TypeWithoutKey(text[next]);
}

}  // namespace pel::x11
