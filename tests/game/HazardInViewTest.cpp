// Each content level played once by its recorded timeline, with the game's own camera:
// whatever can send the ninja back during a jump — a deadly zone it passes over or near,
// a zombie, a cannon's shot — must be at least partly on the screen when that jump begins,
// so that a person sees it before committing to the jump. A shot counts as seen when it
// or the cannon that fired it was on the screen (a shot fired during the jump was not
// there to be seen).
//
// A jump begins when the ninja leaves a floor by the jump key, and lasts until it stands
// on a floor again (or is sent back). Every hazard it meets and every failure is printed
// with the time and the map cells, and how far outside the view the hazard was.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "collision/Camera.h"
#include "game/CollisionEntity.h"
#include "game/Player.h"
#include "game/Startup.h"
#include "tests/game/ContentLevelPlay.h"
#include "tests/game/Timeline.h"

using namespace QEL;

namespace {

constexpr float cell = 32;  // the maps' cells, in world units
// A hazard is met when the ninja's centre comes within this of its side or bottom...
constexpr float nearby = cell;
// ...or passes over it, up to this high above its top (a jump rises about 2.5 cells).
constexpr float overhead = 4 * cell;
// A floor touched this soon after the jump began is the floor it leaves.
constexpr double takeOffTime = 0.1;

// An axis-aligned box in world space.
struct Extent {
    Vector3 low, high;

    // Corner 0..7: bit 0 picks high x, bit 1 high y, bit 2 high z.
    Vector3 corner(int i) const { return {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z}; }
};

Extent extentOf(const CollisionBody& body)
{
    if (body.shape == CollisionBody::Shape::Sphere) {
        const Vector3 r{body.radius, body.radius, body.radius};
        return {body.position - r, body.position + r};
    }
    const Matrix4 world = body.worldMatrix();
    const Extent local{body.boxLow(), body.boxHigh()};
    Extent extent{Vector3{1, 1, 1} * std::numeric_limits<float>::max(),
                  Vector3{1, 1, 1} * -std::numeric_limits<float>::max()};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p = transformPoint(local.corner(corner), world);
        extent.low = {std::min(extent.low.x, p.x), std::min(extent.low.y, p.y), std::min(extent.low.z, p.z)};
        extent.high = {std::max(extent.high.x, p.x), std::max(extent.high.y, p.y), std::max(extent.high.z, p.z)};
    }
    return extent;
}

bool meets(const Extent& hazard, const Vector3& ninja)
{
    return ninja.x >= hazard.low.x - nearby && ninja.x <= hazard.high.x + nearby && ninja.y >= hazard.low.y - nearby &&
           ninja.y <= hazard.high.y + overhead;
}

// 0 when part of the box is inside the camera's view; otherwise how far outside it lies,
// in world units at the box's depth.
float outOfView(Camera& camera, const Extent& box)
{
    const Matrix4& viewProjection = camera.viewProjection();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f, depth = 0;
    int inFront = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector4 clip = transform(toVector4(box.corner(corner), 1), viewProjection);
        if (clip.w < camera.near)
            continue;
        left = std::min(left, clip.x / clip.w);
        right = std::max(right, clip.x / clip.w);
        bottom = std::min(bottom, clip.y / clip.w);
        top = std::max(top, clip.y / clip.w);
        depth += clip.w;
        ++inFront;
    }
    if (inFront == 0)
        return std::numeric_limits<float>::infinity();
    depth /= static_cast<float>(inFront);
    // One unit of the device's -1..1 square spans depth / projection(i, i) world units.
    const float sideways = std::max({0.0f, left - 1, -1 - right}) * depth / camera.projection(0, 0);
    const float upright = std::max({0.0f, bottom - 1, -1 - top}) * depth / camera.projection(1, 1);
    return std::hypot(sideways, upright);
}

int column(float x)
{
    return static_cast<int>(std::floor(x / cell));
}

std::string cellsOf(const Extent& extent)
{
    std::ostringstream text;
    const int first = column(extent.low.x), last = column(extent.high.x - 0.01f);
    text << "column " << first;
    if (last > first)
        text << ".." << last;
    text << " row " << column(extent.low.y);
    return text.str();
}

// Something that can send the ninja back, as it was at one moment.
struct Hazard {
    std::string kind;
    Extent extent;
    int cannon = -1;  // a shot's cannon, by its number
};

// Watches every jump of the player; lives after the player in the entity list, so that it
// sees the camera as the player has just aimed it and the jump the player has just begun.
class HazardWatch : public Entity {
public:
    Entity* create() override { return nullptr; }
    std::string getName() override { return "HazardWatch"; }

    void beginFrame() override
    {
        player = static_cast<Player*>(game->find("player"));
        standing = player->onGround && player->contactSum.y > 0;
        wasJumping = player->jumping;
    }

    void update(float dt) override
    {
        time += dt;
        track();
        if (inJump && (player->deaths != jumpDeaths || (standing && time - jumpStart > takeOffTime)))
            endJump();
        if (!inJump && standing && !wasJumping && player->jumping)
            beginJump();
        if (inJump)
            noteMeetings();
    }

    // Ends the jump under way when the play stops.
    void finish()
    {
        if (inJump)
            endJump();
    }

    int jumps = 0;
    int hazardsMet = 0;
    std::vector<std::string> outOfSight;

private:
    // A live hazard, with a number that stays its own while it lives.
    struct Tracked {
        int number;
        float age;
        Hazard hazard;
    };

