// A message of the first level read back from the screen as a player sees it: the level
// drawn for real (per-pixel lighting and glow at 640 x 480, the "d3d9" module on OpenGL)
// with the ninja at its start, inside the welcome message's zone. The text has to read
// as words: capitals tall enough, letters of a word close together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "collision/Camera.h"
#include "game/CollisionEntity.h"
#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "game/LevelLooks.h"
#include "game/LevelTitle.h"
#include "game/LoadingScreen.h"
#include "game/Player.h"
#include "game_framework/Game.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::test {
namespace {

constexpr int width = 640;
constexpr int height = 480;

// How a message zone lays its text out (screen units): the top-left corner, the
// character height and the advance of a character, a quarter narrower than its cell.
constexpr float textX = 0.05f, textY = 0.025f, lineHeight = 0.025f;
constexpr float advance = 0.75f * lineHeight * height / width;

class MessageText : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings::instance() = GameSettings::startUpValues();
        GameSettings settings = GameSettings::instance();
        settings.width = width;
        settings.height = height;
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        RenderDevice* device = RenderSystem::instance().createDevice();
        device->create(width, height, 1, 3, 0, 0);
        const LevelLook& look = *findLevelLook("level_act1.qel3d");
        world = std::make_unique<World>();
        world->clearColour = look.clearColour;
        world->fogDensity = look.fogDensity;
        world->setUp(device, settings);
        world->setAssetPath("assets/");
        world->camera->setPerspective(60, 1.333f, 1, 1000);
        game = std::make_unique<Game>();
        game->setWorld(world.get());
        game->registerEntity("player", new Player);
        game->registerEntity("collision", new CollisionEntity);
    }

    void TearDown() override
    {
        level.reset();
        world->clearScene();
        game.reset();
        clearParticleMaterials();  // they hold this World's textures
        world.reset();
        resetOverlayResources();
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }

    // The first level with its player and zones (its sound emitters play no part here).
    Player& playLevelOne()
    {
        SceneFile& scene = *world->getScene("level_act1.qel3d");
        level.reset(world->instantiate(scene));
        SceneFile figures;
        for (const SceneEntityRecord& record : scene.entityRecords)
            if (record.typeName == "player" || record.typeName == "collision")
                figures.entityRecords.push_back(record);
        spawnSceneEntities(figures, *game);
        for (Entity* entity : game->entities)
            if (entity->getName() == "player")
                return static_cast<Player&>(*entity);
        throw std::runtime_error("level 1 has no player");
    }

    const CollisionEntity* shownMessage()
    {
        for (Entity* entity : game->entities)
            if (entity->getName() == "CollisionEntity" && static_cast<CollisionEntity*>(entity)->playerWasInside)
                return static_cast<CollisionEntity*>(entity);
        return nullptr;
    }

    std::unique_ptr<World> world;
    std::unique_ptr<Game> game;
    std::unique_ptr<SceneInstance> level;
};

// Grey levels of the read-back frame, row 0 at the top.
struct Screen {
    std::vector<float> grey;

    float at(int x, int y) const { return grey[size_t(y) * width + size_t(x)]; }
};

Screen readScreen()
{
    const std::vector<uint8_t> rgba = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
    Screen screen;
    for (size_t i = 0; i < size_t(width) * height; ++i)
        screen.grey.push_back((rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / (3 * 255.0f));
    return screen;
}

// One text line's band of the screen: which pixels are ink, half way between the panel
// behind the text and the brightest stroke.
struct LineInk {
    int top = 0, bottom = 0;
    std::vector<bool> ink;  // rows top..bottom, all columns

    bool at(int x, int y) const { return ink[size_t(y - top) * width + size_t(x)]; }

    bool columnHasInk(int x) const
    {
        for (int y = top; y < bottom; ++y)
            if (at(x, y))
                return true;
        return false;
    }
};

LineInk inkOfLine(const Screen& screen, int line)
{
    LineInk band;
    band.top = static_cast<int>((textY + line * lineHeight) * height);
    band.bottom = static_cast<int>((textY + (line + 1) * lineHeight) * height);
    std::vector<float> values;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = 0; x < width; ++x)
            values.push_back(screen.at(x, y));
    std::vector<float> sorted = values;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const float panel = sorted[sorted.size() / 2];
    const float stroke = *std::max_element(values.begin(), values.end());
    for (float v : values)
        band.ink.push_back(v > (panel + stroke) / 2);
    return band;
}

// The screen columns of the character in a text column.
std::pair<int, int> characterColumns(int column)
{
    const float left = textX + column * advance;
    return {static_cast<int>(left * width), static_cast<int>((left + advance) * width)};
}

// The widest run of columns without ink between the first and the last inked column of
// a stretch of the line.
int widestGapInside(const LineInk& band, int left, int right)
{
    int inkLeft = left, inkRight = right - 1;
    while (inkLeft < right && !band.columnHasInk(inkLeft))
        ++inkLeft;
    while (inkRight > inkLeft && !band.columnHasInk(inkRight))
        --inkRight;
    int gap = 0, widest = 0;
    for (int x = inkLeft; x <= inkRight; ++x) {
        gap = band.columnHasInk(x) ? 0 : gap + 1;
        widest = std::max(widest, gap);
    }
    return widest;
}

