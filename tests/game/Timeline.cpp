/*
 * Replays a written script of key holds against a running level and watches what happens to the
 * player. A script is read from text into a budget of seconds and a list of holds, and can be
 * written back in the same form. At each step the driver sets the keys for the current time, then
 * compares the player's position and spawn point with those kept from the step before. From that
 * it records send-backs, new starts and the first escape from the level's solid boxes, and it ends
 * the game when the budget is spent or an escape is found.
 */
#include "tests/game/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "game/CollisionEntity.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game_framework/Game.h"

namespace QEL::test {

namespace {

// The levels' map cells are 32 units square.
constexpr float cell = 32;

// The codes come from the current settings on each call, so a script names moves and not physical
// keys.
int virtualKey(Key key)
{
    const GameSettings& settings = GameSettings::instance();
    switch (key) {
    case Key::Left:
        return settings.leftKey;
    case Key::Right:
        return settings.rightKey;
    case Key::Jump:
        return settings.jumpKey;
    }
    return 0;
}

}  // namespace

bool Timeline::held(Key key, double time) const
{
    // A hold includes its start and excludes its end: one from 1 to 2 is down at 1 and up at 2.
    return std::any_of(holds.begin(), holds.end(),
                       [&](const Hold& hold) { return hold.key == key && hold.from <= time && time < hold.to; });
}

Timeline readTimeline(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    const std::map<std::string, Key> keys = {{"left", Key::Left}, {"right", Key::Right}, {"jump", Key::Jump}};
    Timeline timeline;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Text after a # is dropped; a line left blank is skipped but still counted, so the number
        // in an error matches the file.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        if (!(words >> word))
            continue;
        Hold hold{};
        if (word == "budget" && words >> timeline.budget)
            continue;
        // A budget line without a readable number also gets here, fails the key lookup and ends in
        // the error below.
        if (keys.count(word) && words >> hold.from >> hold.to && hold.from < hold.to) {
            hold.key = keys.at(word);
            timeline.holds.push_back(hold);
            continue;
        }
        throw std::runtime_error(path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
    if (timeline.budget <= 0)
        throw std::runtime_error(path + ": no budget");
    return timeline;
}

std::string formatTimeline(const Timeline& timeline)
{
    // Indexed by the value of Key, so the order here must follow the enumerators.
    const char* const names[] = {"left", "right", "jump"};
    std::ostringstream text;
    text << "budget " << timeline.budget << "\n";
    for (const Hold& hold : timeline.holds) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %.3f %.3f\n", names[static_cast<int>(hold.key)], hold.from,
                      std::min(hold.to, timeline.budget));
        text << line;
    }
    return text.str();
}

std::string timelinePath(int level)
{
    return "tests/game/timelines/level_act" + std::to_string(level) + ".txt";
}

TimelineDriver::TimelineDriver(const Timeline& play, KeySetter setKey, std::function<void()> eachStep)
    : play(play), setKey(std::move(setKey)), eachStep(std::move(eachStep))
{
    // Text that is not a number reads as 0, which leaves tracing off.
    if (const char* interval = std::getenv("QEL_PLAYTHROUGH_TRACE"))
        traceInterval = std::atof(interval);
}

void TimelineDriver::beginFrame()
{
    pressKeys();
    if (eachStep)
        eachStep();
    const auto* player = static_cast<const Player*>(game->find("player"));
    if (!player)
        return;
    const Vector3 position = player->body.position;
    // A running or falling ninja moves a few units a step; only a send-back jumps.
    if (started && length(position - lastPosition) > cell)
        sentBack();
    else if (started)
        watchFloors(lastPosition, position);
    // The first step only stores the spawn point, having nothing to compare it with.
    if (started && player->spawnPoint != lastStart)
        startMoves.push_back(time);
    started = true;
    lastPosition = position;
    lastStart = player->spawnPoint;
    trace(*player, position);
    // When working out a timeline, nothing after the first send-back tells anything.
    if ((traceInterval > 0 || stopAtSendBack) && sendBacks > 0)
        game->quit = true;
    if (time >= play.budget || !escape.empty())
        game->quit = true;
}

void TimelineDriver::sentBack()
{
    // Only the first send-back is described, from lastPosition, which must not be updated before
    // this call.
    if (sendBacks++ == 0)
        sentBackFrom = describe(lastPosition);
}

void TimelineDriver::pressKeys()
{
    // Every key is set at every step, so one whose hold has ended is released.
    for (Key key : {Key::Left, Key::Right, Key::Jump})
        setKey(virtualKey(key), play.held(key, time));
}

// The ninja's centre must never be inside a solid box, nor cross one between two steps
// (checked at every unit of the way), nor leave the box around all of them.
void TimelineDriver::watchFloors(const Vector3& from, const Vector3& to)
{
    if (!escape.empty())
        return;
    // Inverted limits let the first corner set both; with no solid box they stay inverted and any
    // position counts as outside.
    Vector3 low{1e30f, 1e30f, 0}, high{-1e30f, -1e30f, 0};
    // A move of 2.5 units gives 3 points, under one unit apart; standing still gives 1, so the
    // division below is never by zero.
    const int points = 1 + static_cast<int>(length(to - from));
    for (Entity* other : game->entities) {
        const CollisionBody& box = other->body;
        if (other->getName() != "CollisionEntity" || box.mask != CollisionEntity::SolidMask)
            continue;
        for (const Vector3& corner : {box.boxLow(), box.boxHigh()}) {
            const Vector3 at = transformPoint(corner, box.frame().world);
            low = {std::min(low.x, at.x), std::min(low.y, at.y), 0};
            high = {std::max(high.x, at.x), std::max(high.y, at.y), 0};
        }
        for (int point = 1; point <= points && escape.empty(); ++point) {
            const Vector3 at = from + (to - from) * (static_cast<float>(point) / static_cast<float>(points));
            if (sphereTouchesBox(box, at, 0))
                escape = "inside a solid box at " + describe(at);
        }
    }
    if (escape.empty() && (to.x < low.x || to.x > high.x || to.y < low.y || to.y > high.y))
        escape = "out of the level at " + describe(to);
}

std::string TimelineDriver::describe(const Vector3& at) const
{
    std::ostringstream text;
    text << "(" << at.x << ", " << at.y << ") after " << time << " s";
    return text.str();
}

void TimelineDriver::trace(const Player& player, const Vector3& position)
{
    if (traceInterval <= 0 || time < nextTrace)
        return;
    nextTrace += traceInterval;
    // Rounding down keeps cells left of zero apart: x = -10 is column -1, where a plain cast would
    // give 0.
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

}  // namespace QEL::test
