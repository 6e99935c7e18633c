/*
 * Gives a shot its collision sphere and its look, then keeps that look in step with the body.
 * onCreate reads the flame flag to decide whether the sprite is shown, while update reads it to
 * decide whether to spawn puffs. A contact merely requests removal.
 */
#include "game/Bullet.h"

#include "game/CollisionEntity.h"
#include "game/Explosion.h"
#include "graphics/ParticleRenderer.h"
#include "world/World.h"

namespace QEL {

namespace {

constexpr float radius = 5;
constexpr float spriteSize = 5;
constexpr float puffEvery = 0.05f;
constexpr float puffSize = 20;
constexpr float puffLifetime = 0.35f;
constexpr float puffBrightness = 0.5f;

}  // namespace

Bullet::Bullet() = default;
Bullet::~Bullet() = default;

Entity* Bullet::create()
{
    return new Bullet;
}
void Bullet::beginFrame() {}
std::string Bullet::getName()
{
    return "Bullet";
}

void Bullet::onCreate()
{
    body.shape = CollisionBody::Shape::Sphere;
    body.radius = radius;
    body.mask = BodyMask;
    if (flame)
        return;
    sprite.flags = Billboard::Glows;
    sprite.size = spriteSize;
    sprite.material = particleMaterial(*world, "exp1.tga", AdditiveBlend);
    world->particles->add(&sprite);
}

void Bullet::update(float dt)
{
    sprite.position = body.position;
    puffInterval = puffEvery;
    if (!flame)
        return;
    puffTimer -= dt;
    if (puffTimer >= 0)
        return;
    // Restarts from the full interval, so one update makes at most one puff and the overshoot is
    // dropped: with dt = 0.02 a puff comes on every third update, 0.06 s apart.
    puffTimer = puffInterval;
    const Vector3& p = body.position;
    spawnExplosion(*game, *world, p.x, p.y, p.z, puffSize, puffLifetime, puffBrightness, true, false, gas);
}

void Bullet::onRemove()
{
    world->particles->remove(&sprite);
}

void Bullet::collide(Entity* other, Vector3*)
{
    // The cast gives null for entities of other types, so touching one of those ends the bullet
    // too.
    const auto* zone = dynamic_cast<const CollisionEntity*>(other);
    if (zone == nullptr || !zone->deadly)
        requestRemoval();
}

}  // namespace QEL
