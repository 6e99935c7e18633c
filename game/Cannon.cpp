/*
 * Runs a fixed gun from placement to removal. onCreate sets the defaults and makes the model, so
 * it has to come before place, which moves that model, and before setProperty, whose choices it
 * would otherwise reset. Each update then looks for the player, checks the range, counts down, and
 * hands the direction to fire, which launches a Bullet.
 */
#include "game/Cannon.h"

#include <map>

#include "core/MathUtil.h"
#include "game/Bullet.h"
#include "game_framework/Game.h"
#include "scene/SceneFile.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "sound/SoundSample.h"

namespace QEL {

namespace {

constexpr float range = 300;
constexpr float bulletSpeed = 150;
constexpr float soundDistance = 2000;

// Keeps the shot direction and the model's turn together so that they agree: "left" yields
// velocity (-150, 0, 0) and a turn of PI.
struct Aiming {
    int mode;
    float angle;
};

const std::map<std::string, Aiming> aimings = {
    {"top", {Cannon::Up, PI / 2}},        {"left", {Cannon::Left, PI}},   {"right", {Cannon::Right, 0}},
    {"down", {Cannon::Down, 3 * PI / 2}}, {"aim", {Cannon::Aim, PI / 2}},
};

}  // namespace

Cannon::Cannon() = default;
Cannon::~Cannon()
{
    removeModel();
}

Entity* Cannon::create()
{
    return new Cannon;
}
void Cannon::beginFrame() {}
std::string Cannon::getName()
{
    return "Cannon";
}

void Cannon::onCreate()
{
    // A placed cannon is created twice over; a second model would stay at the origin.
    if (modelInstance == nullptr) {
        model = world->getScene("cannon.qel3d");
        modelInstance = world->instantiate(*model);
    }
    fireInterval = 2;
    player = nullptr;
    mode = Aim;
    flameGun = false;
    fireSound = world->getSound("fire.wav");
    gasGun = false;
    angle = 0;
}

void Cannon::place(const EntityPlacement& placement)
{
    // Drops the placement's z so that the cannon, and the bullets that start from its position,
    // lie in the plane z = 0.
    body.position = {placement.position.x, placement.position.y, 0};
    modelInstance->setPlacement({body.position, Quaternion{}, 1});
}

void Cannon::setProperty(std::string key, std::string value)
{
    if (key == "mode")
        setMode(value);
    else if (key == "gun")
        setGun(value);
}

void Cannon::setMode(const std::string& value)
{
    // The lookup is case-sensitive, and an unknown text leaves both the mode and the angle as they
    // were.
    const auto aiming = aimings.find(value);
    if (aiming == aimings.end())
        return;
    mode = aiming->second.mode;
    angle = aiming->second.angle;
}

void Cannon::setGun(const std::string& value)
{
    if (value != "fire" && value != "gas")
        return;
    flameGun = true;
    // Gas implies flame: "gas" sets both flags, "fire" just the first.
    gasGun = value == "gas";
    fireSound = world->getSound("flames.wav");
}

void Cannon::update(float dt)
{
    // The search is repeated until it succeeds; after that the pointer is kept.
    if (player == nullptr)
        player = game->find("player");
    if (player == nullptr)
        return;  // a level without a player: nobody to fire at
    const Vector3 towardsPlayer = player->getBody()->position - body.position;
    if (length(towardsPlayer) > range)
        return;
    // Reached only in range, so the countdown pauses while the player is farther than 300 units
    // away and resumes from where it stopped.
    fireTimer -= dt;
    if (fireTimer < 0)
        fire(towardsPlayer);
    modelInstance->setPlacement({body.position, fromAxisAngle({0, 0, 1}, angle), 1});
}

void Cannon::fire(const Vector3& towardsPlayer)
{
    fireTimer = fireInterval;
    auto* bullet = new Bullet;
    bullet->body.position = body.position;
    bullet->body.velocity = bulletVelocity(towardsPlayer);
    // Both flags must be set before the bullet is added, because Bullet::onCreate chooses the
    // sprite by flame.
    bullet->flame = flameGun;
    bullet->gas = gasGun;
    game->add(bullet);
    fireSound->setDistances(soundDistance);
    fireSound->play().setPosition(body.position);
}

Vector3 Cannon::bulletVelocity(const Vector3& towardsPlayer) const
{
    switch (mode) {
    case Up:
        return {0, bulletSpeed, 0};
    case Left:
        return {-bulletSpeed, 0, 0};
    case Right:
        return {bulletSpeed, 0, 0};
    case Down:
        return {0, -bulletSpeed, 0};
    case Aim:
        // A player right on the cannon has no direction; the shot then stays put.
        return towardsPlayer == Vector3{} ? Vector3{} : withLength(towardsPlayer, bulletSpeed);
    default:
        return {};
    }
}

void Cannon::onRemove()
{
    removeModel();
}

void Cannon::removeModel()
{
    // Clearing the pointer below makes a second call harmless: onRemove and the destructor both
    // come here, and the model is deleted once.
    if (modelInstance == nullptr)
        return;
    modelInstance->detach();
    delete modelInstance;
    modelInstance = nullptr;
}

}  // namespace QEL
