// The abstract base of every live game object. The Game creates, configures, steps,
// collides and removes entities through the twelve virtual operations below, declared
// in their fixed slot order.
#pragma once

#include <string>

#include "collision/CollisionBody.h"
#include "core/EntityPlacement.h"
#include "core/Vector3.h"

namespace QEL {

class Game;
class World;

class Entity {
public:
    float age = 0.0f;            // seconds; tick adds each frame's dt before update
    bool removePending = false;  // set by requestRemoval
    CollisionBody body;          // tested and integrated by the Game every frame
    World* world = nullptr;      // not owned
    Game* game = nullptr;        // not owned; the Game owns the entity

    Entity() = default;

    // A new default-constructed object of the concrete class; called on a registered
    // prototype by Game::create.
    virtual Entity* create() = 0;
    // After world and game are known: by Game::create and again by attach.
    virtual void onCreate();
    // Every frame, for every entity, before any update.
    virtual void beginFrame() = 0;
    virtual void update(float dt);
    // Just before the Game destroys an entity whose removal was requested.
    virtual void onRemove();
    // For each touching pair, both ways; response is what the pair test gave this entity.
    virtual void collide(Entity* other, Vector3* response);
    virtual ~Entity() = default;
    // The class's name text, compared exactly by Game::find.
    virtual std::string getName() = 0;
    // Part of the interface's layout only: nothing calls it and it answers false.
    virtual bool reservedQuery();
    // A scene property; the base ignores every key.
    virtual void setProperty(std::string key, std::string value);
    virtual void place(const EntityPlacement& placement);
    // The body the Game tests and integrates: the base answers &body.
    virtual CollisionBody* getBody();

    // age += dt, then update(dt).
    void tick(float dt);
    // Marks the entity and asks its Game to remove it at the end of the frame. The
    // entity keeps receiving the rest of this frame's calls.
    void requestRemoval();
    // Stores both links, then onCreate.
    void attach(Game* owner, World* renderWorld);
};

}  // namespace QEL
