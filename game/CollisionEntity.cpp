#include "game/CollisionEntity.h"

#include <algorithm>
#include <map>

#include "core/PropertySet.h"
#include "game/Explosion.h"
#include "game/Player.h"
#include "game_framework/Game.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/Pass.h"
#include "world/World.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"

namespace QEL {

namespace {

constexpr int panelOrder = 9;
constexpr int textOrder = 10;
// At the top of the screen, above the play: the camera keeps the player at the centre,
// so a panel there never covers the one it is teaching. The text starts at its corner.
constexpr OverlayElement::Rect panelRect{0.05f, 0.025f, 0.95f, 0.325f};

// A checkpoint's marker: a glow that is faint until the player reaches it. Its material
// is the bullets' glow, whose programs the level's warm-up readies anyway.
constexpr float markerSize = 10;
constexpr float markerDepth = 8;  // just behind the play plane: the ninja passes in front
constexpr Vector4 markerUnlit{0.25f, 0.25f, 0.3f, 1};
constexpr Vector4 markerLit{1, 0.85f, 0.45f, 1};
// Half a player's width and a hair: a sent-back player stands in the marker cell and
// drops onto its floor, as it does at its start.
constexpr float spotInset = 16;
constexpr float checkpointSoundDistance = 2000;

const std::map<std::string, ReverbProperties> reverbRooms = {
    {"room", REVERB_PRESET_ROOM},
    {"cave", REVERB_PRESET_CAVE},
    {"auditorium", REVERB_PRESET_AUDITORIUM},
    {"tube", REVERB_PRESET_SEWERPIPE},
};

}  // namespace

CollisionEntity::CollisionEntity() = default;

CollisionEntity::~CollisionEntity()
{
    finalChannel.stop();
    // The World's overlay outlives a level's entities; it must not keep pointing here.
    if (panel.owner != nullptr)
        panel.owner->remove(&panel);
}

Entity* CollisionEntity::create()
{
    return new CollisionEntity;
}
std::string CollisionEntity::getName()
{
    return "CollisionEntity";
}

void CollisionEntity::onCreate()
{
    deadly = false;
    exit = false;
    hasMessage = false;
    playerInside = false;
    playerWasInside = false;
    setsReverb = false;
    finalStarted = false;
    finalMusic.reset();
    checkpoint = false;
    checkpointReached = false;
}

void CollisionEntity::place(const EntityPlacement& placement)
{
    body.position = placement.position;
    body.orientation = placement.orientation;
    body.scale = placement.scale;
    body.shape = CollisionBody::Shape::Box;
}

void CollisionEntity::setProperty(std::string key, std::string value)
{
    // Properties arrive in key order, so "exit", "message", "sound" and "final" make a
    // pass-through trigger even of a zone that "enemyclip" came before.
    if (key == "width")
        body.size.x = parseFloat(value);
    else if (key == "height")
        body.size.y = parseFloat(value);
    else if (key == "lenght")
        body.size.z = parseFloat(value);
    else if (key == "enemyclip" && value == "true")
        body.mask = EnemyClipMask;
    else if (key == "deadzone" && value == "true")
        deadly = true;
    else if (key == "exit" && value == "true") {
        exit = true;
        body.mask = TriggerMask;
    } else if (key == "message")
        setMessage(value);
    else if (key == "sound")
        setReverbRoom(value);
    else if (key == "final") {
        body.mask = TriggerMask;
        finalMusic = std::make_unique<MusicStream>();
        finalMusic->open("assets/final.mp3");
    } else if (key == "checkpoint" && value == "true")
        setCheckpoint();
}

void CollisionEntity::setCheckpoint()
{
    checkpoint = true;
    body.mask = TriggerMask;
    checkpointMarker.material = particleMaterial(*world, "exp1.tga", AdditiveBlend);
    checkpointMarker.size = markerSize;
    checkpointMarker.colour = markerUnlit;
    if (checkpointMarker.renderer == nullptr)
        world->particles->add(&checkpointMarker);
}

Vector3 CollisionEntity::checkpointSpot() const
{
    const float width = body.size.x * body.scale;
    const float left = body.position.x - width / 2;
    return {left + std::min(spotInset, width / 2), body.position.y + spotInset, 0};
}

void CollisionEntity::setMessage(const std::string& value)
{
    hasMessage = true;
    body.mask = TriggerMask;
    message = value;
    text.glyphPass = glyphMaterial(*world);
    text.order = textOrder;
    if (!panelPass)
        panelPass.reset(createPlainOverlayPass());
    panel.pass = panelPass.get();
    panel.order = panelOrder;
}

void CollisionEntity::setReverbRoom(const std::string& value)
{
    body.mask = TriggerMask;
    // A room the game does not know leaves the reverb as it is.
    const auto room = reverbRooms.find(value);
    if (room == reverbRooms.end())
        return;
    setsReverb = true;
    reverb = room->second;
}

void CollisionEntity::collide(Entity* other, Vector3*)
{
    if (other->getName() != "player")
        return;
    if (hasMessage)
        playerInside = true;
    if (setsReverb && World::soundSystem() != nullptr)
        World::soundSystem()->setReverb(reverb);
    if (finalMusic && !finalStarted) {
        finalChannel = finalMusic->play();
        finalStarted = true;
    }
    if (checkpoint && !checkpointReached)
        reachCheckpoint();
}

void CollisionEntity::reachCheckpoint()
{
    checkpointReached = true;
    checkpointMarker.colour = markerLit;
    checkpointMarker.flags = Billboard::Glows;
    SoundSample* sound = world->getSound("checkpoint.wav");
    sound->setDistances(checkpointSoundDistance);
    sound->play().setPosition(checkpointSpot());
}

// A message shows from the frame after the player's first touch and hides in the frame
// after the last one, because collisions come after beginFrame.
void CollisionEntity::beginFrame()
{
    if (playerInside && !playerWasInside)
        showMessage();
    else if (!playerInside && playerWasInside)
        hideMessage();
    if (finalStarted)
        fadeFinalMusic();
    // The size arrives after "checkpoint" (properties come in key order).
    if (checkpoint)
        checkpointMarker.position = checkpointSpot() + Vector3{0, 0, markerDepth};
    playerWasInside = playerInside;
    playerInside = false;
}

void CollisionEntity::showMessage()
{
    text.height = 0.025f;
    text.x = panelRect.x0;
    text.y = panelRect.y0;
    text.spacing = -0.25f;
    text.text = message;
    text.layout(*world->overlay);
    panel.rect = panelRect;
    panel.colour = {0, 0, 0, 0.75f};
    world->overlay->add(&panel);
}

void CollisionEntity::hideMessage()
{
    text.clearGlyphs();
    world->overlay->remove(&panel);
}

void CollisionEntity::fadeFinalMusic()
{
    // Without a player there is no exit fade: the music stays at full volume.
    const auto* player = dynamic_cast<Player*>(game->find("player"));
    finalChannel.setVolume(player != nullptr ? player->exitVolume() : 1.0f);
}

}  // namespace QEL
