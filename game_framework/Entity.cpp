/*
 * Gives entities default hooks that do nothing, and the fixed steps that age them, link them to a
 * Game and request their removal.
 */
#include "game_framework/Entity.h"

#include "game_framework/Game.h"

namespace QEL {

void Entity::onCreate() {}
void Entity::update(float) {}
void Entity::onRemove() {}
void Entity::collide(Entity*, Vector3*) {}
bool Entity::reservedQuery()
{
    return false;
}
void Entity::setProperty(std::string, std::string) {}
void Entity::place(const EntityPlacement&) {}
CollisionBody* Entity::getBody()
{
    return &body;
}

void Entity::tick(float dt)
{
    age += dt;
    update(dt);
}

void Entity::requestRemoval()
{
    removePending = true;
    // An entity without a Game is only marked; attaching it later does not queue it.
    if (game != nullptr)
        game->queueRemoval(this);
}

void Entity::attach(Game* owner, World* renderWorld)
{
    game = owner;
    world = renderWorld;
    onCreate();
}

}  // namespace QEL
