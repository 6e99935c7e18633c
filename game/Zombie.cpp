#include "game/Zombie.h"

#include "core/MathUtil.h"

namespace QEL {

namespace {

constexpr float walkSpeed = 26.25f;
constexpr float gravity = 525;  // the player's
constexpr float radius = 15;
constexpr float sideContact = 0.5f;  // a unit response beyond this along an axis comes from that side
constexpr int animationRate = 5;

enum Frame { Standing = 0, WalkFirst = 1, WalkLast = 4 };

const char* const animationFrames[] = {"zombie_stay.QEL3D", "zombie_walk1.QEL3D", "zombie_walk2.QEL3D",
                                       "zombie_walk3.QEL3D", "zombie_walk4.QEL3D"};

}  // namespace

Zombie::Zombie() = default;
Zombie::~Zombie() = default;

Entity* Zombie::create()
{
    return new Zombie;
}
void Zombie::beginFrame() {}
std::string Zombie::getName()
{
    return "Zombie";
}

void Zombie::onCreate()
{
    // A placed zombie is created twice over; its frames are loaded once.
    if (animation.frames.empty()) {
        for (const char* frame : animationFrames)
            animation.addFrame(*world, frame);
        animation.framesPerSecond = animationRate;
    }
    walkRight = false;
}

void Zombie::place(const EntityPlacement& placement)
{
    body.position = {placement.position.x, placement.position.y, 0};
    body.orientation = Quaternion{};
    body.scale = placement.scale;
    body.shape = CollisionBody::Shape::Sphere;
    body.radius = radius;
    body.mask = BodyMask;
}

void Zombie::update(float dt)
{
    // The x speed is 0 right after placement and after a wall stopped the zombie.
    const bool standing = body.velocity.x == 0;
    animation.firstFrame = standing ? Standing : WalkFirst;
    animation.lastFrame = standing ? Standing : WalkLast;

    body.velocity.x = walkRight ? walkSpeed : -walkSpeed;
    body.velocity.y -= gravity * dt;
    const float heading = body.velocity.x > 0 ? -PI / 2 : PI / 2;
    animation.advance(dt, {body.position, fromAxisAngle({0, 1, 0}, heading), body.scale});
}

void Zombie::collide(Entity* other, Vector3* response)
{
    const std::string name = other->getName();
    if (name == "player" && response->y > sideContact)
        requestRemoval();
    if (name == "CollisionEntity") {
        if (response->x > sideContact)
            walkRight = true;  // a wall on its left
        else if (response->x < -sideContact)
            walkRight = false;
    }
    if (name == "Zombie") {
        if (response->x > sideContact)
            walkRight = false;  // the other one is on its right
        else if (response->x < -sideContact)
            walkRight = true;
    }
}

}  // namespace QEL
