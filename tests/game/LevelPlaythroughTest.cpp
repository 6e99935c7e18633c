// Each of the six content levels played through from its start to its gate by a recorded
// input timeline: the real level from assets/, the real level loop at a fixed frame time,
// and keys held and released at set times. At 60 and 30 frames a second the run must end
// at the exit within the level's time budget without the ninja ever being sent back to
// its start. At 15 and 10 frames a second (a loaded machine) the ninja must at least never
// pass through a floor or leave the level.
//
// To work out or mend a timeline, set QEL_PLAYTHROUGH_TRACE=<seconds> and run one level
// (--gtest_filter=*Level3At60fps): the ninja's position and map cell are printed at that interval,
// and the run stops at the first send-back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/CollisionEntity.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/SoundEmitter.h"
#include "game_framework/SceneFile.h"
#include "game_framework/SpawnSceneEntities.h"
#include "graphics/SceneInstance.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

enum class Key { Left, Right, Jump };

// A key held from one time to another, in seconds from the level's first frame.
struct Hold {
    Key key;
    double from, to;
};

// A level's timeline, read from tests/game/timelines/level_actN.txt: a line "budget <seconds>"
// and lines "<left|right|jump> <from> <to>"; '#' starts a comment.
struct Timeline {
    double budget = 0;
    std::vector<Hold> holds;
};

