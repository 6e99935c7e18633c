// Internal to the SDL backend: game controllers (SDL's GameController) as keys. The d-pad,
// the south button, Start and Back are keys of their own (VK_GAMEPAD_*), and so is each
// direction of the left stick once it is pushed past half way. Controllers may come and
// go while the program runs; each keeps its own held keys.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

union SDL_Event;

namespace QEL::os {

class SdlControllers {
public:
    // Called for every key a controller presses (true) or releases (false).
    using KeySink = std::function<void(int virtualKey, bool pressed)>;

    SdlControllers();
    ~SdlControllers();
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    // Takes the controllers' events; others are left alone.
    void handle(const SDL_Event& event, const KeySink& sink);
    bool isHeld(int virtualKey) const;

private:
    void setKey(int32_t controller, int virtualKey, bool pressed, const KeySink& sink);
    void moveStick(int32_t controller, uint8_t axis, int16_t value, const KeySink& sink);

    bool started = false;
    std::map<int32_t, void*> opened;            // by instance id: SDL_GameController*
    std::map<int32_t, std::set<int>> heldKeys;  // by instance id
};

}  // namespace QEL::os
