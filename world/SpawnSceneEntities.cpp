/*
 * Fills a Game from a scene's entity records; a throw from create ends the loop, leaving the
 * entities of earlier records added and placed.
 */
#include "world/SpawnSceneEntities.h"

#include "game_framework/Game.h"
#include "scene/SceneFile.h"

namespace QEL {

void spawnSceneEntities(const SceneFile& scene, Game& game)
{
    for (const SceneEntityRecord& record : scene.entityRecords) {
        Entity* entity = game.create(record.typeName);
        game.add(entity);
        entity->place(record.placement);
        for (const auto& [key, value] : record.properties)
            entity->setProperty(key, value);
    }
}

}  // namespace QEL