Timeline readTimeline(const std::string& path)
{
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot open " + path);
    const std::map<std::string, Key> keys = {{"left", Key::Left}, {"right", Key::Right}, {"jump", Key::Jump}};
    Timeline timeline;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        if (!(words >> word)) continue;
        Hold hold{};
        if (word == "budget" && words >> timeline.budget) continue;
        if (keys.count(word) && words >> hold.from >> hold.to && hold.from < hold.to) {
            hold.key = keys.at(word);
            timeline.holds.push_back(hold);
            continue;
        }
        throw std::runtime_error(path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
    if (timeline.budget <= 0) throw std::runtime_error(path + ": no budget");
    return timeline;
}

// The levels' map cells are 32 units square.
constexpr float cell = 32;

int virtualKey(Key key)
{
    const GameSettings& settings = GameSettings::instance();
    switch (key) {
    case Key::Left: return settings.leftKey;
    case Key::Right: return settings.rightKey;
    case Key::Jump: return settings.jumpKey;
    }
    return 0;
}

// Lives in the level's entity list so that the keys change at the start of a frame, before
// the player reads them; also watches for the player being sent back and ends the loop
// once the budget is spent.
class TimelineDriver : public Entity {
public:
    TimelineDriver(os::ScriptedBackend& desktop, const Timeline& play, Player& player,
                   std::function<void()> dropLogs)
        : desktop(desktop), play(play), player(player), dropLogs(std::move(dropLogs)),
          lastPosition(player.body.position)
    {
        if (const char* interval = std::getenv("QEL_PLAYTHROUGH_TRACE")) traceInterval = std::atof(interval);
    }

    Entity* create() override { return nullptr; }
    std::string getName() override { return "TimelineDriver"; }

    void beginFrame() override
    {
        for (Key key : {Key::Left, Key::Right, Key::Jump}) {
            bool down = false;
            for (const Hold& hold : play.holds) down |= hold.key == key && hold.from <= time && time < hold.to;
            if (down) desktop.holdKey(virtualKey(key));
            else desktop.releaseKey(virtualKey(key));
        }
        dropLogs();  // nothing reads them; a long run would only let them grow
        const Vector3 position = player.body.position;
        // A running or falling ninja moves a few units a frame; only a send-back jumps.
        if (length(position - lastPosition) > cell) ++sendBacks;
        else watchFloors(lastPosition, position);
        lastPosition = position;
        trace(position);
        // When working out a timeline, nothing after the first send-back tells anything.
        if (traceInterval > 0 && sendBacks > 0) game->quit = true;
        if (time >= play.budget || !escape.empty()) game->quit = true;
    }

    void update(float dt) override { time += dt; }

    double time = 0;
    int sendBacks = 0;
    std::string escape;  // where and how the ninja first got through a floor or out of the level

private:
    // The ninja's centre must never be inside a solid box, nor cross one between two
    // steps (checked at every unit of the way), nor leave the box around all of them.
    void watchFloors(const Vector3& from, const Vector3& to)
    {
        if (!escape.empty()) return;
        Vector3 low{1e30f, 1e30f, 0}, high{-1e30f, -1e30f, 0};
        const int points = 1 + static_cast<int>(length(to - from));
        for (Entity* other : game->entities) {
            const CollisionBody& box = other->body;
            if (other->getName() != "CollisionEntity" || box.mask != CollisionEntity::SolidMask) continue;
            for (const Vector3& corner : {box.boxLow(), box.boxHigh()}) {
                const Vector3 at = transformPoint(corner, box.worldMatrix());
                low = {std::min(low.x, at.x), std::min(low.y, at.y), 0};
                high = {std::max(high.x, at.x), std::max(high.y, at.y), 0};
            }
            for (int point = 1; point <= points && escape.empty(); ++point) {
                const Vector3 at = from + (to - from) * (static_cast<float>(point) / static_cast<float>(points));
                if (sphereTouchesBox(box.worldMatrix(), box.boxLow(), box.boxHigh(), at, 0))
                    escape = "inside a solid box at " + describe(at);
            }
        }
        if (escape.empty() && (to.x < low.x || to.x > high.x || to.y < low.y || to.y > high.y))
            escape = "out of the level at " + describe(to);
    }

    std::string describe(const Vector3& at) const
    {
        std::ostringstream text;
        text << "(" << at.x << ", " << at.y << ") after " << time << " s";
        return text.str();
    }

    void trace(const Vector3& position)
    {
        if (traceInterval <= 0 || time < nextTrace) return;
        nextTrace += traceInterval;
        std::printf("t=%6.2f x=%7.1f y=%7.1f column=%3d cells up=%3d%s%s\n", time, position.x, position.y,
                    static_cast<int>(std::floor(position.x / cell)), static_cast<int>(std::floor(position.y / cell)),
                    player.grounded ? " grounded" : "", sendBacks ? " (sent back)" : "");
        // What can send the ninja back, when near: bullets and zombies.
        for (Entity* other : game->entities) {
            const Vector3 at = other->body.position;
            const std::string name = other->getName();
            if ((name == "Bullet" || name == "Zombie") && std::fabs(at.x - position.x) < 8 * cell)
                std::printf("    %s at x=%7.1f y=%7.1f\n", name.c_str(), at.x, at.y);
        }
    }

    os::ScriptedBackend& desktop;
    const Timeline& play;
    Player& player;
    std::function<void()> dropLogs;
    Vector3 lastPosition;
    double traceInterval = 0;
    double nextTrace = 0;
};

// A level and the frames per second of its play.
using Play = std::tuple<int, int>;

// The content levels, by number.
const auto levels = ::testing::Range(1, 7);

class LevelPlaythroughTest : public test::LevelFixture, public ::testing::WithParamInterface<Play> {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        assetFolder = "assets/";
        world->setAssetPath(assetFolder);
        game->registerEntity("sound", new Sound);
        constexpr int countsPerSecond = 600;
        desktop.setFrequency(countsPerSecond);
        desktop.setCounterStep(countsPerSecond / std::get<1>(GetParam()));
    }

    void TearDown() override
    {
        level.reset();  // its objects are in the World the fixture takes down
        LevelFixture::TearDown();
    }

    // Starts the level with its timeline driver and plays it until the gate or the budget.
    int play()
    {
        const std::string name = "level_act" + std::to_string(std::get<0>(GetParam()));
        timeline = readTimeline("tests/game/timelines/" + name + ".txt");
        SceneFile& scene = *world->getScene(name + ".qel3d");
        level.reset(scene.instantiate(*world));
        spawnSceneEntities(scene, *game);
        auto players = entitiesNamed("player");
        if (players.size() != 1) throw std::runtime_error(name + " has " + std::to_string(players.size()) + " players");
        player = static_cast<Player*>(players[0]);
        driver = new TimelineDriver(desktop, timeline, *player, [this] {
            gpuRecorder->clearLog();
            sound.clearCalls();
        });
        game->add(driver);
        return game->run();
    }

    Timeline timeline;
    std::unique_ptr<SceneInstance> level;
    Player* player = nullptr;
    TimelineDriver* driver = nullptr;
};

std::string playName(const ::testing::TestParamInfo<Play>& info)
{
    return "Level" + std::to_string(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param)) + "fps";
}

using SmoothPlay = LevelPlaythroughTest;

TEST_P(SmoothPlay, ReachesTheGateWithinItsBudgetWithoutBeingSentBack)
{
    EXPECT_EQ(play(), 1) << "stopped at (" << player->body.position.x << ", " << player->body.position.y
                         << ") after " << driver->time << " s";
    EXPECT_TRUE(player->exiting);
    EXPECT_EQ(driver->sendBacks, 0);
    EXPECT_EQ(driver->escape, "");
}

INSTANTIATE_TEST_SUITE_P(Content, SmoothPlay, ::testing::Combine(levels, ::testing::Values(60, 30)),
                         playName);

using SlowPlay = LevelPlaythroughTest;

TEST_P(SlowPlay, NeverPassesThroughAFloorNorLeavesTheLevel)
{
    play();
    EXPECT_EQ(driver->escape, "");
}

INSTANTIATE_TEST_SUITE_P(Content, SlowPlay, ::testing::Combine(levels, ::testing::Values(15, 10)),
                         playName);

}  // namespace
