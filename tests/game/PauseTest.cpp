// Pausing a level: P, Pause or a controller's Start stand it still under the pause screen,
// with its sounds paused, until a pause key again; Escape still leaves it. The level loop
// runs on the scripted desktop, whose counter moves 1/60 s a frame, and keys arrive at
// chosen frames.
#include <map>
#include <memory>
#include <vector>

#include "game/PauseScreen.h"
#include "game/Player.h"
#include "game/GameSettings.h"
#include "platform/os/VirtualKeys.h"
#include "sound/SoundSystem.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

class PauseTest : public test::LevelFixture, public FrameListener {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        desktop.setFrequency(600);
        desktop.setCounterStep(10);
        pauseScreen = std::make_unique<PauseScreen>(*world);
        game->showPause = [this](bool paused) { pauseScreen->show(paused); };
        game->pauseSounds = [](bool paused) { SoundSystem::instance()->pauseSounds(paused); };
        game->frameListener = this;
        ground(-1000, 1000, 0);
        player = &spawnPlayer({0, 15, 0});
    }

    void TearDown() override
    {
        pauseScreen.reset();
        LevelFixture::TearDown();
    }

    // What each frame showed, and the keys that arrive before the next one.
    void frameMeasured(float, OverlayLayer&) override
    {
        ages.push_back(player->age);
        shown.push_back(pauseScreen->dim.owner == world->overlay && !pauseScreen->heading.glyphs.empty());
        for (const os::Message& message : keysAt[static_cast<int>(ages.size())])
            desktop.queueMessage(message);
    }
    void keyPressed(int) override {}

    void pressAt(int frame, int key, bool repeated = false)
    {
        const os::LPARAM repeat = repeated ? os::KEY_PREVIOUSLY_DOWN : 0;
        keysAt[frame].push_back({nullptr, os::WM_KEYDOWN, static_cast<os::WPARAM>(key), 1 | repeat});
    }

    std::vector<std::string> pauseCalls() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : sound.calls())
            if (call.starts_with("setPaused(-3, "))
                calls.push_back(call);  // every sound effect
        return calls;
    }

    std::unique_ptr<PauseScreen> pauseScreen;
    Player* player = nullptr;
    std::map<int, std::vector<os::Message>> keysAt;
    std::vector<float> ages;
    std::vector<bool> shown;
};

TEST_F(PauseTest, APauseKeyStandsTheLevelStillUnderThePauseScreenUntilAPauseKeyAgain)
{
    const struct {
        int pause, resume;
    } keys[] = {{'P', 'P'}, {os::VK_PAUSE, 'P'}, {os::VK_GAMEPAD_MENU, os::VK_GAMEPAD_MENU}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.pause);
        keysAt.clear();
        ages.clear();
        shown.clear();
        sound.clearCalls();
        player->age = 0;
        pressAt(10, k.pause);
        pressAt(20, k.pause, true);  // the key held down repeats: still paused
        pressAt(40, k.resume);
        pressAt(50, os::VK_ESCAPE);
        EXPECT_EQ(game->run(), 0);

        // Frame i sees the keys queued for it, and the age its step starts from.
        ASSERT_EQ(ages.size(), 50u);
        for (int frame = 10; frame < 40; ++frame) {
            EXPECT_EQ(ages[frame + 1], ages[10]) << "no game time in frame " << frame;
            EXPECT_TRUE(shown[frame]) << frame;
        }
        EXPECT_FALSE(shown[9]);
        EXPECT_FALSE(shown[40]);
        EXPECT_NEAR(ages[41], ages[10] + frameTime, 1e-5) << "the time away is not made up";
        EXPECT_EQ(pauseCalls(), (std::vector<std::string>{"setPaused(-3, true)", "setPaused(-3, false)"}));
        EXPECT_FALSE(game->paused);
    }
}

TEST_F(PauseTest, EscapeLeavesAPausedLevelWithItsSoundsResumedAndThePauseScreenGone)
{
    pressAt(5, 'P');
    pressAt(8, os::VK_ESCAPE);
    EXPECT_EQ(game->run(), 0);
    EXPECT_TRUE(shown[7]);
    EXPECT_EQ(pauseScreen->dim.owner, nullptr);
    EXPECT_TRUE(pauseScreen->heading.glyphs.empty());
    EXPECT_EQ(pauseCalls(), (std::vector<std::string>{"setPaused(-3, true)", "setPaused(-3, false)"}));
}

// A key bound to a move keeps that meaning only: with P as the jump key, P jumps.
TEST_F(PauseTest, KeysBoundToThePlayersMovesDoNotPause)
{
    GameSettings& settings = GameSettings::instance();
    settings.jumpKey = 'P';
    settings.leftKey = os::VK_PAUSE;
    leaveOutPlayerKeys(game->pauseKeys, settings);
    EXPECT_EQ(game->pauseKeys, (std::vector<int>{os::VK_GAMEPAD_MENU}));
    pressAt(5, 'P');
    pressAt(8, os::VK_ESCAPE);
    game->run();
    EXPECT_FALSE(shown[7]);
    EXPECT_TRUE(pauseCalls().empty());
}

}  // namespace
