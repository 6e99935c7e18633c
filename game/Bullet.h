// A cannon's shot: flies straight until its first contact with anything but a deadly
// zone. A plain bullet is a small glowing sprite; a flame or gas bullet leaves a trail
// of small fireballs instead.
#pragma once

#include <string>

#include "game_framework/Entity.h"
#include "graphics/Billboard.h"

namespace QEL {

class Bullet : public Entity {
public:
    // Slides against zombies, enemy-only walls and bullets; only reported to the player
    // and to solid zones.
    static constexpr int32_t BodyMask = 6;

    Bullet();
    ~Bullet() override;

    Entity* create() override;
    // Sets up the body, and the glowing sprite of a plain bullet.
    void onCreate() override;
    void beginFrame() override;
    // Keeps the sprite on the bullet; a flame bullet puffs a fireball every 0.05 s.
    void update(float dt) override;
    void onRemove() override;
    // Gone at the first contact, except with a deadly zone.
    void collide(Entity* other, Vector3* response) override;
    std::string getName() override;

    Billboard sprite;
    bool flame = false;  // flame or gas bullet; set before the bullet is added
    bool gas = false;    // flames drawn with the glowing fireball frames
    float puffInterval = 0.05f;
    float puffTimer = 0;
};

}  // namespace QEL
