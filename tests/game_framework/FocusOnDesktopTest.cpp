// The level loop in a real window on a display of its own, bare or with a window manager:
// when another window takes the keyboard, the level stands still, every key counts as
// released and sound pauses; when the keyboard comes back, the level goes on.
// Before Xlib, whose macros (None, Bool, ...) clash with its names.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

#include "game_framework/Game.h"
#include "platform/os/Backend.h"
#include "platform/os/Os.h"
#include "tests/game_framework/ProbeEntity.h"
#include "tests/platform/desktop/XServerView.h"

using namespace QEL;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* LevelTitle = "focus test level";

bool held(int key) { return (os::getAsyncKeyState(key) & 0x8000) != 0; }

TEST(FocusOnDesktop, TheLevelStandsStillWhileAnotherWindowHasTheKeyboard) {
    os::setBackend(nullptr);
    ASSERT_TRUE(os::registerClass({"level", os::defWindowProc}));
    os::HWND window = os::createWindow({.className = "level", .title = LevelTitle, .width = 320, .height = 240});
    ASSERT_NE(window, nullptr);
    os::showWindow(window, true);

    test::XServerView screen;
    std::optional<test::XServerView::WindowState> shown;
    for (int tries = 0; tries < 250 && !shown; ++tries) {
        os::Message message;
        while (os::peekMessage(message, os::PM_REMOVE)) {}
        shown = screen.viewableWindowState(LevelTitle);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(shown) << "the level's window was never shown";
    screen.focus(shown->id);

    EventLog log;
    Game game;
    auto* probe = new ProbeEntity("probe", log);
    game.add(probe);
    std::vector<bool> soundPauses;
    game.pauseSounds = [&](bool paused) { soundPauses.push_back(paused); };

    std::vector<Clock::time_point> updates;
    Clock::time_point away{}, back{};
    bool heldBeforeAway = false;
    std::thread thief;
    probe->onUpdate = [&](ProbeEntity&) {
        updates.push_back(Clock::now());
        const size_t frame = updates.size();
        if (frame == 5) screen.setKey(XK_a, true);
        if (frame == 60) {
            heldBeforeAway = held('A');
            // Another program takes the keyboard for 0.6 s, then the player comes back.
            away = Clock::now();
            thief = std::thread([&back, id = shown->id] {
                test::XServerView other;
                other.takeFocus();
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                back = Clock::now();
                other.focus(id);
            });
        }
        if (back != Clock::time_point{} && updates.back() > back + std::chrono::milliseconds(300)) game.quit = true;
        if (Clock::now() - away > std::chrono::seconds(10) && frame > 60) game.quit = true;  // never came back
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    game.run();
    thief.join();
    screen.setKey(XK_a, false);

    EXPECT_TRUE(heldBeforeAway) << "the key typed into the level's window was held";
    EXPECT_FALSE(held('A')) << "the key counts as released once the window lost the keyboard";
    // Frames that were under way when the keyboard went may finish; none runs while it is away.
    int framesWhileAway = 0;
    for (const Clock::time_point update : updates)
        framesWhileAway += update > away + std::chrono::milliseconds(200) && update < back;
    EXPECT_EQ(framesWhileAway, 0);
    EXPECT_EQ(soundPauses, (std::vector<bool>{true, false}));
    EXPECT_GT(updates.back(), back) << "the level went on";

    os::setBackend(nullptr);
}

}  // namespace
