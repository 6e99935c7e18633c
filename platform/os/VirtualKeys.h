// Windows virtual-key codes, the numbers key messages carry and the key state is
// queried with. Letters and digits use their upper-case character codes ('A' = 65,
// '0' = 48), so callers may write either form.
#pragma once

namespace QEL::os {

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_0 = 0x30;        // '0' .. '9' are 0x30 .. 0x39
constexpr int VK_A = 0x41;        // 'A' .. 'Z' are 0x41 .. 0x5A
constexpr int VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD9 = 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;  // .. VK_F12 = 0x7B
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// Game controller buttons and left-stick directions, as key codes of their own.
constexpr int VK_GAMEPAD_A = 0xC3;  // the south button
constexpr int VK_GAMEPAD_DPAD_UP = 0xCB;
constexpr int VK_GAMEPAD_DPAD_DOWN = 0xCC;
constexpr int VK_GAMEPAD_DPAD_LEFT = 0xCD;
constexpr int VK_GAMEPAD_DPAD_RIGHT = 0xCE;
constexpr int VK_GAMEPAD_MENU = 0xCF;  // Start
constexpr int VK_GAMEPAD_VIEW = 0xD0;  // Back
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_UP = 0xD3;
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_DOWN = 0xD4;
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT = 0xD5;
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_LEFT = 0xD6;
constexpr int VK_OEM_1 = 0xBA;       // ';'
constexpr int VK_OEM_PLUS = 0xBB;    // '='
constexpr int VK_OEM_COMMA = 0xBC;   // ','
constexpr int VK_OEM_MINUS = 0xBD;   // '-'
constexpr int VK_OEM_PERIOD = 0xBE;  // '.'
constexpr int VK_OEM_2 = 0xBF;       // '/'
constexpr int VK_OEM_3 = 0xC0;       // '`'
constexpr int VK_OEM_4 = 0xDB;       // '['
constexpr int VK_OEM_5 = 0xDC;       // '\'
constexpr int VK_OEM_6 = 0xDD;       // ']'
constexpr int VK_OEM_7 = 0xDE;       // '''

}  // namespace QEL::os
