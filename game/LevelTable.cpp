#include "game/LevelTable.h"

#include <malloc.h>
#include <memory>

#include "game/Explosion.h"
#include "game/LevelLooks.h"
#include "game/LevelTitle.h"
#include "game_framework/Game.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"
#include "graphics/Billboard.h"
#include "graphics/OverlayElement.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "graphics/Pass.h"
#include "graphics/ParticleRenderer.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "sound/SoundSystem.h"

namespace QEL {

namespace {

// The instance goes with the level, so play-throughs leave nothing behind in the World.
using LevelInstance = std::unique_ptr<SceneInstance>;

void applyLook(World& world, const LevelInfo& level)
{
    world.clearColour = level.clearColour;
    world.fogDensity = level.fogDensity;
}

// Both empty, ready for the next level or the title menu. The level's blocks go back to
// the system too: the next level's sizes rarely fit the holes they leave, so the heap would
// otherwise keep the largest level's pages for the rest of the run.
void clearLevel(Game& game, World& world)
{
    world.clearScene();
    game.clear();
    // A WebAssembly memory never shrinks: only glibc's heap has pages to hand back.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Shots, explosions, level messages and the closing fade appear only in play: a billboard
// and overlay rectangles of no size stand in for them while the World warms up.
class PlayOnlyStandIns {
public:
    explicit PlayOnlyStandIns(World& world) : world(world), plainPass(createPlainOverlayPass())
    {
        shot.material = particleMaterial(world, "exp1.tga", AdditiveBlend);
        shot.flags = Billboard::Glows;
        world.particles->add(&shot);
        glyph.pass = glyphMaterial(world);
        world.overlay->add(&glyph);
        panel.pass = plainPass.get();
        world.overlay->add(&panel);
    }

    ~PlayOnlyStandIns()
    {
        world.particles->remove(&shot);
        world.overlay->remove(&glyph);
        world.overlay->remove(&panel);
    }

private:
    World& world;
    std::unique_ptr<Pass> plainPass;
    Billboard shot;
    OverlayElement glyph;
    OverlayElement panel;
};

}  // namespace

void warmUpLevel(World& world)
{
    const PlayOnlyStandIns standIns(world);
    world.warmUp();
}

int playLevel(Game& game, World& world, const LevelInfo& level)
{
    // Loading and readying the level takes a while: the player sees what comes meanwhile.
    game.add(new LevelTitle(level.number, level.name));
    world.renderFrame();
    const LevelInstance instance(world.instantiate(*level.scene));
    spawnSceneEntities(*level.scene, game);
    applyLook(world, level);
    if (SoundSystem* sound = World::soundSystem())
        sound->setReverb(level.reverb);
    warmUpLevel(world);
    const int result = game.run();
    clearLevel(game, world);
    return result;
}

std::vector<LevelInfo>& levelTable()
{
    static std::vector<LevelInfo> table;
    return table;
}

void registerLevel(World& world, const std::string& file, const Vector4& clearColour, float fogDensity,
                   const ReverbProperties& reverb, const std::string& name)
{
    const std::string number = "Level " + std::to_string(levelTable().size() + 1);
    const LevelInfo& level =
        levelTable().emplace_back(LevelInfo{world.getScene(file), clearColour, fogDensity, reverb, number, name});
    applyLook(world, level);
    const LevelInstance instance(world.instantiate(*level.scene));
    world.clearScene();
}

void registerLevels(World& world, const LevelProgress& progress)
{
    const std::span<const LevelLook> rows = levelLooks();
    for (size_t index = 0; index < rows.size(); ++index) {
        if (progress)
            progress(index, rows.size());
        const LevelLook& row = rows[index];
        registerLevel(world, row.file, row.clearColour, row.fogDensity, row.reverb, levelName(index));
    }
}

void playAllLevels(Game& game, World& world)
{
    world.clearScene();
    for (const LevelInfo& level : levelTable())
        if (playLevel(game, world, level) == 0)
            break;
    clearLevel(game, world);
}

}  // namespace QEL
