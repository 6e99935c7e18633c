/*
 * Turns key states and collision contacts into the player's motion, camera, frames, sounds and
 * screen quads. collide() gathers contacts between updates: solid ones add to contactSum and set
 * onGround, which the next update() uses for acceleration, footsteps and jumps and then clears, so
 * a contact must be reported anew to count again. update() works on a copy of the velocity and
 * writes it back near its end, while stomps and send-backs change the body directly. Jumps, stomps
 * and landings share jumping, jumpTime and jumpVelocity.
 */
#include "game/Player.h"

#include <algorithm>
#include <cstdlib>

#include "collision/Camera.h"
#include "core/MathUtil.h"
#include "game/CollisionEntity.h"
#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "game/ScreenText.h"
#include "game_framework/Game.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "world/World.h"
#include "platform/os/Os.h"
#include "sound/SoundSample.h"

namespace QEL {

namespace {

constexpr float gravity = 525;
constexpr float groundAcceleration = 450;
constexpr float airAcceleration = 270;
constexpr float runSpeed = 150;
constexpr float standingSpeed = 10;  // braking down to this speed or below stops the player
constexpr float jumpSpeed = 202.5f;
constexpr float jumpHoldTime = 0.2f;
constexpr float stompHoldTime = 0.15f;  // a held jump key keeps a stomp's bounce for the last 0.05 s
constexpr float turnSpeed = 5;
constexpr float radius = 15;
constexpr float soundDistance = 2000;
constexpr float cameraDistance = 200;
constexpr float cameraStep = 18;  // the camera's z settles at -cameraStep / (1 - 0.9)
constexpr float cameraHeight = 35;
constexpr int fadeOrder = 4;
constexpr int flashOrder = 2;  // under the fades, so that the exit still goes to black
constexpr float flashSeconds = 0.4f;
constexpr Vector4 flashColour{0.8f, 0.05f, 0.02f, 0.6f};  // its alpha at the send-back
constexpr int animationRate = 10;

enum Frame { Standing = 0, Jumping = 1, Falling = 2, RunFirst = 3, RunLast = 6 };

// In the order of Frame, whose values index the loaded frames.
const char* const animationFrames[] = {"ninja_stay.qel3d", "ninja_jump.qel3d", "ninja_fall.qel3d", "ninja_run1.qel3d",
                                       "ninja_run2.qel3d", "ninja_run3.qel3d", "ninja_run4.qel3d"};

bool held(int virtualKey)
{
    return (static_cast<uint16_t>(os::getAsyncKeyState(virtualKey)) & 0x8000) != 0;
}

// The player's key or, on a game controller, the d-pad or the left stick that way.
bool heldLeft()
{
    return held(GameSettings::instance().leftKey) || held(os::VK_GAMEPAD_DPAD_LEFT) ||
           held(os::VK_GAMEPAD_LEFT_THUMBSTICK_LEFT);
}

bool heldRight()
{
    return held(GameSettings::instance().rightKey) || held(os::VK_GAMEPAD_DPAD_RIGHT) ||
           held(os::VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT);
}
// The jump key or a controller's south button.
bool heldJump()
{
    return held(GameSettings::instance().jumpKey) || held(os::VK_GAMEPAD_A);
}

void playAt(SoundSample* sample, const Vector3& position)
{
    sample->play().setPosition(position);
}

}  // namespace

Player::Player() = default;

Player::~Player()
{
    stepsChannel.stop();
    // The World's overlay outlives a level's entities; it must not keep pointing here.
    for (OverlayElement* quad : {&fadeQuad, &deathFlash})
        if (quad->owner != nullptr)
            quad->owner->remove(quad);
}

Entity* Player::create()
{
    return new Player;
}
void Player::beginFrame() {}
std::string Player::getName()
{
    return "player";
}

void Player::onCreate()
{
    loadAnimation();
    jumping = false;
    jumpTime = 0;
    exiting = false;
    fadeTime = 0;
    deaths = 0;
    levelTime = 0;
    loadSounds();
    showFadeQuad();
    // The heading face() turns to for movement towards negative x.
    yaw = PI / 2;
}

void Player::loadAnimation()
{
    // A placed player is created twice over; its frames are loaded once.
    if (!animation.frames.empty())
        return;
    for (const char* frame : animationFrames)
        animation.addFrame(*world, frame);
    animation.framesPerSecond = animationRate;
}

void Player::loadSounds()
{
    stepsSound = world->getSound("ninja_steps.wav");
    jumpSound = world->getSound("ninja_jump.wav");
    fallSound = world->getSound("ninja_fall.wav");
    sufferSound = world->getSound("ninja_suffer.wav");
    kill1Sound = world->getSound("ninja_kill1.wav");
    kill2Sound = world->getSound("ninja_kill2.wav");
    stepsSound->setLoop(true);
    for (SoundSample* sample : {stepsSound, jumpSound, fallSound, sufferSound, kill1Sound, kill2Sound})
        sample->setDistances(soundDistance);
}

void Player::showFadeQuad()
{
    if (!fadePass)
        fadePass.reset(createPlainOverlayPass());
    // Starts opaque: with fadeTime at 0, updateFade() uncovers the level over the first second.
    // The flash is only prepared here; sendBack() puts it on the overlay.
    coverScreen(fadeQuad, {0, 0, 0, 1}, fadeOrder, fadePass.get());
    world->overlay->add(&fadeQuad);
    coverScreen(deathFlash, flashColour, flashOrder, fadePass.get());
}

void Player::place(const EntityPlacement& placement)
{
    body.position = placement.position;
    body.orientation = placement.orientation;
    body.scale = placement.scale;
    const Vector3& p = placement.position;
    cameraPoint = {p.x, p.y, p.z - cameraDistance};
    body.shape = CollisionBody::Shape::Sphere;
    body.radius = radius;
    onGround = false;
    spawnPoint = p;
}

void Player::update(float dt)
{
    // A zero sum has no direction to normalise. Unit length keeps a jump off two touching zones as
    // strong as one off a single zone.
    if (contactSum != Vector3{})
        contactSum = normalise(contactSum);
    followWithCamera();

    Vector3 velocity = body.velocity;
    velocity.y -= gravity * dt;
    run(velocity, dt * (onGround ? groundAcceleration : airAcceleration));
    // startJump() only sets jumpVelocity; holdJump() must follow it to put that into the velocity
    // in the same update. Both come after gravity and run(), which a held jump overrides.
    startJump(velocity);
    holdJump(velocity);
    stepsChannel.setPosition(body.position);
    updateFade();
    updateFlash(dt);
    showStatus(dt);
    // After run(), so that the air frames replace the running or standing ones chosen there.
    if (jumping && velocity.y > 0)
        showFrames(Jumping, Jumping);
    else if (jumping && velocity.y < 0)
        showFrames(Falling, Falling);

    body.position.z = 0;
    body.velocity = velocity;
    face(velocity.x, dt);

    jumpTime += dt;
    contactSum = {};
    onGround = false;
    fadeTime += dt;
}

void Player::followWithCamera()
{
    // The point goes a tenth of the way to the player in each update: 10 units behind becomes 9,
    // then 8.1. From a start at z = -200 the depth goes to -198, then -196.2.
    const Vector3& p = body.position;
    cameraPoint.x = 0.9f * cameraPoint.x + 0.1f * p.x;
    cameraPoint.y = 0.9f * cameraPoint.y + 0.1f * p.y;
    cameraPoint.z = 0.9f * cameraPoint.z - cameraStep;
    world->camera->lookAt({cameraPoint.x, cameraPoint.y + cameraHeight, cameraPoint.z}, {p.x, p.y, 0}, {0, 1, 0}, 0);
}

void Player::run(Vector3& velocity, float acceleration)
{
    // With both directions held, left wins until its limit is reached. The speed is tested before
    // the step, so it can pass runSpeed by less than one step: on the ground at dt = 1/60 a step
    // is 7.5, and 149 becomes 156.5.
    if (!exiting && heldLeft() && velocity.x > -runSpeed) {
        velocity.x -= acceleration;
    } else if (!exiting && heldRight() && velocity.x < runSpeed) {
        velocity.x += acceleration;
    } else {
        // Held at the limit, the player alternates between accelerating and braking.
        brake(velocity, acceleration);
        return;
    }
    startSteps();
    showFrames(RunFirst, RunLast);
}

void Player::brake(Vector3& velocity, float acceleration)
{
    if (velocity.x < 0)
        velocity.x += acceleration;
    else if (velocity.x > 0)
        velocity.x -= acceleration;
    // Still moving: footsteps and run frames carry on, also when run() brakes a held key at the
    // limit. Slower speeds snap to 0 instead of swinging around it: 12 less a step of 7.5 is 4.5,
    // which becomes 0.
    if (velocity.x < -standingSpeed || velocity.x > standingSpeed)
        return;
    velocity.x = 0;
    stopSteps();
    showFrames(Standing, Standing);
}

void Player::startJump(const Vector3& velocity)
{
    // The key's state counts, not the press, so a key held through a landing jumps again in the
    // next update.
    if (exiting || !onGround || !heldJump())
        return;
    onGround = false;
    // Away from what the player stands on: straight up from a floor, off a wall at full
    // speed sideways and half speed up.
    jumpVelocity.x = contactSum.x * jumpSpeed + velocity.x;
    // A floor contact (0, 1) gives the factor 1, a wall contact (1, 0) gives 0.5 and so 101.25.
    // The present speed is added: a wall jump while falling at 50 starts at 51.25. The upper clamp
    // keeps a rising player from jumping faster than jumpSpeed.
    jumpVelocity.y = std::clamp((contactSum.y + 1) * 0.5f * jumpSpeed + velocity.y, -100000.0f, jumpSpeed);
    jumpTime = 0;
    jumping = true;
    stopSteps();
    playAt(jumpSound, body.position);
    grounded = false;
}

void Player::holdJump(Vector3& velocity)
{
    // Releasing the key early leaves the player to gravity, for a shorter jump. jumping stays true
    // until a solid contact, so pressing again before jumpHoldTime has passed imposes jumpVelocity
    // once more.
    if (exiting || !jumping || jumpTime >= jumpHoldTime || !heldJump())
        return;
    velocity = jumpVelocity;
    stopSteps();
    grounded = false;
}

void Player::updateFade()
{
    // Both fades last one second: after 0.25 s the cover is at 0.75 when fading in and at 0.25
    // when exiting.
    const float alpha = std::clamp(exiting ? fadeTime : 1 - fadeTime, 0.0f, 1.0f);
    fadeQuad.colour = {0, 0, 0, alpha};
    // A quad whose 8-bit alpha is 0 changes no pixel, yet blending it costs a pass over the
    // whole screen.
    const bool visible = (toArgb(fadeQuad.colour) >> 24) != 0;
    if (visible && fadeQuad.owner == nullptr)
        world->overlay->add(&fadeQuad);
    else if (!visible && fadeQuad.owner != nullptr)
        world->overlay->remove(&fadeQuad);
    if (!exiting || fadeTime <= 1)
        return;
    game->quit = true;
    game->result = 1;
    stopSteps();
}

void Player::updateFlash(float dt)
{
    if (deathFlash.owner == nullptr)
        return;
    // Linear: halfway, at 0.2 s, alpha is 0.6 * 0.5 = 0.3. flashTime advances last, so the first
    // update after a send-back shows full strength.
    const float alpha = flashColour.w * (1 - flashTime / flashSeconds);
    if (alpha <= 0)
        world->overlay->remove(&deathFlash);
    deathFlash.colour = {flashColour.x, flashColour.y, flashColour.z, std::max(alpha, 0.0f)};
    flashTime += dt;
}

// The clock stops at the exit: the time shown is the time the level took.
void Player::showStatus(float dt)
{
    if (!exiting)
        levelTime += dt;
    status.show(deaths, levelTime, glyphMaterial(*world), *world->overlay);
}

void Player::face(float speedX, float dt)
{
    static float targetYaw = yaw;  // shared by every player, from the first one's heading
    // At 5 or slower either way the last heading is kept, so a player who stops does not turn.
    if (speedX > turnSpeed)
        targetYaw = -PI / 2;
    else if (speedX < -turnSpeed)
        targetYaw = PI / 2;
    yaw = 0.8f * yaw + 0.2f * targetYaw;
    animation.advance(dt, {body.position, fromAxisAngle({0, 1, 0}, yaw), body.scale});
}

void Player::startSteps()
{
    // run() calls this in every update that accelerates; without the first test the looping sample
    // would be started again each time.
    if (stepsPlaying || !onGround)
        return;
    stepsChannel = stepsSound->play();
    stepsPlaying = true;
}

void Player::stopSteps()
{
    if (!stepsPlaying)
        return;
    stepsChannel.stop();
    stepsPlaying = false;
}

void Player::showFrames(int first, int last)
{
    animation.firstFrame = first;
    animation.lastFrame = last;
}

void Player::onRemove()
{
    world->overlay->remove(&fadeQuad);
    world->overlay->remove(&deathFlash);
    status.hide();
}

float Player::exitVolume() const
{
    return exiting ? std::max(0.0f, 1 - fadeTime) : 1.0f;
}

void Player::collide(Entity* other, Vector3* response)
{
    // The cast below relies on the name: only a CollisionEntity may answer with "CollisionEntity".
    const std::string name = other->getName();
    if (name == "CollisionEntity")
        touchZone(static_cast<const CollisionEntity&>(*other), *response);
    else if (name == "Zombie")
        touchZombie(*response);
    else if (name == "Bullet")
        sendBack();
}

void Player::touchZone(const CollisionEntity& zone, const Vector3& response)
{
    // For solid zones the exit and checkpoint flags are not looked at. For exits, the test of
    // exiting keeps a player who stays inside from restarting the fade with each contact.
    if (zone.body.mask == CollisionEntity::SolidMask) {
        land(zone, response);
    } else if (zone.exit && !exiting) {
        exiting = true;
        fadeTime = 0;
    } else if (zone.checkpoint) {
        spawnPoint = zone.checkpointSpot();
    }
}

void Player::land(const CollisionEntity& zone, const Vector3& response)
{
    // Summed, so that touching a floor and a wall together sends a jump off diagonally.
    contactSum += response;
    jumpTime = 0;
    jumpVelocity = {};
    jumping = false;
    // grounded stays true when the player walks off an edge, so landing from there is silent. The
    // onGround test limits the sound to the first solid contact since the last update.
    if (zone.deadly)
        sendBack();
    else if (!onGround && !grounded)
        playAt(fallSound, body.position);
    onGround = true;
    grounded = true;
}

void Player::touchZombie(const Vector3& response)
{
    if (response.y >= -0.5f) {  // from the side or from below
        sendBack();
        return;
    }
    jumpTime = stompHoldTime;
    jumping = true;
    jumpVelocity = {body.velocity.x, jumpSpeed, body.velocity.z};
    // Set on the body at once, so that the bounce works without the jump key; jumpVelocity acts
    // only while the key is held.
    body.velocity.y = jumpSpeed;
    playAt(jumpSound, body.position);
    playAt(std::rand() % 2 != 0 ? kill1Sound : kill2Sound, body.position);
}

// The velocity is kept: only the position jumps back.
void Player::sendBack()
{
    // cameraPoint is not moved, so the view glides to the start point over the next updates.
    body.position = spawnPoint;
    playAt(sufferSound, spawnPoint);
    ++deaths;
    flashTime = 0;
    deathFlash.colour = flashColour;
    world->overlay->add(&deathFlash);
}

}  // namespace QEL
