/*
 * Checks spawnSceneEntities by registering probe entities in a Game, spawning hand-built scene
 * records and comparing the log of what was called. The registered probe and the copies it creates
 * append to one shared log, so the order across entities can be compared as well. A second test
 * covers a type that has no registration.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "game_framework/Game.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"

namespace QEL {
namespace {

using Calls = std::vector<std::string>;

// Logs the calls that spawning makes, as "name:call".
class SpawnProbe : public Entity {
public:
    SpawnProbe(std::string name, Calls& calls) : name(std::move(name)), calls(calls) {}
    // The copy keeps the name and the same log by reference, so that log has to outlive both.
    Entity* create() override { return new SpawnProbe(name, calls); }
    void onCreate() override { calls.push_back(name + ":onCreate"); }
    void beginFrame() override {}
    std::string getName() override { return name; }
    void place(const EntityPlacement& placement) override
    {
        calls.push_back(name + ":place " + std::to_string(static_cast<int>(placement.position.x)));
    }
    void setProperty(std::string key, std::string value) override { calls.push_back(name + ":" + key + "=" + value); }

    std::string name;
    Calls& calls;
};

SceneEntityRecord record(const std::string& type, float x, PropertySet properties = {})
{
    return {type, {{x, 0, 0}, {}, 1}, std::move(properties)};
}

TEST(SpawnSceneEntities, EachRecordIsCreatedAddedPlacedThenGivenItsPropertiesInKeyOrder)
{
    Calls calls;
    Game game;
    game.registerEntity("zombie", new SpawnProbe("Zombie", calls));
    game.registerEntity("sound", new SpawnProbe("Sound", calls));
    SceneFile scene;
    scene.entityRecords = {record("zombie", 7, {{"speed", "2"}, {"final", "x"}, {"exit", "1"}}), record("sound", 3)};

    spawnSceneEntities(scene, game);

    // Each record logs onCreate twice before its place call. All Zombie lines precede the first
    // Sound line, so registering logs nothing. The properties, given as speed, final, exit, arrive
    // as exit, final, speed.
    EXPECT_EQ(calls, (Calls{"Zombie:onCreate", "Zombie:onCreate", "Zombie:place 7", "Zombie:exit=1", "Zombie:final=x",
                            "Zombie:speed=2", "Sound:onCreate", "Sound:onCreate", "Sound:place 3"}));
    ASSERT_EQ(game.entities.size(), 2u);
    EXPECT_EQ(game.entities.front()->getName(), "Zombie");
}

TEST(SpawnSceneEntities, AnUnregisteredTypeThrowsEntityNotFound)
{
    Game game;
    SceneFile scene;
    scene.entityRecords = {record("ghost", 0)};
    // Caught by hand because both texts are compared, which EXPECT_THROW alone would not do.
    try {
        spawnSceneEntities(scene, game);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.error, "Entity not found");
        EXPECT_EQ(e.description, "The entity 'ghost' was not registered and cannot be created");
    }
}

}  // namespace
}  // namespace QEL
