/*
 * Turns one call into a short-lived effect: descriptions of a fireball and its smoke are built
 * from the size, the lifetime and rand(), then handed to a ParticleScript that moves and draws
 * them. Textures are wrapped in passes that multiply them by the particle's colour, which is how
 * particles fade. The passes sit in one process-wide map keyed by texture name alone, and callers
 * get plain pointers that hold until the map is cleared.
 */
#include "game/Explosion.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "game/GameSettings.h"
#include "game/ParticleScript.h"
#include "game_framework/Game.h"
#include "graphics/Pass.h"
#include "graphics/Texture2D.h"
#include "graphics/TextureObject.h"
#include "world/World.h"
#include "sound/SoundSample.h"

namespace QEL {

namespace {

constexpr int fireballFrameCount = 7;
constexpr int smokePuffCount = 5;
constexpr float smokeLifetime = 0.5f;
constexpr float explosionSoundDistance = 2000;

std::map<std::string, std::unique_ptr<Pass>>& materialCache()
{
    static std::map<std::string, std::unique_ptr<Pass>> cache;
    return cache;
}

// Any blend value other than AlphaBlend ends up additive. With both factors One the alpha has no
// effect, so additive particles dim only through red, green and blue.
std::unique_ptr<Pass> makeParticleMaterial(World& world, const std::string& textureName, int blend)
{
    auto pass = std::make_unique<Pass>();
    TextureStage stage;
    stage.setTexture(world.getTexture(textureName)->texture);
    stage.setColorOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    stage.setAlphaOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    stage.setFilter(FilterTrilinear, 0);
    stage.setAddressModes(AddressClamp, AddressClamp, AddressWrap);
    if (TextureStageSet* stages = pass->getTextureStages())
        stages->addStage(stage);
    pass->useTextureStages();
    if (RenderStateSet* states = pass->getRenderStates()) {
        const bool alpha = blend == AlphaBlend;
        states->setState(RenderState::SourceBlend, alpha ? Blend::SourceAlpha : Blend::One);
        states->setState(RenderState::DestinationBlend, alpha ? Blend::InverseSourceAlpha : Blend::One);
    }
    pass->useRenderStates();
    return pass;
}

// 0, 0.001, ..., 0.999.
float randomUnit()
{
    return static_cast<float>(std::rand() % 1000) * 0.001f;
}

std::vector<std::string> fireballTextures(bool glowTextures)
{
    std::vector<std::string> names;
    for (int frame = 1; frame <= fireballFrameCount; ++frame)
        names.push_back("exp" + std::to_string(frame) + (glowTextures ? "_g.tga" : ".tga"));
    return names;
}

// The colour drops to three quarters over the lifetime: a brightness of 0.8 ends at 0.6. Random
// spin draws a start angle from 0 to 359.64 and a rate from -50 to 49.9.
ParticleSpec fireball(const Vector3& centre, float size, float lifetime, float brightness, bool randomSpin,
                      bool glowTextures)
{
    ParticleSpec spec;
    spec.lifetime = lifetime;
    spec.position = centre;
    spec.startSize = size * (2.0f / 3.0f);
    spec.endSize = size;
    spec.blend = AdditiveBlend;
    spec.glows = true;
    spec.startColour = {brightness, brightness, brightness, brightness};
    spec.endColour = 0.75f * spec.startColour;
    spec.textureNames = fireballTextures(glowTextures);
    if (randomSpin) {
        spec.rotation = 360 * randomUnit();
        spec.spin = 100 * randomUnit() - 50;
    }
    return spec;
}

// Takes five draws from rand(); reordering them changes what a given seed produces. The direction
// is not normalised: each axis runs from -1 to 0.998. With an explosion lifetime of 0.9 the puff
// waits 0.6 seconds and lives 0.5, outlasting the fireball by about 0.2.
ParticleSpec smokePuff(const Vector3& centre, float size, float explosionLifetime)
{
    const float rx = 2 * randomUnit() - 1;
    const float ry = 2 * randomUnit() - 1;
    const float rz = 2 * randomUnit() - 1;
    const Vector3 direction{rx, ry, rz};
    ParticleSpec spec;
    spec.position = centre + 5 * direction;
    spec.velocity = 25 * direction;
    spec.acceleration = {-50, 100, 0};
    spec.startDelay = explosionLifetime * (2.0f / 3.0f);
    spec.lifetime = smokeLifetime;
    spec.blend = AlphaBlend;
    spec.startColour = {1, 1, 1, 1};
    spec.endColour = {1, 1, 1, 0};
    spec.endSize = size * 1.5f;
    spec.rotation = 360 * randomUnit();
    spec.spin = 100 * randomUnit() - 50;
    spec.textureNames = {"smoke.tga"};
    return spec;
}

}  // namespace

Pass* particleMaterial(World& world, const std::string& textureName, int blend)
{
    // A new name first gets an empty slot; if building its material throws, the slot stays null
    // and the next request tries again.
    std::unique_ptr<Pass>& cached = materialCache()[textureName];
    if (!cached)
        cached = makeParticleMaterial(world, textureName, blend);
    return cached.get();
}

Pass* glyphMaterial(World& world)
{
    return particleMaterial(world, "text.qel.texture", AdditiveBlend);
}

// Destroys the passes, so no particle or glyph that still points at one may be drawn afterwards.
void clearParticleMaterials()
{
    materialCache().clear();
}

void spawnExplosion(Game& game, World& world, float x, float y, float z, float size, float lifetime, float brightness,
                    bool randomSpin, bool playSound, bool glowTextures)
{
    auto* script = new ParticleScript;
    game.add(script);
    const Vector3 centre{x, y, z};
    // Particles must be in before the script next updates: with nothing pending or active it asks
    // to be removed.
    script->addParticle(world, fireball(centre, size, lifetime, brightness, randomSpin, glowTextures));
    for (int puff = 0; puff < smokePuffCount; ++puff)
        script->addParticle(world, smokePuff(centre, size, lifetime));

    // The sound is fetched and given its distance even for a silent explosion.
    SoundSample* sound = world.getSound("explosion.wav");
    sound->setDistances(explosionSoundDistance);
    if (playSound)
        sound->play().setPosition(playPlanePoint(GameSettings::instance(), x, y));
}

}  // namespace QEL
