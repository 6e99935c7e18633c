// The level loop in a real window on a display of its own, bare or with a window manager:
// when another window takes the keyboard, the level stands still, every key counts as
// released and sound pauses; when the keyboard comes back, the level goes on. Each step
// waits for what it needs (the window shown, the key seen as held, the focus events
// arrived), never for a number of frames, so a loaded machine only makes it slower.
// Before Xlib, whose macros (None, Bool, ...) clash with its names.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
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
// How long anything may take on a machine loaded by other programs.
constexpr auto Patience = std::chrono::seconds(60);

bool held(int key)
{
    return (os::getAsyncKeyState(key) & 0x8000) != 0;
}

// Polls the condition until it holds; false when Patience runs out first.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = Clock::now() + Patience;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether the window has the keyboard as far as the messages taken so far tell.
class FocusMessages {
public:
    // Takes every pending message before the level runs, noting focus changes.
    void take()
    {
        os::Message message;
        while (os::peekMessage(message, os::PM_REMOVE)) {
            if (message.message == os::WM_SETFOCUS)
                focused = true;
            if (message.message == os::WM_KILLFOCUS)
                focused = false;
        }
    }
    bool focused = false;
};

TEST(FocusOnDesktop, TheLevelStandsStillWhileAnotherWindowHasTheKeyboard)
{
    os::setBackend(nullptr);
    ASSERT_TRUE(os::registerClass({"level", os::defWindowProc}));
    os::HWND window = os::createWindow({.className = "level", .title = LevelTitle, .width = 320, .height = 240});
    ASSERT_NE(window, nullptr);
    os::showWindow(window, true);

    test::XServerView screen;
    FocusMessages before;
    std::optional<test::XServerView::WindowState> shown;
    ASSERT_TRUE(waitFor([&] {
        before.take();
        shown = screen.viewableWindowState(LevelTitle);
        return shown.has_value();
    })) << "the level's window was never shown";
    screen.focus(shown->id);
    // The level starts once its window has the keyboard and every focus event on the way
    // there has arrived: a late one would pause the level of its own accord.
    ASSERT_TRUE(waitFor([&] {
        before.take();
        return before.focused && screen.focusedWindow() == shown->id;
    })) << "the level's window never had the keyboard";

    EventLog log;
    Game game;
    auto* probe = new ProbeEntity("probe", log);
    game.add(probe);
    std::vector<bool> soundPauses;
    std::atomic<bool> paused = false;
    Clock::time_point pausedAt{};
    game.pauseSounds = [&](bool pause) {
        soundPauses.push_back(pause);
        if (pause)
            pausedAt = Clock::now();
        paused = pause;
    };

    std::vector<Clock::time_point> updates;
    const auto start = Clock::now();
    Clock::time_point back{};
    bool heldBeforeAway = false;
    std::thread thief;
    size_t updatesAfterResume = 0;
    probe->onUpdate = [&](ProbeEntity&) {
        updates.push_back(Clock::now());
        if (updates.size() == 1)
            screen.setKey(XK_a, true);
        if (!heldBeforeAway && held('A')) {
            heldBeforeAway = true;
            // Another program takes the keyboard; once the level has paused, and a while
            // later, the player comes back.
            thief = std::thread([&back, &paused, id = shown->id] {
                test::XServerView other;
                const unsigned long otherWindow = other.takeFocus();
                waitFor([&] { return paused && other.focusedWindow() == otherWindow; });
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                back = Clock::now();
                other.focus(id);
            });
        }
        if (soundPauses.size() == 2)
            ++updatesAfterResume;
        if (updatesAfterResume == 3 || Clock::now() - start > Patience)
            game.quit = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    game.run();
    if (thief.joinable())
        thief.join();
    screen.setKey(XK_a, false);

    ASSERT_TRUE(heldBeforeAway) << "the key typed into the level's window was never held";
    EXPECT_FALSE(held('A')) << "the key counts as released once the window lost the keyboard";
    EXPECT_EQ(soundPauses, (std::vector<bool>{true, false}));
    ASSERT_EQ(updatesAfterResume, 3u) << "the level went on";
    // The frame under way when the keyboard went may finish; none runs while it is away.
    const auto whileAway = [&](Clock::time_point update) { return update > pausedAt && update < back; };
    EXPECT_EQ(std::count_if(updates.begin(), updates.end(), whileAway), 0);

    os::setBackend(nullptr);
}

}  // namespace
