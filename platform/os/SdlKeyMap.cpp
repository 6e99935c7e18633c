/*
 * Translates an SDL key code to the virtual-key code for messages and the sided code for held-key
 * tracking. Letters, digits and F1 to F12 are computed by offset; other keys are looked up in a
 * table, and a key found in neither yields two zeros.
 */
#include "platform/os/SdlKeyMap.h"

#include <array>

#include "platform/os/VirtualKeys.h"

namespace QEL::os {

namespace {

// The two codes differ for Shift, Control and Alt: the left Shift sends VK_SHIFT but is held as
// VK_LSHIFT, so releasing it leaves a held right Shift in place.
struct KeyRow {
    SDL_Keycode key;
    int virtualKey;
    int sidedKey;
};

// Both Enter keys lead to VK_RETURN, so they count as a single held key. The keypad digits are
// listed one by one because SDL places 0 after 9, while Windows places it before 1.
constexpr std::array keyRows{
    KeyRow{SDLK_BACKSPACE, VK_BACK, VK_BACK},
    KeyRow{SDLK_TAB, VK_TAB, VK_TAB},
    KeyRow{SDLK_RETURN, VK_RETURN, VK_RETURN},
    KeyRow{SDLK_KP_ENTER, VK_RETURN, VK_RETURN},
    KeyRow{SDLK_LSHIFT, VK_SHIFT, VK_LSHIFT},
    KeyRow{SDLK_RSHIFT, VK_SHIFT, VK_RSHIFT},
    KeyRow{SDLK_LCTRL, VK_CONTROL, VK_LCONTROL},
    KeyRow{SDLK_RCTRL, VK_CONTROL, VK_RCONTROL},
    KeyRow{SDLK_LALT, VK_MENU, VK_LMENU},
    KeyRow{SDLK_RALT, VK_MENU, VK_RMENU},
    KeyRow{SDLK_PAUSE, VK_PAUSE, VK_PAUSE},
    KeyRow{SDLK_CAPSLOCK, VK_CAPITAL, VK_CAPITAL},
    KeyRow{SDLK_ESCAPE, VK_ESCAPE, VK_ESCAPE},
    KeyRow{SDLK_SPACE, VK_SPACE, VK_SPACE},
    KeyRow{SDLK_PAGEUP, VK_PRIOR, VK_PRIOR},
    KeyRow{SDLK_PAGEDOWN, VK_NEXT, VK_NEXT},
    KeyRow{SDLK_END, VK_END, VK_END},
    KeyRow{SDLK_HOME, VK_HOME, VK_HOME},
    KeyRow{SDLK_LEFT, VK_LEFT, VK_LEFT},
    KeyRow{SDLK_UP, VK_UP, VK_UP},
    KeyRow{SDLK_RIGHT, VK_RIGHT, VK_RIGHT},
    KeyRow{SDLK_DOWN, VK_DOWN, VK_DOWN},
    KeyRow{SDLK_INSERT, VK_INSERT, VK_INSERT},
    KeyRow{SDLK_DELETE, VK_DELETE, VK_DELETE},
    KeyRow{SDLK_KP_0, VK_NUMPAD0, VK_NUMPAD0},
    KeyRow{SDLK_KP_1, VK_NUMPAD0 + 1, VK_NUMPAD0 + 1},
    KeyRow{SDLK_KP_2, VK_NUMPAD0 + 2, VK_NUMPAD0 + 2},
    KeyRow{SDLK_KP_3, VK_NUMPAD0 + 3, VK_NUMPAD0 + 3},
    KeyRow{SDLK_KP_4, VK_NUMPAD0 + 4, VK_NUMPAD0 + 4},
    KeyRow{SDLK_KP_5, VK_NUMPAD0 + 5, VK_NUMPAD0 + 5},
    KeyRow{SDLK_KP_6, VK_NUMPAD0 + 6, VK_NUMPAD0 + 6},
    KeyRow{SDLK_KP_7, VK_NUMPAD0 + 7, VK_NUMPAD0 + 7},
    KeyRow{SDLK_KP_8, VK_NUMPAD0 + 8, VK_NUMPAD0 + 8},
    KeyRow{SDLK_KP_9, VK_NUMPAD0 + 9, VK_NUMPAD0 + 9},
    KeyRow{SDLK_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY},
    KeyRow{SDLK_KP_PLUS, VK_ADD, VK_ADD},
    KeyRow{SDLK_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT},
    KeyRow{SDLK_KP_PERIOD, VK_DECIMAL, VK_DECIMAL},
    KeyRow{SDLK_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE},
    KeyRow{SDLK_SEMICOLON, VK_OEM_1, VK_OEM_1},
    KeyRow{SDLK_EQUALS, VK_OEM_PLUS, VK_OEM_PLUS},
    KeyRow{SDLK_COMMA, VK_OEM_COMMA, VK_OEM_COMMA},
    KeyRow{SDLK_MINUS, VK_OEM_MINUS, VK_OEM_MINUS},
    KeyRow{SDLK_PERIOD, VK_OEM_PERIOD, VK_OEM_PERIOD},
    KeyRow{SDLK_SLASH, VK_OEM_2, VK_OEM_2},
    KeyRow{SDLK_BACKQUOTE, VK_OEM_3, VK_OEM_3},
    KeyRow{SDLK_LEFTBRACKET, VK_OEM_4, VK_OEM_4},
    KeyRow{SDLK_BACKSLASH, VK_OEM_5, VK_OEM_5},
    KeyRow{SDLK_RIGHTBRACKET, VK_OEM_6, VK_OEM_6},
    KeyRow{SDLK_QUOTE, VK_OEM_7, VK_OEM_7},
};

// SDL numbers letters, digits and F1..F12 consecutively, as Windows does.
int rangedVirtualKey(SDL_Keycode key)
{
    // SDL's letter codes are lower case, Windows' upper case: 'c' is 97 + 2, giving 0x41 + 2 =
    // 0x43, 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return VK_A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return VK_0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    // 0 can stand for no match because the ranges above start at 0x30, 0x41 and 0x70.
    return 0;
}

}  // namespace

KeyCodes keyCodesFromSdl(SDL_Keycode key)
{
    if (const int ranged = rangedVirtualKey(key))
        return KeyCodes{ranged, ranged};
    for (const KeyRow& row : keyRows)
        if (row.key == key)
            return KeyCodes{row.virtualKey, row.sidedKey};
    // SdlBackend::handleKey drops a key whose virtualKey is 0, so it sends no message and is not
    // recorded as held.
    return KeyCodes{};
}

}  // namespace QEL::os
