// The X keyboard's keys as virtual keys, from what the key map says of each
// key, on the layouts people type with; and the characters of key symbols
// when no input method translates.
#include <gtest/gtest.h>

#include "win/user.h"

// Xlib last: its macros would clash with the names above.
#include "platform/x11/X11Keys.h"
#include <X11/keysym.h>

namespace {

using pel::x11::KeyFacts;

TEST(X11Keys, EveryKeyHasTheVirtualKeyOfItsPlaceAndSymbolOnEveryLayout) {
    struct Case {
        const char* what;
        KeyFacts key;  // produced, plain, ascii, keycode
        int vk;
    } cases[] = {
        // US: letters and digits with or without Shift, every punctuation key.
        {"a", {XK_a, XK_a, XK_a, 38}, 'A'},
        {"A with Shift", {XK_A, XK_a, XK_a, 38}, 'A'},
        {"! on the 1 key", {XK_exclam, XK_1, XK_1, 10}, '1'},
        {"0", {XK_0, XK_0, XK_0, 19}, '0'},
        {"; :", {XK_colon, XK_semicolon, XK_semicolon, 47}, VK_OEM_1},
        {"/ ?", {XK_question, XK_slash, XK_slash, 61}, VK_OEM_2},
        {"` ~", {XK_asciitilde, XK_grave, XK_grave, 49}, VK_OEM_3},
        {"[ {", {XK_braceleft, XK_bracketleft, XK_bracketleft, 34}, VK_OEM_4},
        {"\\ |", {XK_bar, XK_backslash, XK_backslash, 51}, VK_OEM_5},
        {"] }", {XK_bracketright, XK_bracketright, XK_bracketright, 35}, VK_OEM_6},
        {"' \"", {XK_quotedbl, XK_apostrophe, XK_apostrophe, 48}, VK_OEM_7},
        {"= +", {XK_plus, XK_equal, XK_equal, 21}, VK_OEM_PLUS},
        {"- _", {XK_underscore, XK_minus, XK_minus, 20}, VK_OEM_MINUS},
        {", <", {XK_less, XK_comma, XK_comma, 59}, VK_OEM_COMMA},
        {". >", {XK_greater, XK_period, XK_period, 60}, VK_OEM_PERIOD},
        // German: Z where the US layout has Y, the letters and dead keys
        // of its own, AltGr and what it types.
        {"German z", {XK_z, XK_z, XK_z, 29}, 'Z'},
        {"German y", {XK_y, XK_y, XK_y, 52}, 'Y'},
        {"German sharp s", {XK_ssharp, XK_ssharp, 0, 20}, VK_OEM_MINUS},
        {"German u umlaut", {XK_udiaeresis, XK_udiaeresis, 0, 34}, VK_OEM_4},
        {"German o umlaut", {XK_odiaeresis, XK_odiaeresis, 0, 47}, VK_OEM_1},
        {"German a umlaut", {XK_Adiaeresis, XK_adiaeresis, 0, 48}, VK_OEM_7},
        {"German #", {XK_numbersign, XK_numbersign, XK_numbersign, 51}, VK_OEM_5},
        {"German +", {XK_plus, XK_plus, XK_plus, 35}, VK_OEM_PLUS},
        {"German dead acute", {XK_dead_acute, XK_dead_acute, 0, 21}, VK_OEM_PLUS},
        {"German dead circumflex", {XK_dead_circumflex, XK_dead_circumflex, 0, 49}, VK_OEM_3},
        {"the key beside the left Shift", {XK_less, XK_less, XK_less, 94}, VK_OEM_102},
        {"@ with AltGr", {XK_at, XK_q, XK_q, 24}, 'Q'},
        {"euro with AltGr", {XK_EuroSign, XK_e, XK_e, 26}, 'E'},
        {"AltGr", {XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, 0, 108}, VK_RMENU},
        // German and US groups with the US group active: the letter of the
        // active group, not the first group's.
        {"US y in the second group", {XK_y, XK_y, XK_z, 29}, 'Y'},
        {"US z in the second group", {XK_z, XK_z, XK_y, 52}, 'Z'},
        {"US y with Shift in the second group", {XK_Y, XK_y, XK_z, 29}, 'Y'},
        // Layouts without Latin letters: the Latin group's letter, else the
        // letter of the key's place.
        {"Greek alpha, Latin group", {XK_Greek_alpha, XK_Greek_alpha, XK_a, 38}, 'A'},
        {"Cyrillic ya, Latin group", {XK_Cyrillic_ya, XK_Cyrillic_ya, XK_z, 52}, 'Z'},
        {"Cyrillic be on the comma key", {XK_Cyrillic_be, XK_Cyrillic_be, XK_comma, 59}, VK_OEM_COMMA},
        {"Cyrillic es alone", {XK_Cyrillic_es, XK_Cyrillic_es, 0, 54}, 'C'},
        {"Cyrillic yu alone", {XK_Cyrillic_yu, XK_Cyrillic_yu, 0, 60}, VK_OEM_PERIOD},
        // The keypad as Num Lock makes it.
        {"keypad 1, Num Lock on", {XK_KP_1, XK_KP_End, 0, 87}, VK_NUMPAD1},
        {"keypad 0, Num Lock on", {XK_KP_0, XK_KP_Insert, 0, 90}, VK_NUMPAD0},
        {"keypad 9, Num Lock on", {XK_KP_9, XK_KP_Prior, 0, 81}, VK_NUMPAD9},
        {"keypad 1, Num Lock off", {XK_KP_End, XK_KP_End, 0, 87}, VK_END},
        {"keypad decimal, Num Lock on", {XK_KP_Decimal, XK_KP_Delete, 0, 91}, VK_DECIMAL},
        {"keypad delete, Num Lock off", {XK_KP_Delete, XK_KP_Delete, 0, 91}, VK_DELETE},
        {"keypad *", {XK_KP_Multiply, XK_KP_Multiply, 0, 63}, VK_MULTIPLY},
        {"keypad +", {XK_KP_Add, XK_KP_Add, 0, 86}, VK_ADD},
        {"keypad -", {XK_KP_Subtract, XK_KP_Subtract, 0, 82}, VK_SUBTRACT},
        {"keypad /", {XK_KP_Divide, XK_KP_Divide, 0, 106}, VK_DIVIDE},
        {"keypad Enter", {XK_KP_Enter, XK_KP_Enter, 0, 104}, VK_RETURN},
        // Keys named by their symbol.
        {"F12", {XK_F12, XK_F12, 0, 96}, VK_F12},
        {"Ctrl+Alt+F1 switches the terminal", {0x1008FE01 /* XF86Switch_VT_1 */, XK_F1, 0, 67}, VK_F1},
        {"Delete", {XK_Delete, XK_Delete, 0, 119}, VK_DELETE},
        {"Backspace", {XK_BackSpace, XK_BackSpace, 0, 22}, VK_BACK},
        {"Home", {XK_Home, XK_Home, 0, 110}, VK_HOME},
        {"End", {XK_End, XK_End, 0, 115}, VK_END},
        {"Page Up", {XK_Prior, XK_Prior, 0, 112}, VK_PRIOR},
        {"Page Down", {XK_Next, XK_Next, 0, 117}, VK_NEXT},
        {"Shift+Tab", {XK_ISO_Left_Tab, XK_Tab, 0, 23}, VK_TAB},
        {"Return", {XK_Return, XK_Return, 0, 36}, VK_RETURN},
        {"Escape", {XK_Escape, XK_Escape, 0, 9}, VK_ESCAPE},
        {"space", {XK_space, XK_space, XK_space, 65}, VK_SPACE},
        {"left Shift", {XK_Shift_L, XK_Shift_L, 0, 50}, VK_SHIFT},
        {"right Ctrl", {XK_Control_R, XK_Control_R, 0, 105}, VK_CONTROL},
        {"left Alt", {XK_Alt_L, XK_Alt_L, 0, 64}, VK_MENU},
        {"Num Lock", {XK_Num_Lock, XK_Num_Lock, 0, 77}, VK_NUMLOCK},
        {"Windows key", {XK_Super_L, XK_Super_L, 0, 133}, VK_LWIN},
        {"menu key", {XK_Menu, XK_Menu, 0, 135}, VK_APPS},
        // A key of the layout's own beyond those of a PC keyboard.
        {"yen", {XK_yen, XK_yen, 0, 132}, VK_OEM_8},
        {"a key with no symbol", {0, 0, 0, 250}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pel::x11::VirtualKey(c.key), c.vk) << c.what;
}

// The digit row is the digits on a layout whose digit keys type other
// characters without Shift (French AZERTY), with Shift or without.
TEST(X11Keys, TheDigitRowIsTheDigitsWhateverItsKeysType) {
    const KeySym azerty[] = {XK_ampersand, XK_eacute,     XK_quotedbl,   XK_apostrophe, XK_parenleft,
                             XK_minus,     XK_egrave,     XK_underscore, XK_ccedilla,   XK_agrave};
    for (unsigned k = 0; k < 10; ++k) {
        const unsigned keycode = 10 + k;
        const KeySym digit = k == 9 ? XK_0 : XK_1 + k;
        const KeySym ascii = azerty[k] < 0x80 ? azerty[k] : 0;
        const int vk = k == 9 ? '0' : int('1' + k);
        EXPECT_EQ(pel::x11::VirtualKey({azerty[k], azerty[k], ascii, keycode}), vk) << "keycode " << keycode;
        EXPECT_EQ(pel::x11::VirtualKey({digit, azerty[k], ascii, keycode}), vk) << "keycode " << keycode << " with Shift";
    }
}

TEST(X11Keys, KeySymbolsStandForTheirCharacters) {
    const struct {
        KeySym sym;
        char32_t character;
    } cases[] = {
        {XK_a, U'a'},        {XK_asciitilde, U'~'},  {XK_eacute, U'\u00E9'}, {XK_ssharp, U'\u00DF'},
        {XK_EuroSign, U'\u20AC'}, {0x10003B1, U'\u03B1'}, {0x101F600, U'\U0001F600'}, {XK_KP_7, U'7'},
        {XK_KP_Decimal, U'.'}, {XK_KP_Multiply, U'*'}, {XK_F1, 0}, {XK_Shift_L, 0},
        {XK_dead_acute, 0},  {XK_BackSpace, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pel::x11::CharacterOfKeysym(c.sym), c.character) << std::hex << c.sym;
}

}  // namespace