TEST_F(MessageText, TheWelcomeReadsAsWordsOfCapitalsAtLeastEightPixelsTallWithGapsOfAtMostThree)
{
    Player& player = playLevelOne();
    for (int frame = 0; frame < 3; ++frame)
        game->step(1.0f / 60);
    player.fadeTime = 2;  // past the fade-in
    game->step(1.0f / 60);
    const CollisionEntity* zone = shownMessage();
    ASSERT_NE(zone, nullptr) << "the ninja starts inside the welcome message";
    const Screen screen = readScreen();

    // The shortest capital and the widest gap inside a word, over the whole message.
    int shortestCapital = height, widestGap = 0, capitals = 0, words = 0;
    std::string shortestOne, widestIn;
    std::istringstream lines(zone->message);
    std::string text;
    for (int line = 0; std::getline(lines, text); ++line) {
        const LineInk band = inkOfLine(screen, line);
        for (size_t column = 0; column < text.size(); ++column) {
            if (!std::isupper(static_cast<unsigned char>(text[column])))
                continue;
            auto [left, right] = characterColumns(static_cast<int>(column));
            int first = -1, last = -1;
            for (int y = band.top; y < band.bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (band.at(x, y))
                        last = y, first = first < 0 ? y : first;
            if (last - first + 1 < shortestCapital)
                shortestCapital = last - first + 1, shortestOne = text[column];
            ++capitals;
        }
        for (size_t start = 0; start < text.size();) {
            size_t end = start;
            while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
                ++end;
            if (end - start >= 2) {
                const int gap = widestGapInside(band, characterColumns(static_cast<int>(start)).first,
                                                characterColumns(static_cast<int>(end - 1)).second);
                if (gap > widestGap)
                    widestGap = gap, widestIn = text.substr(start, end - start);
                ++words;
            }
            start = std::max(end, start + 1);
        }
    }
    std::printf("capitals at least %d px tall (%s), gaps inside words at most %d px (%s)\n", shortestCapital,
                shortestOne.c_str(), widestGap, widestIn.c_str());
    EXPECT_GE(capitals, 2);
    EXPECT_GE(words, 8);
    EXPECT_GE(shortestCapital, 8) << "the capital " << shortestOne;
    EXPECT_LE(widestGap, 3) << "in the word " << widestIn;
}

// The brightest grey in the rows from `top` to `bottom` (screen units), and how many
// pixels there are brighter than half of it.
struct Band {
    float brightest = 0;
    int bright = 0;
};

Band bandOf(const Screen& screen, float top, float bottom)
{
    Band band;
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
        for (int x = 0; x < width; ++x)
            band.brightest = std::max(band.brightest, screen.at(x, y));
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
        for (int x = 0; x < width; ++x)
            band.bright += screen.at(x, y) > band.brightest / 2;
    return band;
}

// Before a level is loaded, its title shows over black at once; the level (here only its
// ninja, over the level's clear colour) then fades in under it, and it goes after three
// seconds.
TEST_F(MessageText, ALevelsTitleShowsOverBlackAtOnceAndStaysThroughItsFadeIn)
{
    auto* title = new LevelTitle("Level 1", "The Cave Mouth");
    game->add(title);
    world->renderFrame();
    Screen screen = readScreen();
    EXPECT_EQ(bandOf(screen, 0, 0.63f).brightest, 0) << "black above the title";
    EXPECT_EQ(bandOf(screen, 0.79f, 1).brightest, 0) << "and below it";
    const Band titleBand = bandOf(screen, 0.63f, 0.79f);
    EXPECT_GT(titleBand.brightest, 0.5f);
    EXPECT_GT(titleBand.bright, 500) << "two lines of letters";

    SceneFile ninja;
    ninja.entityRecords.push_back({"player", {{0, 0, 0}, {}, 1}, {}});
    spawnSceneEntities(ninja, *game);
    for (int frame = 0; frame < 70; ++frame)
        game->step(1.0f / 60);
    screen = readScreen();
    EXPECT_GT(bandOf(screen, 0, 0.3f).brightest, 0.05f) << "the level shows: the black is gone";
    EXPECT_NEAR(title->age, 70.0f / 60, 1e-4) << "shown through the fade-in";
    EXPECT_FALSE(title->name.glyphs.empty());
    for (int frame = 0; frame < 120; ++frame)
        game->step(1.0f / 60);
    EXPECT_EQ(game->find("LevelTitle"), nullptr) << "gone after three seconds";
}

TEST_F(MessageText, TheLoadingScreenIsBlackWithItsLine)
{
    LoadingScreen loading;
    loading.show("Loading level 2 of 6");
    const Screen screen = readScreen();
    EXPECT_EQ(bandOf(screen, 0, 0.6f).brightest, 0);
    EXPECT_EQ(bandOf(screen, 0.64f, 1).brightest, 0);
    const Band line = bandOf(screen, 0.6f, 0.64f);
    EXPECT_GT(line.brightest, 0.5f);
    EXPECT_GT(line.bright, 150);
}

}  // namespace
}  // namespace QEL::test
