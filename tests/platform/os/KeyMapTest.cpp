/*
 * Runs a table of SDL key codes through keyCodesFromSdl() and compares both numbers it returns
 * with the Windows virtual-key codes.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "platform/os/SdlKeyMap.h"
#include "platform/os/VirtualKeys.h"

using namespace QEL::os;

TEST(SdlKeyMap, GivesWindowsVirtualKeyCodes)
{
    struct Case {
        SDL_Keycode key;
        // These differ only for Shift, Ctrl and Alt: the left Shift key gives VK_SHIFT here and
        // VK_LSHIFT as its sided code.
        int virtualKey, sidedKey;
    };
    // Letters take the upper-case code, so SDLK_a (97) becomes 65. Both Enter keys share 13, and
    // keys without a mapping, here F13, give 0 twice.
    const Case cases[] = {
        {SDLK_a, 65, 65},
        {SDLK_z, 90, 90},
        {SDLK_0, 48, 48},
        {SDLK_9, 57, 57},
        {SDLK_LEFT, 37, 37},
        {SDLK_UP, 38, 38},
        {SDLK_RIGHT, 39, 39},
        {SDLK_DOWN, 40, 40},
        {SDLK_RETURN, 13, 13},
        {SDLK_KP_ENTER, 13, 13},
        {SDLK_ESCAPE, 27, 27},
        {SDLK_SPACE, 32, 32},
        {SDLK_TAB, 9, 9},
        {SDLK_BACKSPACE, 8, 8},
        {SDLK_F1, 112, 112},
        {SDLK_F12, 123, 123},
        {SDLK_LSHIFT, VK_SHIFT, VK_LSHIFT},
        {SDLK_RSHIFT, VK_SHIFT, VK_RSHIFT},
        {SDLK_LCTRL, VK_CONTROL, VK_LCONTROL},
        {SDLK_RCTRL, VK_CONTROL, VK_RCONTROL},
        {SDLK_LALT, VK_MENU, VK_LMENU},
        {SDLK_RALT, VK_MENU, VK_RMENU},
        {SDLK_KP_0, 96, 96},
        {SDLK_KP_9, 105, 105},
        {SDLK_F13, 0, 0},
        {SDLK_UNKNOWN, 0, 0},
    };
    for (const Case& c : cases) {
        const KeyCodes codes = keyCodesFromSdl(c.key);
        EXPECT_EQ(codes.virtualKey, c.virtualKey) << SDL_GetKeyName(c.key);
        EXPECT_EQ(codes.sidedKey, c.sidedKey) << SDL_GetKeyName(c.key);
    }
}
