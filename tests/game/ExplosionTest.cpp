// Particle scripts, the explosion effect and the cached particle materials.
#include <algorithm>
#include <cmath>

#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "game/ParticleScript.h"
#include "graphics/Billboard.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/Pass.h"
#include "graphics/RenderStates.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

// The first two tests call tick on a script by hand, so the age is exact and the script can still
// be read after it marks itself for removal. The explosion test runs whole game frames instead,
// and the last test asks for materials without any particle. Results are read from the renderer's
// billboard list.
class ExplosionTest : public test::LevelFixture {
protected:
    ParticleScript& addScript()
    {
        auto* script = new ParticleScript;
        game->add(script);
        return *script;
    }
    const std::vector<Billboard*>& drawn() const { return world->particles->billboards(); }
    // Passes are cached by texture, so asking after a particle was drawn gives back that
    // particle's own pass, and comparing pointers is enough. The blend passed here matters only if
    // the texture was not requested before.
    Pass* material(const std::string& texture) { return particleMaterial(*world, texture, AdditiveBlend); }
};

TEST_F(ExplosionTest, AParticleFlipsThroughItsTexturesOverItsLifeAndThenEnds)
{
    ParticleSpec spec;
    spec.lifetime = 1;
    spec.startSize = 10;
    spec.endSize = 30;
    spec.startColour = {1, 1, 1, 1};
    spec.endColour = {1, 0, 0, 0};
    // Seven textures, frame0.tga to frame6.tga.
    for (char frame = '0'; frame < '7'; ++frame)
        spec.textureNames.push_back(std::string("frame") + frame + ".tga");
    ParticleScript& script = addScript();
    script.addParticle(*world, spec);

    // The texture index is the elapsed share of the lifetime times the last index, rounded down:
    // at 0.75 s, 0.75 * 6 = 4.5 gives frame 4. Size and alpha run linearly, so the same moment has
    // size 10 + 20 * 0.75 = 25 and alpha 0.25.
    struct Step {
        int frame;
        float size;
        float alpha;
    } steps[] = {{1, 15, 0.75f}, {3, 20, 0.5f}, {4, 25, 0.25f}, {6, 30, 0}};
    for (const Step& step : steps) {
        script.tick(0.25f);
        ASSERT_EQ(drawn().size(), 1u);
        EXPECT_EQ(drawn()[0]->material, material("frame" + std::to_string(step.frame) + ".tga"));
        EXPECT_FLOAT_EQ(drawn()[0]->size, step.size);
        EXPECT_FLOAT_EQ(drawn()[0]->colour.w, step.alpha);
    }
    // At age 1, exactly the lifetime, the particle is still drawn with its end values; the age has
    // to pass the lifetime before it goes.
    EXPECT_FALSE(script.removePending);
    script.tick(0.25f);
    EXPECT_TRUE(drawn().empty()) << "ends at age 1.25";
    EXPECT_TRUE(script.removePending) << "a script with nothing left removes itself at once";
}

TEST_F(ExplosionTest, ParticlesStartAfterTheirDelayAndMoveInThePlayPlane)
{
    GameSettings::instance().particleOrigin = {0, 0, 50};
    ParticleSpec spec;
    spec.lifetime = 10;
    spec.startDelay = 0.5f;
    spec.position = {1, 2, 3};
    spec.velocity = {10, 0, 0};
    spec.acceleration = {0, 20, 0};
    spec.spin = 90;
    ParticleScript& script = addScript();
    script.addParticle(*world, spec);
    // The same spec is reused, so the first particle must keep the setting it was added with: it
    // is expected at z 50 and the second at its own z of 3.
    spec.inPlayPlane = false;
    script.addParticle(*world, spec);

    script.tick(0.5f);
    EXPECT_TRUE(drawn().empty()) << "the delay must be exceeded";
    // Velocity is advanced before position: y becomes 2 + 10 * 0.5 = 7, where the old velocity
    // would have left it at 2.
    script.tick(0.5f);
    ASSERT_EQ(drawn().size(), 2u);
    // One step of 0.5 s: velocity (10, 10, 0), so position (6, 7, 3); rotation 45.
    EXPECT_EQ(drawn()[0]->position, (Vector3{6, 7, 50})) << "x and y in the particle frame";
    EXPECT_EQ(drawn()[1]->position, (Vector3{6, 7, 3}));
    EXPECT_FLOAT_EQ(drawn()[0]->rotation, 45);
    EXPECT_EQ(drawn()[0]->material, nullptr) << "no textures: the renderer's own pass";
}

