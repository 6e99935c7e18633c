// Internal to the SDL backend: SDL key codes to Windows virtual-key codes.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace QEL::os {

struct KeyCodes {
    int virtualKey = 0;  // what key messages carry; 0 for a key without a code
    int sidedKey = 0;    // VK_LSHIFT and its kin for the two-sided modifiers, else virtualKey
};

KeyCodes keyCodesFromSdl(SDL_Keycode key);

}  // namespace QEL::os
