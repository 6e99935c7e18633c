// Particle effects: an entity that animates a set of billboards over their lives (the
// fireballs and smoke puffs of explosions) and removes itself when all have ended.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "core/Vector4.h"
#include "game/Explosion.h"
#include "game_framework/Entity.h"

namespace QEL {

struct GameSettings;
class World;

// The description of one particle, copied when it is added to a script.
struct ParticleSpec {
    int blend = AdditiveBlend;
    bool glows = false;       // also drawn by the glow pass
    bool inPlayPlane = true;  // position.x, y are taken in the settings' particle frame
    float lifetime = 0;       // seconds
    float startDelay = 0;     // seconds after the script's creation
    Vector3 position;
    Vector3 velocity;
    Vector3 acceleration;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    Vector4 startColour{1, 1, 1, 1};
    Vector4 endColour{1, 1, 1, 1};
    float startSize = 0;  // half the quad's edge
    float endSize = 0;
    // Shown in turn over the particle's life, a flip-book of equal shares.
    std::vector<std::string> textureNames;
};

// The world point of (x, y) in the play plane: origin + x * axisX + y * axisY of the
// settings' particle frame.
Vector3 playPlanePoint(const GameSettings& settings, float x, float y);

class ParticleScript : public Entity {
public:
    ParticleScript();
    // Ends every particle: its billboard leaves the renderer.
    ~ParticleScript() override;

    Entity* create() override;
    void beginFrame() override;
    // Starts the particles whose delay has passed, steps the running ones and retires
    // those whose life is over; with nothing left the script asks to be removed.
    void update(float dt) override;
    std::string getName() override;

    // Copies the description and resolves its textures to particle materials of `world`.
    void addParticle(World& world, const ParticleSpec& spec);

    size_t pendingCount() const { return pending.size(); }
    size_t activeCount() const { return active.size(); }

private:
    struct Particle;

    void startDueParticles();
    void stepActiveParticles(float dt);

    std::vector<std::unique_ptr<Particle>> particles;  // every particle added, owned
    std::vector<Particle*> pending;                    // waiting for their start delay
    std::vector<Particle*> active;                     // being simulated and drawn
};

}  // namespace QEL
