// The ninja the user steers in the play plane z = 0: runs, jumps, wall-jumps and falls
// against the level's solid zones, stomps zombies, goes back to its start point on a
// failure, drives the follow camera and the screen fades, and ends the level at the exit.
#pragma once

#include <memory>
#include <string>

#include "core/Vector3.h"
#include "game/LevelStatusDisplay.h"
#include "game_framework/Entity.h"
#include "world/FlipBook.h"
#include "graphics/OverlayElement.h"
#include "sound/SoundChannel.h"

namespace QEL {

class CollisionEntity;
class Pass;
struct SoundSample;

class Player : public Entity {
public:
    Player();
    // Stops the footsteps.
    ~Player() override;

    Entity* create() override;
    // Loads the animation and the sounds and puts the black fade quad on the screen.
    // Deaths and time start again from 0.
    void onCreate() override;
    void beginFrame() override;
    // Camera, gravity, running, jumping, fades, facing and animation, reading the keys
    // bound in GameSettings.
    void update(float dt) override;
    void onRemove() override;
    // Solid zones carry and stop the player, exits start the exit fade, zombies are
    // stomped from above, and a deadly zone, a zombie's side or a bullet send it back
    // (counted, with a red flash).
    void collide(Entity* other, Vector3* response) override;
    std::string getName() override;
    // The start point, also where failures send the player back.
    void place(const EntityPlacement& placement) override;

    // For sounds that fade out with the screen at the exit: 1 - fadeTime while exiting,
    // otherwise 1; never below 0.
    float exitVolume() const;

    FlipBook animation;
    OverlayElement fadeQuad;
    OverlayElement deathFlash;  // red over the level for a moment after each send-back
    LevelStatusDisplay status;  // deaths and time in the corner
    Vector3 cameraPoint;        // the smoothed point the camera follows
    Vector3 spawnPoint;
    bool onGround = false;  // touched a solid zone since the last update
    bool grounded = false;  // has landed since the last jump
    Vector3 contactSum;     // solid contact responses since the last update
    Vector3 jumpVelocity;   // imposed while the jump key is held early in a jump
    float jumpTime = 0;     // seconds since the jump started
    bool jumping = false;
    float fadeTime = 0;    // seconds since the current fade started
    bool exiting = false;  // in an exit zone: input ignored, the screen fades out
    float yaw = 0;         // the model's heading about y, radians
    int deaths = 0;        // send-backs in this level
    float levelTime = 0;   // seconds played in this level, until the exit is reached
    float flashTime = 0;   // seconds since the last send-back

    SoundSample* stepsSound = nullptr;
    SoundSample* jumpSound = nullptr;
    SoundSample* fallSound = nullptr;
    SoundSample* sufferSound = nullptr;
    SoundSample* kill1Sound = nullptr;
    SoundSample* kill2Sound = nullptr;
    SoundChannel stepsChannel;
    bool stepsPlaying = false;

private:
    void loadAnimation();
    void loadSounds();
    void showFadeQuad();

    void followWithCamera();
    void run(Vector3& velocity, float acceleration);
    void brake(Vector3& velocity, float acceleration);
    void startJump(const Vector3& velocity);
    void holdJump(Vector3& velocity);
    void updateFade();
    void updateFlash(float dt);
    void showStatus(float dt);
    void face(float speedX, float dt);

    void startSteps();
    void stopSteps();
    void showFrames(int first, int last);

    void touchZone(const CollisionEntity& zone, const Vector3& response);
    void land(const CollisionEntity& zone, const Vector3& response);
    void touchZombie(const Vector3& response);
    void sendBack();

    std::unique_ptr<Pass> fadePass;
};

}  // namespace QEL
