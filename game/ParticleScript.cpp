/*
 * Runs a group of particles as one entity. Particles wait in pending until their delay has passed,
 * move to active while their billboard is with the renderer, and leave it when their life ends.
 * Both lists hold plain pointers; the particles vector owns the objects and keeps finished ones
 * too. Once both lists are empty the script asks for its own removal.
 */
#include "game/ParticleScript.h"

#include <algorithm>
#include <cmath>

#include "core/MathUtil.h"
#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "graphics/Billboard.h"
#include "graphics/ParticleRenderer.h"
#include "world/World.h"

namespace QEL {

struct ParticleScript::Particle {
    explicit Particle(const ParticleSpec& description) : spec(description) {}

    // One step of the particle's life; false once its life is over.
    bool step(float dt);
    void drawAt(float t);

    ParticleSpec spec;  // position, velocity and rotation move with the particle
    std::vector<Pass*> materials;
    Billboard billboard;
    float age = 0;
};

bool ParticleScript::Particle::step(float dt)
{
    age += dt;
    if (age > spec.lifetime)
        return false;
    // Velocity changes before position, so a step already moves with the new speed: from rest, an
    // acceleration of 100 over 0.1 seconds gives speed 10 and a move of 1.
    spec.velocity += spec.acceleration * dt;
    spec.position += spec.velocity * dt;
    spec.rotation += spec.spin * dt;
    // A particle without a life span shows its last state for the instant it exists.
    drawAt(spec.lifetime > 0 ? age / spec.lifetime : 1.0f);
    return true;
}

void ParticleScript::Particle::drawAt(float t)
{
    billboard.colour = lerp(spec.startColour, spec.endColour, t);
    billboard.size = (1 - t) * spec.startSize + t * spec.endSize;
    if (!materials.empty()) {
        // Seven materials span six intervals: t = 0.5 picks index 3, and the last index is reached
        // only as t reaches 1. The empty check above keeps size() - 1 from wrapping round.
        const auto frame = static_cast<size_t>(std::trunc(t * static_cast<float>(materials.size() - 1)));
        billboard.material = materials[std::min(frame, materials.size() - 1)];
    }
    billboard.rotation = spec.rotation;
    billboard.flags = spec.glows ? Billboard::Glows : 0;
    billboard.position =
        spec.inPlayPlane ? playPlanePoint(GameSettings::instance(), spec.position.x, spec.position.y) : spec.position;
}

Vector3 playPlanePoint(const GameSettings& settings, float x, float y)
{
    return settings.particleOrigin + x * settings.particleAxisX + y * settings.particleAxisY;
}

ParticleScript::ParticleScript() = default;
ParticleScript::~ParticleScript() = default;

Entity* ParticleScript::create()
{
    return new ParticleScript;
}
void ParticleScript::beginFrame() {}
std::string ParticleScript::getName()
{
    return "ParticleScript";
}

// Looks up every texture now, so none has to be fetched when the particle starts. Materials come
// from renderWorld, while the billboard later joins the script's own world.
void ParticleScript::addParticle(World& renderWorld, const ParticleSpec& spec)
{
    auto particle = std::make_unique<Particle>(spec);
    for (const std::string& name : spec.textureNames)
        particle->materials.push_back(particleMaterial(renderWorld, name, spec.blend));
    pending.push_back(particle.get());
    particles.push_back(std::move(particle));
}

void ParticleScript::update(float dt)
{
    // Starting comes before stepping, so a new billboard has its colour, size and place set in the
    // same update that adds it.
    startDueParticles();
    stepActiveParticles(dt);
    if (pending.empty() && active.empty())
        requestRemoval();
}

void ParticleScript::startDueParticles()
{
    // Moves due particles to the back and keeps the rest in order. The comparison is strict: a
    // delay of 0 starts only once the script's age is above 0.
    auto due = std::stable_partition(pending.begin(), pending.end(),
                                     [this](const Particle* particle) { return particle->spec.startDelay >= age; });
    for (auto it = due; it != pending.end(); ++it) {
        world->particles->add(&(*it)->billboard);
        active.push_back(*it);
    }
    pending.erase(due, pending.end());
}

void ParticleScript::stepActiveParticles(float dt)
{
    // The predicate runs once per element, so each active particle takes exactly one step. A first
    // step longer than the lifetime adds and removes the billboard within one update.
    std::erase_if(active, [this, dt](Particle* particle) {
        if (particle->step(dt))
            return false;
        world->particles->remove(&particle->billboard);
        return true;
    });
}

}  // namespace QEL
