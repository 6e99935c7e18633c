// Each of the six content levels played through from its start to its gate by a recorded
// input timeline: the real level from assets/, the real level loop at a fixed 1/60 s per
// frame, and keys held and released at set times. The run must end at the exit within the
// level's time budget without the ninja ever being sent back to its start.
//
// To work out or mend a timeline, set QEL_PLAYTHROUGH_TRACE=<seconds> and run one level
// (--gtest_filter=*Level3): the ninja's position and map cell are printed at that interval,
// and the run stops at the first send-back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
        lastPosition = position;
        trace(position);
        // When working out a timeline, nothing after the first send-back tells anything.
        if (traceInterval > 0 && sendBacks > 0) game->quit = true;
        if (time >= play.budget) game->quit = true;
    }

    void update(float dt) override { time += dt; }

    double time = 0;
    int sendBacks = 0;

private:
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

class LevelPlaythroughTest : public test::LevelFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        assetFolder = "assets/";
        world->setAssetPath(assetFolder);
        game->registerEntity("sound", new Sound);
        desktop.setFrequency(600);
        desktop.setCounterStep(10);  // 1/60 s per frame
    }
};

TEST_P(LevelPlaythroughTest, ReachesTheGateWithinItsBudgetWithoutBeingSentBack)
{
    const std::string name = "level_act" + std::to_string(GetParam());
    const Timeline play = readTimeline("tests/game/timelines/" + name + ".txt");
    SceneFile& scene = *world->getScene(name + ".qel3d");
    std::unique_ptr<SceneInstance> level(scene.instantiate(*world));
    spawnSceneEntities(scene, *game);
    auto players = entitiesNamed("player");
    ASSERT_EQ(players.size(), 1u);
    Player& player = static_cast<Player&>(*players[0]);
    auto* driver = new TimelineDriver(desktop, play, player, [this] {
        gpuRecorder->clearLog();
        sound.clearCalls();
    });
    game->add(driver);

    EXPECT_EQ(game->run(), 1) << "stopped at (" << player.body.position.x << ", " << player.body.position.y
                              << ") after " << driver->time << " s";
    EXPECT_TRUE(player.exiting);
    EXPECT_EQ(driver->sendBacks, 0);
}

INSTANTIATE_TEST_SUITE_P(Content, LevelPlaythroughTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
