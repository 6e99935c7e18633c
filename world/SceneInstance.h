#pragma once

#include <memory>
#include <vector>

#include "core/EntityPlacement.h"
#include "world/WorldObject.h"

namespace QEL {

class World;

// The World objects that one instancing of a scene file made (World::instantiate),
// shown, hidden and moved together. The instance owns its objects. Delete it before its
// World, or leave it to the World, which deletes the instances still alive when it goes.
class SceneInstance {
public:
    struct Part {
        std::unique_ptr<WorldObject> object;
        EntityPlacement local;  // the scene object's placement
    };

    explicit SceneInstance(World& world);
    SceneInstance(const SceneInstance&) = delete;
    SceneInstance& operator=(const SceneInstance&) = delete;
    // Takes its objects out of the World.
    virtual ~SceneInstance();

    // Puts every part's object into the World, if they are not there.
    void attach();
    // Takes them out, if they are there.
    void detach();
    // While attached: each object stands at p.position + local.position (the offset is not
    // turned or scaled), turned by p's rotation after its own, scaled by p.scale x its own.
    void setPlacement(const EntityPlacement& p);

    std::vector<Part> parts;
    World* world;
    bool attached = false;
};

}  // namespace QEL
