/*
 * Plays a content level with scripted keys and a scripted clock. startLevel fills the World and
 * the game and adds a driver whose callbacks press and release keys on the fake desktop; run then
 * hands control to the game's own loop. The level, player and driver members belong to the level
 * in play and last until endLevel.
 */
#include "tests/game/ContentLevelPlay.h"

#include <stdexcept>
#include <string>

#include "game/Player.h"
#include "game/SoundEmitter.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"
#include "world/SceneInstance.h"

namespace QEL::test {

namespace {

constexpr int countsPerSecond = 600;

}  // namespace

void ContentLevelPlay::SetUp()
{
    LevelFixture::SetUp();
    assetFolder = "assets/";
    world->setAssetPath(assetFolder);
    game->registerEntity("sound", new Sound);
    desktop.setFrequency(countsPerSecond);
    setFramesPerSecond(60);
}

void ContentLevelPlay::TearDown()
{
    endLevel();  // its objects are in the World the fixture takes down
    LevelFixture::TearDown();
}

void ContentLevelPlay::setFramesPerSecond(int framesPerSecond)
{
    // The division drops any remainder, so the rate should divide 600: 60 gives 10 counts a frame,
    // 30 gives 20. Above 600 the step would be 0.
    desktop.setCounterStep(countsPerSecond / framesPerSecond);
}

TimelineDriver& ContentLevelPlay::startLevel(int number, const Timeline& timeline, Entity* first)
{
    endLevel();
    const std::string name = "level_act" + std::to_string(number);
    SceneFile& scene = *world->getScene(name + ".qel3d");
    level.reset(world->instantiate(scene));
    spawnSceneEntities(scene, *game);
    auto players = entitiesNamed("player");
    // The level is already in place when this throws; the next endLevel, at the latest in
    // TearDown, takes it down.
    if (players.size() != 1)
        throw std::runtime_error(name + " has " + std::to_string(players.size()) + " players");
    player = static_cast<Player*>(players[0]);
    if (first)
        game->add(first);
    driver = new TimelineDriver(
        timeline, [this](int key, bool held) { held ? desktop.holdKey(key) : desktop.releaseKey(key); },
        [this] {
            gpuRecorder->clearLog();  // nothing reads them; a long run would only let them grow
            sound.clearCalls();
        });
    game->add(driver);
    return *driver;
}

int ContentLevelPlay::run()
{
    game->result = 0;  // the loop never clears it; the player sets 1 at the gate
    return game->run();
}

void ContentLevelPlay::endLevel()
{
    world->clearScene();
    game->clear();
    level.reset();
    // Both point to entities that were in the game just cleared.
    player = nullptr;
    driver = nullptr;
}

}  // namespace QEL::test
