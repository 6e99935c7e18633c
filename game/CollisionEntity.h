// The level builder's box: ground and walls, and, configured by scene properties, the
// special zones — deadly, enemy-only, exit, message, reverb and final-music zones.
#pragma once

#include <memory>
#include <string>

#include "game_framework/Entity.h"
#include "graphics/Billboard.h"
#include "graphics/OverlayElement.h"
#include "graphics/OverlayText.h"
#include "sound/MusicStream.h"
#include "sound/ReverbProperties.h"
#include "sound/SoundChannel.h"

namespace QEL {

class Pass;

class CollisionEntity : public Entity {
public:
    static constexpr int32_t SolidMask = 1;      // stops everybody
    static constexpr int32_t EnemyClipMask = 2;  // stops enemies only
    static constexpr int32_t TriggerMask = 0;    // stops nobody

    CollisionEntity();
    // Stops the final music and takes the message off the screen.
    ~CollisionEntity() override;

    Entity* create() override;
    void onCreate() override;
    // Shows the message when the player has just come in and hides it when the player
    // has left; fades the final music with the player's exit fade.
    void beginFrame() override;
    // Only the player's touch counts: it shows the message, sets the reverb, starts
    // the final music once and lights a checkpoint with a sound once.
    void collide(Entity* other, Vector3* response) override;
    std::string getName() override;
    // A box width x length centred on the position, rising by its height.
    void place(const EntityPlacement& placement) override;
    // "width", "height", "lenght" (so spelled), "enemyclip", "deadzone", "exit",
    // "message", "sound" ("room", "cave", "auditorium" or "tube"), "final" and
    // "checkpoint".
    void setProperty(std::string key, std::string value) override;

    // Where a checkpoint puts the player it sends back: standing on the zone's floor in
    // its bottom-left corner, its marker cell.
    Vector3 checkpointSpot() const;

    bool deadly = false;
    bool exit = false;
    bool hasMessage = false;
    std::string message;
    bool playerInside = false;     // touched by the player since the last beginFrame
    bool playerWasInside = false;  // the same, one frame earlier
    OverlayText text;
    OverlayElement panel;
    bool setsReverb = false;
    ReverbProperties reverb{};
    std::unique_ptr<MusicStream> finalMusic;
    SoundChannel finalChannel;
    bool finalStarted = false;
    bool checkpoint = false;
    bool checkpointReached = false;  // the player has touched it: its marker is lit
    Billboard checkpointMarker;

private:
    void setMessage(const std::string& value);
    void setReverbRoom(const std::string& value);
    void showMessage();
    void hideMessage();
    void fadeFinalMusic();
    void setCheckpoint();
    void reachCheckpoint();

    std::unique_ptr<Pass> panelPass;
};

}  // namespace QEL
