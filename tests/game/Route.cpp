/*
 * Reads a route's text into steps and plays them as timed key holds on a Timeline. The text is
 * taken line by line, and reading ends with an exception at the first line that is neither a
 * budget nor a step. In play, each frame compares the player with the tests of the current step;
 * once all hold, a random reaction is drawn and the action's holds are written to start that much
 * later. Steps are taken strictly in order. Running holds have an infinite end until a later
 * action closes them.
 */
#include "tests/game/Route.h"

#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "game/Player.h"
#include "game_framework/Game.h"

namespace QEL::test {

namespace {

// Marks a hold as open. It compares equal to itself, so `hold` and `release` can find open holds
// by their end.
constexpr double untilFurtherNotice = std::numeric_limits<double>::infinity();

// Stripping '\r' as well lets a file with Windows line ends read the same.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "x >= 400", "standing": false when the words are none of the tests.
bool readPlaceTest(const std::string& text, PlaceTest& test)
{
    static const std::map<std::string, PlaceTest::Kind> comparisons = {{"x>=", PlaceTest::Kind::XAtLeast},
                                                                       {"x<=", PlaceTest::Kind::XAtMost},
                                                                       {"y>=", PlaceTest::Kind::YAtLeast},
                                                                       {"y<=", PlaceTest::Kind::YAtMost}};
    std::istringstream words(text);
    std::string axis, comparison, rest;
    if (!(words >> axis))
        return false;
    if (axis == "standing" || axis == "airborne") {
        test.kind = axis == "standing" ? PlaceTest::Kind::Standing : PlaceTest::Kind::Airborne;
        return !(words >> rest);
    }
    // The two words are joined without a space, "x" and ">=" giving "x>=", so the space between
    // them in the route is required: "x>= 400" would be looked up as "x>=400" and refused.
    const auto kind = comparisons.find(axis + (words >> comparison ? comparison : ""));
    if (kind == comparisons.end() || !(words >> test.value) || words >> rest)
        return false;
    test.kind = kind->second;
    return true;
}

bool readAction(const std::string& text, RouteAction& action)
{
    static const std::map<std::string, RouteAction::Kind> kinds = {{"right", RouteAction::Kind::Right},
                                                                   {"left", RouteAction::Kind::Left},
                                                                   {"stop", RouteAction::Kind::Stop},
                                                                   {"jump", RouteAction::Kind::Jump}};
    std::istringstream words(text);
    std::string word, rest;
    if (!(words >> word) || !kinds.count(word))
        return false;
    action.kind = kinds.at(word);
    // A jump needs a time above zero; the other actions take no number, and the check for a
    // leftover word below refuses one.
    if (action.kind == RouteAction::Kind::Jump && !(words >> action.hold && action.hold > 0))
        return false;
    return !(words >> rest);
}

// "when <test> and <test>: <action>".
bool readStep(const std::string& line, RouteStep& step)
{
    const size_t colon = line.find(':');
    if (line.rfind("when ", 0) != 0 || colon == std::string::npos)
        return false;
    const std::string tests = line.substr(5, colon - 5);
    // For "standing and airborne" `from` goes 0, 13, 26 and the loop ends past the length of 21.
    // Comparing with <= gives an empty text one pass too, so "when : right" is refused instead of
    // becoming a step without tests.
    for (size_t from = 0; from <= tests.size();) {
        const size_t separator = std::min(tests.find(" and ", from), tests.size());
        PlaceTest test;
        if (!readPlaceTest(tests.substr(from, separator - from), test))
            return false;
        step.when.push_back(test);
        from = separator + 5;
    }
    return readAction(line.substr(colon + 1), step.action);
}

bool isStanding(const Player& player)
{
    // `onGround` is not enough here: the summed contact must also point upwards.
    return player.onGround && player.contactSum.y > 0;
}

}  // namespace

Route parseRoute(const std::string& text, const std::string& name)
{
    Route route;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = trimmed(line.substr(0, line.find('#')));
        if (content.empty())
            continue;
        std::istringstream words(content);
        std::string word, rest;
        // A malformed budget line falls through to `readStep`, which refuses it for not starting
        // with "when ", so it is reported with its line number like any other.
        if (words >> word && word == "budget" && words >> route.budget && !(words >> rest))
            continue;
        RouteStep step;
        step.line = number;
        if (!readStep(content, step))
            throw std::runtime_error(name + ":" + std::to_string(number) + ": cannot read \"" + line + "\"");
        route.steps.push_back(step);
    }
    if (route.budget <= 0)
        throw std::runtime_error(name + ": no budget");
    return route;
}

