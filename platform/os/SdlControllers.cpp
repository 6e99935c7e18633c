/*
 * Turns SDL game controller events into key presses and releases. Events enter through handle;
 * buttons map straight to a key, stick motion goes through moveStick's two thresholds, and both
 * end in setKey, which updates the controller's held set and calls the sink on a change. isHeld
 * reads those same sets, so messages and key state agree.
 */
#include "platform/os/SdlControllers.h"

#include <SDL2/SDL.h>

#include "platform/os/VirtualKeys.h"

namespace QEL::os {

namespace {

struct ButtonKey {
    SDL_GameControllerButton button;
    int virtualKey;
};

constexpr ButtonKey buttonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, VK_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, VK_GAMEPAD_MENU},
    {SDL_CONTROLLER_BUTTON_BACK, VK_GAMEPAD_VIEW},
};

// A stick direction counts as pressed past half way and released again below a quarter,
// so a stick resting near the line does not chatter.
constexpr int pressedBeyond = 16384;
constexpr int releasedWithin = 8192;

struct StickKeys {
    SDL_GameControllerAxis axis;
    int negative, positive;  // SDL's y axis points down
};

constexpr StickKeys stickKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT},
    {SDL_CONTROLLER_AXIS_LEFTY, VK_GAMEPAD_LEFT_THUMBSTICK_UP, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN},
};

}  // namespace

// SDL counts subsystem starts, so the destructor quits the subsystem just when this start
// succeeded.
SdlControllers::SdlControllers() : started(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlControllers::~SdlControllers()
{
    for (const auto& [id, controller] : opened)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::handle(const SDL_Event& event, const KeySink& sink)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, but later events carry the instance id,
        // so the map is keyed by the id asked of the opened controller.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
            opened[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        const int32_t id = event.cdevice.which;
        // Releases go out for keys still down, since an unplugged controller sends none later. The
        // loop walks a copy because setKey erases from the set itself.
        for (const int key : std::set<int>(heldKeys[id]))
            setKey(id, key, false, sink);
        heldKeys.erase(id);
        if (const auto found = opened.find(id); found != opened.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
            opened.erase(found);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        for (const ButtonKey& row : buttonKeys)
            if (row.button == event.cbutton.button)
                setKey(event.cbutton.which, row.virtualKey, event.type == SDL_CONTROLLERBUTTONDOWN, sink);
        break;
    case SDL_CONTROLLERAXISMOTION:
        moveStick(event.caxis.which, event.caxis.axis, event.caxis.value, sink);
        break;
    default:
        break;
    }
}

void SdlControllers::moveStick(int32_t controller, uint8_t axis, int16_t value, const KeySink& sink)
{
    for (const StickKeys& row : stickKeys) {
        if (row.axis != axis)
            continue;
        // A reference, so the checks below see what setKey has just changed. With right held at
        // 20000, a value of 10000 keeps it and 8000 releases it; a jump to -20000 presses left,
        // then releases right.
        const std::set<int>& held = heldKeys[controller];
        if (value <= -pressedBeyond)
            setKey(controller, row.negative, true, sink);
        if (value > -releasedWithin && held.contains(row.negative))
            setKey(controller, row.negative, false, sink);
        if (value >= pressedBeyond)
            setKey(controller, row.positive, true, sink);
        if (value < releasedWithin && held.contains(row.positive))
            setKey(controller, row.positive, false, sink);
    }
}

void SdlControllers::setKey(int32_t controller, int virtualKey, bool pressed, const KeySink& sink)
{
    std::set<int>& held = heldKeys[controller];
    // Stick motion repeats while a direction is held; without this check each motion event past
    // the threshold would send another press.
    if (pressed == held.contains(virtualKey))
        return;
    if (pressed)
        held.insert(virtualKey);
    else
        held.erase(virtualKey);
    sink(virtualKey, pressed);
}

bool SdlControllers::isHeld(int virtualKey) const
{
    // One controller holding the key is enough, even if another has just released it.
    for (const auto& [id, held] : heldKeys)
        if (held.contains(virtualKey))
            return true;
    return false;
}

}  // namespace QEL::os