TEST_F(ExplosionTest, AnExplosionIsAFireballFollowedByFiveSmokePuffs)
{
    // A fixed seed makes anything drawn from std::rand repeat from run to run.
    std::srand(7);
    spawnExplosion(*game, *world, 10, 20, 0, 30, 0.7f, 0.8f, true, true, false);
    const auto scripts = entitiesNamed("ParticleScript");
    ASSERT_EQ(scripts.size(), 1u);
    auto& script = static_cast<ParticleScript&>(*scripts[0]);
    // Counted before the first frame, while the fireball and the five puffs are still waiting to
    // start.
    EXPECT_EQ(script.pendingCount(), 6u);

    frames(1, 0.1f);
    ASSERT_EQ(drawn().size(), 1u) << "the fireball";
    // This reference is used again after more frames to tell the fireball from the puffs by
    // address, which needs the fireball still alive at 0.5 s of its 0.7 s.
    const Billboard& fireball = *drawn()[0];
    EXPECT_EQ(fireball.flags, Billboard::Glows);
    EXPECT_NEAR(fireball.size, 20 + 10 * (0.1f / 0.7f), 1e-3) << "from 2/3 of the size to all of it";
    EXPECT_NEAR(fireball.colour.x, 0.8f - 0.2f * (0.1f / 0.7f), 1e-4) << "fading to 3/4 of the brightness";
    EXPECT_EQ(fireball.material, material("exp1.tga"));

    frames(4, 0.1f);  // 0.5 s: past the puffs' start at 0.467 s
    ASSERT_EQ(drawn().size(), 6u);
    for (const Billboard* puff : drawn()) {
        if (puff == &fireball)
            continue;
        EXPECT_EQ(puff->flags, 0u);
        EXPECT_EQ(puff->material, particleMaterial(*world, "smoke.tga", AlphaBlend));
        EXPECT_LT(std::hypot(puff->position.x - 10, puff->position.y - 20), 20) << "around the centre";
    }
    // Twelve frames have now run, 1.2 s in total.
    frames(7, 0.1f);
    EXPECT_TRUE(entitiesNamed("ParticleScript").empty()) << "gone once the puffs have faded";

    const std::vector<test::PlayedSound> played = playedSounds();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, "explosion.wav");
    EXPECT_EQ(played[0].positions.back(), (Vector3{10, 20, 0}));
}

TEST_F(ExplosionTest, AParticleMaterialKeepsTheBlendingOfItsFirstRequest)
{
    struct Case {
        const char* texture;
        int firstBlend, laterBlend;
        uint32_t source, destination;
    } cases[] = {
        {"a.tga", AdditiveBlend, AlphaBlend, Blend::One, Blend::One},
        {"b.tga", AlphaBlend, AdditiveBlend, Blend::SourceAlpha, Blend::InverseSourceAlpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        Pass* first = particleMaterial(*world, c.texture, c.firstBlend);
        // The states are read after this second request, so the checks below also show that it did
        // not alter the shared pass.
        EXPECT_EQ(particleMaterial(*world, c.texture, c.laterBlend), first);
        const RenderStateSet& states = *first->getRenderStates();
        EXPECT_EQ(states.value(RenderState::SourceBlend), c.source);
        EXPECT_EQ(states.value(RenderState::DestinationBlend), c.destination);
        const TextureStage& stage = first->getTextureStages()->stages[0];
        EXPECT_EQ(stage.filter, FilterTrilinear);
        EXPECT_EQ(std::vector<int>({stage.addressU, stage.addressV, stage.addressW}),
                  std::vector<int>({AddressClamp, AddressClamp, AddressWrap}));
        EXPECT_EQ(std::vector<int>({stage.colorOp, stage.colorArg1, stage.colorArg2, stage.alphaOp}),
                  std::vector<int>({StageOp::Modulate, StageArg::Texture, StageArg::Diffuse, StageOp::Modulate}));
    }
}

}  // namespace