    // Where a hazard was when the jump began, and how far outside the view.
    struct Sighting {
        float outside;
        Extent extent;
    };

    // Numbers the hazards that live now: the deadly zones, the zombies, the cannons and
    // their shots. A shot is credited to the cannon nearest to where it is first seen.
    void track()
    {
        std::map<Entity*, Tracked> live;
        for (Entity* entity : game->entities) {
            const std::string kind = hazardKind(*entity);
            if (kind.empty())
                continue;
            const auto known = tracked.find(entity);
            // An address freed and taken again is a new thing: it is younger than the old one.
            const bool same = known != tracked.end() && known->second.age <= entity->age;
            Tracked& entry = live[entity] = same ? known->second : Tracked{nextNumber++, 0, {kind, {}, -1}};
            entry.age = entity->age;
            entry.hazard.extent = extentOf(entity->body);
            if (!same && kind == "shot")
                entry.hazard.cannon = nearestCannon(entity->body.position, live);
        }
        tracked = std::move(live);
    }

    static std::string hazardKind(Entity& entity)
    {
        const std::string name = entity.getName();
        if (name == "CollisionEntity")
            return static_cast<CollisionEntity&>(entity).deadly ? "deadly zone" : "";
        if (name == "Zombie")
            return "zombie";
        if (name == "Cannon")
            return "cannon";
        if (name == "Bullet")
            return "shot";
        return "";
    }

    static int nearestCannon(const Vector3& at, const std::map<Entity*, Tracked>& live)
    {
        int nearest = -1;
        float best = std::numeric_limits<float>::max();
        for (const auto& [entity, entry] : live) {
            if (entry.hazard.kind != "cannon" || length(entity->body.position - at) >= best)
                continue;
            best = length(entity->body.position - at);
            nearest = entry.number;
        }
        return nearest;
    }

    void beginJump()
    {
        inJump = true;
        ++jumps;
        jumpStart = time;
        jumpDeaths = player->deaths;
        jumpFrom = player->body.position;
        seenAtStart.clear();
        met.clear();
        for (const auto& [entity, entry] : tracked)
            seenAtStart[entry.number] = {outOfView(*world->camera, entry.hazard.extent), entry.hazard.extent};
    }

    void noteMeetings()
    {
        for (const auto& [entity, entry] : tracked)
            if (entry.hazard.kind != "cannon" && meets(entry.hazard.extent, player->body.position))
                met.emplace(entry.number, entry.hazard);
    }

    void endJump()
    {
        inJump = false;
        hazardsMet += static_cast<int>(met.size());
        for (const auto& [number, hazard] : met) {
            const float distance = std::min(missedBy(number), missedBy(hazard.cannon));
            if (distance <= 0)
                continue;
            char line[256];
            std::snprintf(
                line, sizeof line,
                "%.2f s: the jump from column %d row %d meets a %s at %s, %.0f units (%.1f cells) outside the view",
                jumpStart, column(jumpFrom.x), column(jumpFrom.y), hazard.kind.c_str(), cellsOf(hazard.extent).c_str(),
                distance, distance / cell);
            const auto cannon = seenAtStart.find(hazard.cannon);
            outOfSight.push_back(
                line + (cannon == seenAtStart.end() ? "" : " (its cannon at " + cellsOf(cannon->second.extent) + ")"));
        }
    }

    // How far outside the view the hazard was when the jump began; infinite when it was
    // not there yet.
    float missedBy(int number) const
    {
        const auto seen = seenAtStart.find(number);
        return seen == seenAtStart.end() ? std::numeric_limits<float>::infinity() : seen->second.outside;
    }

    Player* player = nullptr;
    double time = 0;
    bool standing = false;
    bool wasJumping = false;
    std::map<Entity*, Tracked> tracked;
    int nextNumber = 0;

    bool inJump = false;
    double jumpStart = 0;
    int jumpDeaths = 0;
    Vector3 jumpFrom;
    std::map<int, Sighting> seenAtStart;
    std::map<int, Hazard> met;
};

class HazardInView : public test::ContentLevelPlay, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ContentLevelPlay::SetUp();
        setUpGame(*game, *world);  // the entity kinds and the camera's lens, as the game has them
        setFramesPerSecond(10);
    }
};

TEST_P(HazardInView, EveryHazardAJumpMeetsIsOnTheScreenWhenTheJumpBegins)
{
    ASSERT_NEAR(world->camera->aspect, 4.0f / 3.0f, 1e-3f);
    const test::Timeline timeline = test::readTimeline(test::timelinePath(GetParam()));
    startLevel(GetParam(), timeline);
    auto* watch = new HazardWatch;
    game->add(watch);
    EXPECT_EQ(run(), 1) << "the play ended before the gate: the rest of the level went unchecked";
    watch->finish();

    std::string failures;
    for (const std::string& line : watch->outOfSight)
        failures += "level " + std::to_string(GetParam()) + ", " + line + "\n";
    std::printf("level %d: %d jumps met %d hazards, %zu of them out of sight\n", GetParam(), watch->jumps,
                watch->hazardsMet, watch->outOfSight.size());
    EXPECT_GT(watch->hazardsMet, 0) << "no jump met a hazard: the watch sees nothing";
    EXPECT_TRUE(watch->outOfSight.empty()) << failures;
}

INSTANTIATE_TEST_SUITE_P(Content, HazardInView, ::testing::Range(1, 7), [](const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
});

}  // namespace
