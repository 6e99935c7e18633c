#pragma once

namespace QEL {

class Game;
class SceneFile;

// Turns every entity record of the scene, in file order, into a live entity of the Game:
// create by type name (throws "Entity not found" for an unregistered one), add, place,
// then one setProperty per property in ascending key order.
void spawnSceneEntities(const SceneFile& scene, Game& game);

}  // namespace QEL
