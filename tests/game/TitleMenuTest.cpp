// The title menu on the recording device and sound backend, driven by timed keys.
#include "game/TitleMenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_framework/FrameClock.h"
#include "game_framework/Game.h"
#include "platform/audio/Backend.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/os/Os.h"
#include "sound/SoundSystem.h"
#include "tests/game/TimedDesktop.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Hardware 3-D sound with reverb, so reverb and update calls reach the backend.
const std::vector<audio::RecordingBackend::Driver> HardwareDriver{{"hardware", 0x11}};

// Puts a timed desktop in place of the operating system and a recording backend in place of the
// sound hardware, so that a test can run the menu to its end and then read what both saw. The two
// are installed as pointers to members of this object, so they have to be taken out again before
// it dies.
class TitleMenuTest : public DeviceTest {
protected:
    TitleMenuTest()
    {
        os::setBackend(&desktop);
        startSound();
        // The last frame's counter lives outside the fixture. Dropping it keeps the first frame
        // from being measured against an earlier test's clock.
        lastFrameCounter.reset();
    }
    ~TitleMenuTest() override
    {
        // The sound system stops while its backend is still installed; then both pointers are
        // cleared before the members they point to are destroyed.
        SoundSystem::shutdown();
        audio::setBackend(nullptr);
        os::setBackend(nullptr);
    }

    // A fresh backend numbers handles and channels from 1 again.
    void startSound()
    {
        // The running system has to stop first, since the assignment below overwrites the very
        // backend object it calls. The new object also starts with no recorded calls, which lets
        // the table test count sounds case by case.
        SoundSystem::shutdown();
        sound = audio::RecordingBackend(HardwareDriver);
        audio::setBackend(&sound);
        SoundSystem::instance()->init("", 44100, 16, true);
    }

    // Keeps the order of the calls. A prefix such as "setVolume(1, " needs its comma, or channel
    // 10 would match too.
    std::vector<std::string> soundCalls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        std::ranges::copy_if(sound.calls(), std::back_inserter(found),
                             [&](const std::string& call) { return call.starts_with(prefix); });
        return found;
    }

    // Handles are given out in load order: choice1.wav, choice2.wav, then the music.
    long playsOf(const char* sample) const
    {
        // Whole call texts are compared: playsOf("1") counts "playSound(-1, 1)", the sound of a
        // moved choice, and playsOf("2") the sound of a confirmed one.
        return std::ranges::count(sound.calls(), std::string("playSound(-1, ") + sample + ")");
    }

    TimedDesktop desktop;
    audio::RecordingBackend sound{HardwareDriver};
    TitleMenu menu;
};

