// The walking enemy: patrols left and right at a steady pace, turns at walls and at
// other zombies, falls onto the level's boxes and dies when the player lands on it.
#pragma once

#include <string>

#include "game_framework/Entity.h"
#include "world/FlipBook.h"

namespace QEL {

class Zombie : public Entity {
public:
    // Solid for level boxes and enemy-only walls (mask 2), zombies, bullets and the player.
    static constexpr int32_t BodyMask = 3;

    Zombie();
    ~Zombie() override;

    Entity* create() override;
    void onCreate() override;
    void beginFrame() override;
    // Walks, falls under gravity and shows the walking or standing frames; the Game's
    // integration moves it.
    void update(float dt) override;
    // Dies under the player's feet and turns back at walls and at other zombies.
    void collide(Entity* other, Vector3* response) override;
    std::string getName() override;
    void place(const EntityPlacement& placement) override;

    FlipBook animation;
    bool walkRight = false;
};

}  // namespace QEL
