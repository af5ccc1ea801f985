// The X keyboard as the layer's keys. Each key press and release becomes a
// key with a virtual key, and what the key types becomes its character.
//
// The virtual key says which key it is, the same with or without Shift and
// on any layout: a letter key carries its letter (on a layout without Latin
// letters, the letter of its Latin group or of its place on a PC keyboard,
// so that Ctrl with the key still makes the letter's control character),
// the digit row its digits (whatever its keys type without Shift), the
// punctuation keys VK_OEM_*, the keypad its own codes as Num Lock makes
// them, AltGr VK_RMENU.
//
// What a key types comes from the input method of the key's window: an
// input context for each window of ours, every event offered to the method
// first (XFilterEvent), text read with Xutf8LookupString. A key the method
// takes (a dead key, a step of a compose sequence, a key of an input
// method's composition) arrives as VK_PROCESSKEY; the text it composes
// arrives as characters without a key (VK_PACKET). With no input method
// the key's own symbol gives its character.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace pel::x11 {

// What the keyboard map says of one key.
struct KeyFacts {
    KeySym produced = 0;  // the symbol the key gave with the modifiers held
    KeySym plain = 0;     // the first level of the key in the active group
    KeySym ascii = 0;     // the first level of the first group where that is ASCII (0: none)
    unsigned keycode = 0;  // the key's code, for its place on a PC keyboard
};

// The virtual key of a key; 0 when it names no key the layer knows.
int VirtualKey(const KeyFacts& key);

// The character a key symbol stands for (0: none), for when no input method
// translates.
char32_t CharacterOfKeysym(KeySym sym);

// The keyboard of one display: the input method, the input contexts of the
// windows, and the translation of key events into the layer's keys.
class X11Keyboard {
public:
    // Opens the input method of the user's locale (the locale's character
    // type is taken from the environment; C.UTF-8 where it names none), or
    // Xlib's own, which does the compose sequences; without one the keys
    // still type their own symbols.
    explicit X11Keyboard(Display* d);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // The window's input context; the events the method wants of the window
    // beyond the key and focus events (for XSelectInput).
    long WindowCreated(Window w);
    void WindowDestroyed(Window w);
    // The window got or lost the X keyboard focus (the input context's
    // focus follows it).
    void FocusChanged(Window w, bool in);
    // The keys down on the keyboard at a point of the event stream (a
    // KeymapNotify, which follows every FocusIn and EnterNotify). A key let
    // go while another program had the keyboard (Ctrl of Ctrl+S released in
    // the Save dialog) sent us no release: it is let go here, as the
    // keyboard had it then. The state is the one of that moment, not of the
    // moment the event is read, so that a key whose release is still queued
    // behind it (and the keys pressed while it was held) keep it held.
    void KeysDownNow(const char down[32]);

    // Offers the event to the input method and keeps the key map current;
    // true when the event is used up (then it goes nowhere else).
    bool Filter(XEvent& e);
    // A key event of one of our windows, as keys and characters.
    void Key(XKeyEvent& e);

private:
    static void MethodDestroyed(XIM im, XPointer self, XPointer);
    static void MethodInstantiated(Display* d, XPointer self, XPointer);
    void OpenMethod();
    void CreateContext(Window w);
    KeyFacts FactsOf(XKeyEvent& e, KeySym produced);
    // The text the key event types, decoded, and the symbol it produced.
    std::u32string LookUp(XKeyEvent& e, KeySym* produced);

    Display* dpy;
    XIM im = nullptr;
    XIMStyle style = 0;
    std::unordered_map<Window, XIC> contexts;
    // The virtual key each key was pressed as, for its release.
    int pressedAs[256] = {};
};

}  // namespace pel::x11
