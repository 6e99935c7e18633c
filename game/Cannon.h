// A fixed turret: while the player is within 300 units it fires a bullet every two
// seconds, up, left, right, down or straight at the player. Nothing collides with it.
#pragma once

#include <string>

#include "game_framework/Entity.h"

namespace QEL {

class SceneFile;
class SceneInstance;
struct SoundSample;

class Cannon : public Entity {
public:
    enum Mode : int { Up = 1, Left = 2, Right = 3, Down = 4, Aim = 5 };

    Cannon();
    // Takes the model out of the World.
    ~Cannon() override;

    Entity* create() override;
    // Puts the cannon model into the World; the cannon aims and fires plain bullets.
    void onCreate() override;
    void beginFrame() override;
    // In range of the player: counts down, fires, and turns the model to its mode.
    void update(float dt) override;
    void onRemove() override;
    std::string getName() override;
    void place(const EntityPlacement& placement) override;
    // "mode": "top", "left", "right", "down" or "aim"; "gun": "fire" or "gas".
    void setProperty(std::string key, std::string value) override;

    SceneFile* model = nullptr;
    SceneInstance* modelInstance = nullptr;  // owned
    float fireInterval = 2;
    float fireTimer = 0;  // the first shot comes on the first update in range
    Entity* player = nullptr;
    int mode = Aim;
    bool flameGun = false;
    bool gasGun = false;
    float angle = 0;  // the model's turn about z, radians
    SoundSample* fireSound = nullptr;

private:
    Vector3 bulletVelocity(const Vector3& towardsPlayer) const;
    void fire(const Vector3& towardsPlayer);
    void setMode(const std::string& value);
    void setGun(const std::string& value);
    void removeModel();
};

}  // namespace QEL
