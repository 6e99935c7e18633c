// One frame of the Game: the order of its loops, the collision pairs, removals,
// entities that join during the frame, and the sub-steps of a long frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_framework/Game.h"
#include "tests/game_framework/ProbeEntity.h"

using namespace QEL;

namespace {

// One sub-step: the longest time the simulation advances at once.
constexpr float dt = 1.0f / 60.0f;

// Gives each test one game and one log shared by its probes. Tests spawn entities, set hooks on
// them, step the game and then compare the log or the positions.
class Frame : public ::testing::Test {
protected:
    // The game takes over the new entity and destroys it on removal, so the returned reference
    // must not be used once the entity has been removed.
    ProbeEntity& spawn(const std::string& name)
    {
        auto* entity = new ProbeEntity(name, log);
        game.add(entity);
        return *entity;
    }
    // Clearing first drops the onCreate entries that spawning wrote, so the log holds this frame
    // alone. With dt as the frame time there is exactly one sub-step.
    void runFrame()
    {
        log.clear();
        game.step(dt);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (Entity* entity : game.entities)
            result.push_back(entity->getName());
        return result;
    }

    // Declared before the game so that it is destroyed after it: entities still write their
    // destruction here.
    EventLog log;
    Game game;  // no warm-up frames: step uses the given time
};

TEST_F(Frame, RunsBeginUpdateCollideIntegrateRemoveInThatOrder)
{
    // Masks without a common bit: the pair is reported but nobody is pushed.
    ProbeEntity& a = spawn("A").sphereAt(0.0f, 1);
    // Spheres of radius 10 touch below a distance of 20, so at 0 and 15 the pair collides.
    ProbeEntity& b = spawn("B").sphereAt(15.0f, 2);
    a.body.velocity = {10.0f, 0.0f, 0.0f};
    std::vector<float> positionsOfA;
    // Sampled twice: in A's collide, still 0, and in B's onRemoved, by then 10/60. That places the
    // integration between the two loops.
    a.onCollide = [&](ProbeEntity& self) { positionsOfA.push_back(self.body.position.x); };
    b.onUpdate = [](ProbeEntity& self) { self.requestRemoval(); };
    b.onRemoved = [&](ProbeEntity&) { positionsOfA.push_back(a.body.position.x); };

    runFrame();
    EXPECT_EQ(log, (EventLog{"A:begin", "B:begin", "A:update", "B:update", "A:collide:B", "B:collide:A", "B:remove",
                             "B:destroy"}));
    EXPECT_EQ(positionsOfA, (std::vector<float>{0.0f, 10.0f * dt})) << "integrated after collide, before removal";
    EXPECT_EQ(a.steps, (std::vector<float>{dt}));
    EXPECT_FLOAT_EQ(a.age, dt);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
}

TEST_F(Frame, TestsEveryPairOnceEarlierFirstWithThePairTestsResponses)
{
    // The first three lie 8 or 16 apart, so all three pairs touch. Their masks share no bit, so no
    // pair pushes a body and the responses computed beforehand from the starting positions stay
    // valid.
    ProbeEntity* entities[] = {&spawn("A").sphereAt(0.0f, 1), &spawn("B").sphereAt(8.0f, 2),
                               &spawn("C").sphereAt(16.0f, 4), &spawn("far").sphereAt(500.0f)};
    std::vector<Vector3> expected[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            // Copies, so that working out the expectation cannot move the real bodies.
            CollisionBody first = entities[i]->body, second = entities[j]->body;
            Vector3 responseFirst, responseSecond;
            ASSERT_TRUE(collideBodies(first, second, responseFirst, responseSecond));
            // Walking the pairs in the game's order fills each list in the order its entity is
            // called: B, for example, first gets its response to A, then the one to C.
            expected[i].push_back(responseFirst);
            expected[j].push_back(responseSecond);
        }
    }
    game.step(dt);
    EventLog collisions;
    for (const std::string& entry : log)
        if (entry.find(":collide:") != std::string::npos)
            collisions.push_back(entry);
    EXPECT_EQ(collisions,
              (EventLog{"A:collide:B", "B:collide:A", "A:collide:C", "C:collide:A", "B:collide:C", "C:collide:B"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entities[i]->responses, expected[i]) << entities[i]->name;
}

TEST_F(Frame, ABodyMovedInUpdateCollidesInTheSameFrame)
{
    ProbeEntity& mover = spawn("mover").sphereAt(0.0f);
    spawn("target").sphereAt(100.0f);
    // The mover starts 100 away, out of reach, and update puts it 5 from the target. One response
    // shows that the pair tests read the body after the updates.
    mover.onUpdate = [](ProbeEntity& self) { self.getBody()->position.x = 95.0f; };
    runFrame();
    EXPECT_EQ(mover.responses.size(), 1u);
}

TEST_F(Frame, RemovesTheLastRequestFirstAndEachEntityOnce)
{
    spawn("A");
    spawn("B");
    ProbeEntity& c = spawn("C");
    c.onBeginFrame = [](ProbeEntity& self) { self.requestRemoval(); };
    // The requests arrive as C, A, B, C. The repeated one gives C the latest place, so C goes
    // first, then B, then A, and C is not removed a second time.
    c.onUpdate = [this](ProbeEntity& self) {
        game.find("A")->requestRemoval();
        game.find("B")->requestRemoval();
        self.requestRemoval();
    };
    runFrame();
    EXPECT_EQ(EventLog(log.end() - 6, log.end()),
              (EventLog{"C:remove", "C:destroy", "B:remove", "B:destroy", "A:remove", "A:destroy"}));
    EXPECT_TRUE(game.entities.empty());
    EXPECT_TRUE(game.removalQueue.empty());
}

TEST_F(Frame, RemovalsRequestedDuringRemovalHappenInTheSameFrame)
{
    ProbeEntity& a = spawn("A");
    spawn("B");
    spawn("C");
    a.onUpdate = [](ProbeEntity& self) { self.requestRemoval(); };
    // A's removal is already under way here, so the removal loop has to pick up requests made
    // while it runs.
    a.onRemoved = [this](ProbeEntity&) { game.find("C")->requestRemoval(); };
    runFrame();
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
}

TEST_F(Frame, IgnoresRemovalOfAnotherGamesEntity)
{
    // Must outlive the other game, whose stranger logs its own destruction.
    EventLog otherLog;
    Game other;
    auto* stranger = new ProbeEntity("stranger", otherLog);
    other.add(stranger);
    game.queueRemoval(stranger);
    EXPECT_TRUE(game.removalQueue.empty());
}

TEST_F(Frame, AnEntityAddedDuringTheFrameJoinsTheRemainingLoops)
{
    ProbeEntity& a = spawn("A").sphereAt(0.0f);
    ProbeEntity* joined = nullptr;
    // N joins while the update loop is running: it has missed begin but still gets update, collide
    // and integration in this frame.
    a.onUpdate = [&](ProbeEntity&) {
        joined = &spawn("N").sphereAt(5.0f, 2);
        joined->body.velocity = {0.0f, 20.0f, 0.0f};
    };
    runFrame();
    EXPECT_EQ(log, (EventLog{"A:begin", "A:update", "N:onCreate", "N:update", "A:collide:N", "N:collide:A"}));
    ASSERT_NE(joined, nullptr);
    EXPECT_FLOAT_EQ(joined->body.position.y, 20.0f * dt);
}

}  // namespace

namespace {

TEST_F(Frame, ALongFrameRunsInEqualSubStepsOfAtMostASixtieth)
{
    struct Case {
        float frame;
        size_t subSteps;
    };
    // The count is the frame time divided by a sixtieth, rounded up: 0.02 s needs two steps of
    // 0.01 s, not one full step and a short rest.
    const Case cases[] = {{0.01f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2}, {1.0f / 30.0f, 2}, {0.05f, 3}, {0.1f, 6}};
    for (const Case& c : cases) {
        // Destroys the previous case's entity, so that every case starts with a single A.
        game.clear();
        ProbeEntity& a = spawn("A").sphereAt(0.0f);
        a.body.velocity = {60.0f, 0.0f, 0.0f};
        log.clear();
        game.step(c.frame);
        ASSERT_EQ(a.steps.size(), c.subSteps) << c.frame;
        for (float step : a.steps)
            EXPECT_FLOAT_EQ(step, c.frame / static_cast<float>(c.subSteps)) << c.frame;
        // Begin runs once in every sub-step, not once a frame.
        EXPECT_EQ(std::count(log.begin(), log.end(), "A:begin"), static_cast<long>(c.subSteps)) << c.frame;
        EXPECT_NEAR(a.body.position.x, 60.0f * c.frame, 1e-4f) << c.frame;
        EXPECT_NEAR(a.age, c.frame, 1e-6f) << c.frame;
    }
}

// A fast body meets a thin wall within one long frame: the sub-steps test the pair
// while the body passes it, where one whole-frame step would jump over it.
TEST_F(Frame, SubStepsCatchAFastBodyPassingAWallWithinOneFrame)
{
    ProbeEntity& mover = spawn("mover").sphereAt(0.0f, 2);
    // It covers 60 units in 0.1 s, 10 in each of six sub-steps. The pair is tested at 0, 10, 20
    // and so on, and at 30 the spheres coincide; a single step would end at 60, already 30 past
    // the wall.
    mover.body.velocity = {600.0f, 0.0f, 0.0f};
    spawn("wall").sphereAt(30.0f, 4);
    game.step(0.1f);
    EXPECT_FALSE(mover.responses.empty());
}

TEST_F(Frame, QuitEndsTheSubStepsOfTheFrame)
{
    ProbeEntity& a = spawn("A");
    ProbeEntity& b = spawn("B");
    b.onUpdate = [this](ProbeEntity& self) {
        // The second of six sub-steps. A has had its second update by then, since it comes before
        // B in the list, and nobody gets a third.
        if (self.steps.size() == 2) {
            game.quit = true;
            self.requestRemoval();
        }
    };
    game.step(0.1f);
    EXPECT_EQ(a.steps.size(), 2u);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"})) << "the sub-step that quit still ends with its removals";
}

}  // namespace