Route readRoute(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream text;
    text << file.rdbuf();
    // The path serves as the name in error messages.
    return parseRoute(text.str(), path);
}

std::string routePath(int level)
{
    return "tests/game/routes/level_act" + std::to_string(level) + ".txt";
}

// The route and the timeline are kept by reference, so both must outlive the follower.
RouteFollower::RouteFollower(const Route& route, Timeline& timeline, unsigned seed, const Reactions& reactions)
    : route(route),
      timeline(timeline),
      random(seed),
      reaction(reactions.fastest, reactions.slowest),
      jumpSpread(-reactions.jumpSpread, reactions.jumpSpread)
{
    timeline.budget = route.budget;
}

int RouteFollower::waitingAtLine() const
{
    // Lines are numbered from 1, so 0 cannot be mistaken for a step.
    return next < route.steps.size() ? route.steps[next].line : 0;
}

void RouteFollower::beginFrame()
{
    // Until the last action falls due, the next step is not even tested: with a place reached at
    // 2.0 s and a reaction of 0.1 s, the key goes down at 2.1 s and the next place is looked for
    // from then on. A place passed in the meantime does not count.
    if (next >= route.steps.size() || clock < busyUntil)
        return;
    const RouteStep& step = route.steps[next];
    if (!reached(step))
        return;
    // Drawn before the jump's spread in `take`. Keeping this order of draws lets a seed repeat the
    // same play.
    busyUntil = clock + reaction(random);
    take(step.action, busyUntil);
    ++next;
}

bool RouteFollower::reached(const RouteStep& step) const
{
    const auto* player = static_cast<const Player*>(game->find("player"));
    // Without a player the step simply waits.
    if (!player)
        return false;
    const Vector3& at = player->body.position;
    for (const PlaceTest& test : step.when) {
        const bool holds = [&] {
            switch (test.kind) {
            case PlaceTest::Kind::XAtLeast:
                return at.x >= test.value;
            case PlaceTest::Kind::XAtMost:
                return at.x <= test.value;
            case PlaceTest::Kind::YAtLeast:
                return at.y >= test.value;
            case PlaceTest::Kind::YAtMost:
                return at.y <= test.value;
            case PlaceTest::Kind::Standing:
                return isStanding(*player);
            case PlaceTest::Kind::Airborne:
                return !isStanding(*player);
            }
            return false;
        }();
        if (!holds)
            return false;
    }
    return true;
}

void RouteFollower::take(const RouteAction& action, double at)
{
    switch (action.kind) {
    case RouteAction::Kind::Right:
        // Both changes carry the same time, so one direction ends exactly where the other begins.
        release(Key::Left, at);
        hold(Key::Right, at, untilFurtherNotice);
        break;
    case RouteAction::Kind::Left:
        release(Key::Right, at);
        hold(Key::Left, at, untilFurtherNotice);
        break;
    case RouteAction::Kind::Stop:
        release(Key::Left, at);
        release(Key::Right, at);
        break;
    case RouteAction::Kind::Jump:
        // With a spread of 0.04, a jump of 0.1 s is held 0.06 to 0.14 s. The lower bound of 0
        // keeps a very short jump from ending before it starts.
        hold(Key::Jump, at, at + std::max(0.0, action.hold + jumpSpread(random)));
        break;
    }
}

void RouteFollower::hold(Key key, double from, double to)
{
    // A key already held until further notice stays held.
    for (const Hold& open : timeline.holds)
        if (open.key == key && open.to == untilFurtherNotice)
            return;
    timeline.holds.push_back({key, from, to});
}

void RouteFollower::release(Key key, double at)
{
    // Only open holds are closed. Jumps have a finite end from the start and are left alone, and
    // releasing a key that is not held changes nothing.
    for (Hold& open : timeline.holds)
        if (open.key == key && open.to == untilFurtherNotice)
            open.to = at;
}

}  // namespace QEL::test
