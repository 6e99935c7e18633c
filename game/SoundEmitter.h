// An invisible level object that plays one looping 3-D sound at a fixed point for the
// whole level (running water, machinery), fading out with the player's exit fade.
#pragma once

#include <string>

#include "core/Vector3.h"
#include "game_framework/Entity.h"
#include "sound/SoundChannel.h"

namespace QEL {

class Player;
struct SoundSample;

// Scene properties: "file" (a sample under the World's asset path) and "volume" (0..1).
class Sound : public Entity {
public:
    static constexpr float MinimumDistance = 500;

    // Stops the channel.
    ~Sound() override;

    Entity* create() override;
    void onCreate() override;
    // Starts the sound on the first frame, then follows the player's exit fade.
    void beginFrame() override;
    std::string getName() override;
    // Keeps the position only: the emitter has no collision shape.
    void place(const EntityPlacement& placement) override;
    void setProperty(std::string key, std::string value) override;

    Vector3 position;
    float volume = 1;
    SoundSample* sample = nullptr;  // from the World's cache; none until "file"
    SoundChannel channel;
    bool started = false;
    Player* player = nullptr;  // looked up when the sound starts; none in a level without one

private:
    void start();
};

}  // namespace QEL