TEST_F(TitleMenuTest, CursorKeysMoveTheChoiceWithASoundAndWrapAroundReturnAndEscapeDecide)
{
    const struct {
        const char* name;
        // Pressed half a second apart from 1.0 s on, so three keys come at 1.0, 1.5 and 2.0 s. The
        // second key of the two override rows therefore falls inside the one-second fade-out that
        // the first key started.
        std::vector<int> keys;
        int32_t selection;
        long moveSounds;
        long selectSounds;
        // What run() returns. It does not follow from the selection alone: Escape on Play gives
        // false with Play still selected.
        bool result;
    } cases[] = {
        {"Return on Play", {os::VK_RETURN}, TitleMenu::Play, 0, 1, true},
        {"down to Exit", {os::VK_DOWN, os::VK_RETURN}, TitleMenu::Exit, 1, 1, false},
        {"down twice wraps to Play", {os::VK_DOWN, os::VK_DOWN, os::VK_RETURN}, TitleMenu::Play, 2, 1, true},
        {"up from Play wraps to Exit", {os::VK_UP, os::VK_RETURN}, TitleMenu::Exit, 1, 1, false},
        {"other keys move nothing", {os::VK_LEFT, 'A', os::VK_SPACE, os::VK_RETURN}, TitleMenu::Play, 0, 1, true},
        {"Escape leaves without a sound", {os::VK_DOWN, os::VK_DOWN, os::VK_ESCAPE}, TitleMenu::Play, 2, 0, false},
        {"Escape during the fade-out overrides Play", {os::VK_RETURN, os::VK_ESCAPE}, TitleMenu::Play, 0, 1, false},
        {"Return during the fade-out overrides Escape", {os::VK_ESCAPE, os::VK_RETURN}, TitleMenu::Play, 0, 1, true},
        // A game controller: d-pad or left stick, Start as Return, Back as Escape.
        {"controller: Start on Play", {os::VK_GAMEPAD_MENU}, TitleMenu::Play, 0, 1, true},
        {"controller: d-pad down to Exit",
         {os::VK_GAMEPAD_DPAD_DOWN, os::VK_GAMEPAD_MENU},
         TitleMenu::Exit,
         1,
         1,
         false},
        {"controller: stick up wraps to Exit",
         {os::VK_GAMEPAD_LEFT_THUMBSTICK_UP, os::VK_GAMEPAD_MENU},
         TitleMenu::Exit,
         1,
         1,
         false},
        {"controller: d-pad up, stick down",
         {os::VK_GAMEPAD_DPAD_UP, os::VK_GAMEPAD_LEFT_THUMBSTICK_DOWN, os::VK_GAMEPAD_MENU},
         TitleMenu::Play,
         2,
         1,
         true},
        {"controller: Back leaves", {os::VK_GAMEPAD_VIEW}, TitleMenu::Play, 0, 0, false},
        {"controller: the A button is not Start", {os::VK_GAMEPAD_A, os::VK_RETURN}, TitleMenu::Play, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A clock and key times of its own for each case; the counter and the sound are reset with
        // it, so nothing carries over from the case before.
        TimedDesktop keys;
        os::setBackend(&keys);
        lastFrameCounter.reset();
        startSound();
        for (size_t i = 0; i < c.keys.size(); ++i)
            keys.keyAt(1.0 + 0.5 * static_cast<double>(i), c.keys[i]);

        TitleMenu shown;
        EXPECT_EQ(shown.run(), c.result);
        EXPECT_EQ(shown.selection, c.selection);
        EXPECT_EQ(playsOf("1"), c.moveSounds);
        EXPECT_EQ(playsOf("2"), c.selectSounds);
        // The chosen entry has full brightness and the other 0.65, while the bar's top edge sits
        // 0.2 lower for Exit than for Play.
        const bool onPlay = c.selection == TitleMenu::Play;
        EXPECT_EQ(shown.play.colour.x, onPlay ? 1.0f : 0.65f);
        EXPECT_EQ(shown.exit.colour.x, onPlay ? 0.65f : 1.0f);
        EXPECT_EQ(shown.bar.rect.y0, onPlay ? 0.41666666f : 0.6166667f);
        // The fixture's desktop goes back in before `keys` leaves scope, so that no pointer to a
        // dead object stays installed.
        os::setBackend(&desktop);
    }
}

// What spans the menu and the levels (the frame-time display) hears of the menu's keys
// and frames, with the menu's layer to show itself on.
TEST_F(TitleMenuTest, TellsItsFrameListenerOfKeysAndFramesOnItsLayer)
{
    struct Listener : FrameListener {
        void keyPressed(int virtualKey) override { keys.push_back(virtualKey); }
        void frameMeasured(float seconds, OverlayLayer& layer) override
        {
            time += seconds;
            layers.push_back(&layer);
        }
        std::vector<int> keys;
        std::vector<OverlayLayer*> layers;
        float time = 0;
    } listener;
    // F3 does not end the menu, yet the listener must hear it, and before Return.
    desktop.keyAt(0.5, os::VK_F1 + 2);
    desktop.keyAt(1.0, os::VK_RETURN);
    menu.frameListener = &listener;
    EXPECT_TRUE(menu.run());
    EXPECT_EQ(listener.keys, (std::vector<int>{os::VK_F1 + 2, os::VK_RETURN}));
    // all_of holds for an empty list, so this makes sure first that a frame was reported at all.
    ASSERT_FALSE(listener.layers.empty());
    EXPECT_TRUE(
        std::ranges::all_of(listener.layers, [this](OverlayLayer* layer) { return layer == menu.layer.get(); }));
    EXPECT_GT(listener.time, 2.0f) << "every frame up to the end of the fade-out";
}

// Behind Play and Exit a level's lava drifts, a fiftieth of its width a second, under
// everything else; a line at the bottom names the keys.
TEST_F(TitleMenuTest, ALevelsLavaDriftsBehindTheMenuWithALineOfItsKeys)
{
    std::vector<float> drift;
    // Samples the left texture coordinate once a frame; the differences between neighbours give
    // the speed without depending on where the drift starts.
    desktop.onFrame = [&](double) { drift.push_back(menu.backdrop.uvRect.s0); };
    desktop.keyAt(1.5, os::VK_RETURN);
    EXPECT_TRUE(menu.run());
    ASSERT_GE(drift.size(), 8u);
    for (size_t frame = 1; frame < drift.size(); ++frame)
        EXPECT_NEAR(drift[frame] - drift[frame - 1], 0.25f * 0.02f, 1e-6) << "frames of 0.25 s";
    // Both edges move together, so two widths of the texture stay in view however far it has
    // drifted.
    EXPECT_FLOAT_EQ(menu.backdrop.uvRect.s1 - menu.backdrop.uvRect.s0, 2);
    EXPECT_EQ(menu.backdrop.owner, menu.layer.get());
    EXPECT_LT(menu.backdrop.order, menu.bar.order);
    EXPECT_EQ(menu.keys.text, "Up/Down: choose   Return: confirm   Escape: leave");
    ASSERT_EQ(menu.keys.glyphs.size(), 40u) << "one per character but spaces";
    EXPECT_EQ(menu.keys.glyphs.front().owner, menu.layer.get());
    EXPECT_NEAR(menu.keys.glyphs.front().rect.x0, 1 - menu.keys.glyphs.back().rect.x1, 1e-5) << "centred";
}

TEST_F(TitleMenuTest, AQuitMessageFadesOutAndChoosesExit)
{
    // No key is pressed, so the quit message alone has to end the loop.
    desktop.quitAt(0.5);
    EXPECT_FALSE(menu.run());
}

// The black's alpha is one minus the time while fading in, and the time since Return while fading
// out. The last volumes mirror that: 191, 127 and 63 are 255 times 0.75, 0.5 and 0.25 with the
// fraction cut off.
TEST_F(TitleMenuTest, FadesInLeavesTheLastAlphaAndFadesOutOverOneSecondWithTheMusic)
{
    std::vector<float> fadeAlpha;
    desktop.onFrame = [&](double) { fadeAlpha.push_back(menu.fade.colour.w); };
    desktop.keyAt(1.5, os::VK_RETURN);
    EXPECT_TRUE(menu.run());

    // Frames of 0.25 s: in, then idle from 1 s on with the last remainder of black; Return
    // at 1.5 s restarts the clock, and the fade-out ends once it has passed one second.
    EXPECT_THAT(fadeAlpha, ElementsAre(1.0f, 0.75f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.75f, 0.75f));
    // The music plays on the first channel given out.
    EXPECT_THAT(soundCalls("setVolume(1, "), ElementsAre("setVolume(1, 256)", "setVolume(1, 153)", "setVolume(1, 191)",
                                                         "setVolume(1, 127)", "setVolume(1, 63)"));
    EXPECT_EQ(soundCalls("stopSound").size(), 3u);
}

TEST_F(TitleMenuTest, PlaysLoopingMusicUnderTheAuditoriumReverbAndUpdatesSoundEveryFrame)
{
    // Return at time 0 keeps the run about as short as the fade-out.
    desktop.keyAt(0.0, os::VK_RETURN);
    menu.run();
    // The two samples take handles 1 and 2, which is why the music stream is handle 3 in the calls
    // below.
    EXPECT_THAT(soundCalls("sampleLoad"), ElementsAre("sampleLoad(\"assets/choice1.wav\", 0x1001)",
                                                      "sampleLoad(\"assets/choice2.wav\", 0x1001)"));
    EXPECT_THAT(soundCalls("stream"), testing::IsSupersetOf({"streamOpen(\"assets/menu.mp3\", 0x1)",
                                                             "streamSetMode(3, 0x2)", "streamPlay(-1, 3)"}));
    // Environment 6 is also what the trigger zone tests expect of a zone whose sound is
    // "auditorium".
    EXPECT_THAT(soundCalls("reverbSetProperties"), ElementsAre("reverbSetProperties(6, 21.6)"));
    // One frame is presented without a sound update, hence the difference of one.
    EXPECT_EQ(soundCalls("update").size(), device.linesStartingWith("present").size() - 1);
}

}  // namespace
}  // namespace QEL::test
