/*
 * Checks how a Game makes, finds and destroys entities, and what the base Entity does by itself. A
 * prototype is registered under a key; creating by that key clones it and links the clone to the
 * game and its world, but the clone enters the entity list only when it is added. Probes record
 * their creation and destruction in a shared log, from which the tests read who was released and
 * when.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "game_framework/Game.h"
#include "tests/game_framework/ProbeEntity.h"

using namespace QEL;

namespace {

class Registry : public ::testing::Test {
protected:
    // Nobody owns the new probe until the test registers it or adds it to the game.
    ProbeEntity* probe(const std::string& name) { return new ProbeEntity(name, log); }

    EventLog log;  // outlives the game, whose entities log their destruction
    Game game;
    World* someWorld = reinterpret_cast<World*>(0x1000);  // only compared, never used
};

TEST_F(Registry, CreatingAnUnregisteredNameThrows)
{
    // The key is "zombie" while the prototype calls itself "Zombie": lookup goes by the key and
    // minds the case.
    game.registerEntity("zombie", probe("Zombie"));
    try {
        game.create("Zombie");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.module, "QELGame (Game)");
        EXPECT_EQ(e.error, "Entity not found");
        EXPECT_EQ(e.description, "The entity 'Zombie' was not registered and cannot be created");
    }
}

TEST_F(Registry, CreateMakesALinkedEntityAndAddRunsOnCreateAgain)
{
    ProbeEntity* prototype = probe("Zombie");
    game.registerEntity("zombie", prototype);
    game.world = someWorld;

    auto* created = static_cast<ProbeEntity*>(game.create("zombie"));
    ASSERT_NE(created, prototype);
    EXPECT_EQ(created->getName(), "Zombie");
    EXPECT_EQ(created->game, &game);
    EXPECT_EQ(created->world, someWorld);
    EXPECT_EQ(created->onCreateCalls, 1);
    // Creating alone does not put the entity in the list, so onCreate has run once here and runs
    // again on add.
    EXPECT_TRUE(game.entities.empty());

    game.add(created);
    EXPECT_EQ(created->onCreateCalls, 2);
    ProbeEntity* built = probe("Bullet");
    game.add(built);
    EXPECT_EQ(built->onCreateCalls, 1);
    EXPECT_EQ(built->world, someWorld);
    EXPECT_EQ(game.entities, (std::list<Entity*>{created, built}));
    EXPECT_EQ(prototype->onCreateCalls, 0);
}

TEST_F(Registry, ASecondRegistrationReplacesAndReleasesThePrototype)
{
    game.registerEntity("kind", probe("First"));
    game.registerEntity("kind", probe("Second"));
    EXPECT_EQ(log, (EventLog{"First:destroy"}));
    Entity* created = game.create("kind");
    EXPECT_EQ(created->getName(), "Second");
    // It was never added to the game, so the test has to delete it.
    delete created;
}

TEST_F(Registry, FindIsExactAndTakesTheFirstInListOrder)
{
    // Made first but added second, behind the zombie. The other "player" comes later in the list,
    // so this one is found.
    ProbeEntity* firstPlayer = probe("player");
    game.add(probe("Zombie"));
    game.add(firstPlayer);
    game.add(probe("player"));
    const std::pair<std::string, Entity*> cases[] = {
        {"player", firstPlayer}, {"Player", nullptr}, {"zombie", nullptr}, {"player ", nullptr}, {"", nullptr},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(game.find(name), expected) << name;
}

TEST_F(Registry, ClearDestroysInListOrderWithoutOnRemove)
{
    ProbeEntity* first = probe("A");
    game.add(first);
    game.add(probe("B"));
    // Leaves a request pending, to show that clear empties the queue too; an entry left there
    // would point to a destroyed entity.
    first->requestRemoval();
    log.clear();
    game.clear();
    EXPECT_EQ(log, (EventLog{"A:destroy", "B:destroy"}));
    EXPECT_TRUE(game.entities.empty());
    EXPECT_TRUE(game.removalQueue.empty());
}

TEST(Entity, BaseOperations)
{
    EventLog log;
    ProbeEntity entity("e", log);
    EXPECT_EQ(entity.getBody(), &entity.body);
    EXPECT_FALSE(entity.reservedQuery());
    entity.setProperty("anything", "at all");
    entity.place(EntityPlacement{{1.0f, 2.0f, 3.0f}, {}, 2.0f});
    EXPECT_EQ(entity.body.position, Vector3{}) << "the base place does nothing";
    // Each tick adds its time to the age and passes it on to update: 0.25 + 0.5 = 0.75.
    entity.tick(0.25f);
    entity.tick(0.5f);
    EXPECT_FLOAT_EQ(entity.age, 0.75f);
    EXPECT_EQ(entity.steps, (std::vector<float>{0.25f, 0.5f}));
    entity.requestRemoval();
    EXPECT_TRUE(entity.removePending) << "an entity without a Game can still be marked";
}

}  // namespace
