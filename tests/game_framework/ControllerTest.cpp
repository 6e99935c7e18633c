// Game controllers driving the level loop through SDL, with SDL's virtual joystick: plugged
// in and out while the loop runs, buttons and the left stick held as keys, Back leaving
// the level as Escape does.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <memory>

#include "game_framework/Game.h"
#include "platform/os/Backend.h"
#include "platform/os/Os.h"
#include "tests/game_framework/ProbeEntity.h"

using namespace QEL;

namespace {

// A virtual game controller, plugged in on construction and out on destruction.
class VirtualController {
public:
    // The checks are EXPECT because ASSERT returns from the function, which a constructor does not
    // allow. After a failure the object therefore still exists, with index -1 or a null joystick.
    VirtualController()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test controller";
        index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        EXPECT_TRUE(SDL_IsGameController(index)) << "a virtual controller has a controller mapping";
    }
    ~VirtualController()
    {
        if (joystick)
            SDL_JoystickClose(joystick);
        // SDL's device indices shift when an earlier device goes, so the stored one holds only
        // while the devices before it stay. In the test the first controller is gone before the
        // second is attached.
        SDL_JoystickDetachVirtual(index);
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    // Sets the state of the virtual device only; SDL applies it at its next joystick update, so
    // the game cannot see it at once.
    void button(SDL_GameControllerButton which, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, which, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void axis(SDL_GameControllerAxis which, int16_t value) { SDL_JoystickSetVirtualAxis(joystick, which, value); }

private:
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

bool held(int key)
{
    // The 0x8000 bit tells whether the key is down now; the other bits are ignored.
    return (os::getAsyncKeyState(key) & 0x8000) != 0;
}

TEST(Controller, DrivesTheLevelLoopAndMayComeAndGoWhileItRuns)
{
    os::setBackend(nullptr);
    EventLog log;
    Game game;
    auto* probe = new ProbeEntity("probe", log);
    game.add(probe);

    // Frame by frame: what the test does, and what it then finds.
    std::unique_ptr<VirtualController> first, second;
    std::map<std::string, bool> seen;
    // The keys are update counts, starting at 1. Most steps first record the effect of the step
    // before and then change the input, and the gaps between them give the loop time to notice the
    // change.
    const std::map<size_t, std::function<void()>> script = {
        {3, [&] { first = std::make_unique<VirtualController>(); }},
        {8, [&] { first->button(SDL_CONTROLLER_BUTTON_A, true); }},
        {12,
         [&] {
             seen["A held"] = held(os::VK_GAMEPAD_A);
             first->button(SDL_CONTROLLER_BUTTON_A, false);
         }},
        {16,
         [&] {
             seen["A released"] = !held(os::VK_GAMEPAD_A);
             first->axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
         }},
        {20,
         [&] {
             seen["stick left"] = held(os::VK_GAMEPAD_LEFT_THUMBSTICK_LEFT);
             // About 37 % of the full 32768, and the key must stay down.
             first->axis(SDL_CONTROLLER_AXIS_LEFTX, -12000);  // eased off, still past a quarter
         }},
        {24,
         [&] {
             seen["stick kept left"] = held(os::VK_GAMEPAD_LEFT_THUMBSTICK_LEFT);
             first->axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
         }},
        {28,
         [&] {
             seen["stick centred"] = !held(os::VK_GAMEPAD_LEFT_THUMBSTICK_LEFT);
             first->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         }},
        {32,
         [&] {
             seen["d-pad right"] = held(os::VK_GAMEPAD_DPAD_RIGHT);
             // Unplugged with the d-pad still pressed, so the release has to come from the loop
             // noticing the loss, not from a button event sent by the script.
             first.reset();
         }},
        {36,
         [&] {
             seen["unplugged: released"] = !held(os::VK_GAMEPAD_DPAD_RIGHT);
             second = std::make_unique<VirtualController>();
         }},
        {40, [&] { second->button(SDL_CONTROLLER_BUTTON_BACK, true); }},
        {80, [&] { game.quit = true; }},  // Back did not end the level
    };
    // Counts the probe's updates, so a long frame with several sub-steps advances it more than
    // once.
    size_t frame = 0;
    probe->onUpdate = [&](ProbeEntity&) {
        if (const auto step = script.find(++frame); step != script.end())
            step->second();
    };
    EXPECT_EQ(game.run(), 0);
    // If Back has no effect, step 80 quits the game, so the test fails here instead of running
    // forever.
    EXPECT_LT(frame, 80u) << "Back ends the level";
    // A step that was never reached has no entry, and looking it up yields false, so it fails as
    // well.
    for (const char* check : {"A held", "A released", "stick left", "stick kept left", "stick centred", "d-pad right",
                              "unplugged: released"})
        EXPECT_TRUE(seen[check]) << check;
    // Unplugs the controller before the backend is reset; left to the end of the scope, it would
    // go afterwards.
    second.reset();
    os::setBackend(nullptr);
}

}  // namespace
