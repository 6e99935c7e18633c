// F3's frame-time display in a level loop: shown and hidden by the key, averaged over half
// a second, and back on the World's overlay after a level empties it.
#include <algorithm>

#include "game/FrameTimeDisplay.h"
#include "game_framework/FrameClock.h"
#include "graphics/OverlayLayer.h"
#include "platform/os/VirtualKeys.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

// Ends the level loop after a number of updates (one a frame at 60 frames a second).
class FrameCounter : public Entity {
public:
    explicit FrameCounter(int frames) : framesLeft(frames) {}
    Entity* create() override { return nullptr; }
    std::string getName() override { return "FrameCounter"; }
    void beginFrame() override {}
    void update(float) override
    {
        if (--framesLeft == 0)
            game->quit = true;
    }

private:
    int framesLeft;
};

class FrameTimeDisplayTest : public test::LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        display = std::make_unique<FrameTimeDisplay>(*world);
        game->frameListener = display.get();
        desktop.setFrequency(600);
        desktop.setCounterStep(10);  // 60 frames a second, one step each
        lastFrameCounter.reset();
    }

    void TearDown() override
    {
        display.reset();
        LevelFixture::TearDown();
    }

    void play(int frames)
    {
        game->add(new FrameCounter(frames));
        game->run();
        game->clear();
    }

    // The display's glyphs in the World's overlay layer.
    size_t glyphsShown() const
    {
        const auto& elements = world->overlay->elements();
        return static_cast<size_t>(std::count_if(elements.begin(), elements.end(), [this](const OverlayElement* e) {
            return !display->text.glyphs.empty() && e >= &display->text.glyphs.front() &&
                   e <= &display->text.glyphs.back();
        }));
    }

    std::unique_ptr<FrameTimeDisplay> display;
};

TEST_F(FrameTimeDisplayTest, F3ShowsTheAveragedFrameTimeAndF3HidesIt)
{
    play(10);
    EXPECT_FALSE(display->visible);
    EXPECT_EQ(glyphsShown(), 0u) << "hidden until F3";

    desktop.queueKeyDown(os::VK_F1 + 2);
    play(90);  // the first frame of a loop also counts the time since the last loop
    EXPECT_TRUE(display->visible);
    EXPECT_EQ(display->text.text, "60 fps  16.7 ms");
    EXPECT_EQ(glyphsShown(), std::string("60fps16.7ms").size()) << "one glyph per character but the spaces";

    desktop.queueKeyDown(os::VK_F1 + 2);
    play(5);
    EXPECT_FALSE(display->visible);
    EXPECT_EQ(glyphsShown(), 0u);
}

TEST_F(FrameTimeDisplayTest, ComesBackOnTheOverlayAfterANewLevelEmptiedIt)
{
    desktop.queueKeyDown(os::VK_F1 + 2);
    play(5);
    ASSERT_GT(glyphsShown(), 0u);
    world->clearScene();  // what every level change does
    EXPECT_EQ(glyphsShown(), 0u);
    play(1);
    EXPECT_GT(glyphsShown(), 0u);
}

}  // namespace
