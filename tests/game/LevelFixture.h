// A small level for the game's entities: the "d3d9" module on the recording GPU backend,
// a World in vertex-lighting mode whose assets are empty model scenes in a temporary
// folder, sound on the recording sound backend, the scripted desktop, and a Game with
// the entity kinds registered. Tests place entities through scene records, hold keys,
// step frames and read what was played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PropertySet.h"
#include "core/Vector3.h"
#include "game_framework/Game.h"
#include "world/World.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/gpu/recording/Recorder.h"
#include "platform/os/ScriptedBackend.h"

namespace QEL {
class Player;
}

namespace QEL::test {

// One play of a sample or stream: its file, the channel it got, the 3-D positions the
// channel was given and the last volume sent to it (0-255).
struct PlayedSound {
    std::string file;
    int channel = 0;
    std::vector<Vector3> positions;
    int volume = 255;
    bool stopped = false;
};

// A temporary asset folder holding empty scenes under the names of the entities' models.
std::string makeModelAssetFolder();

class LevelFixture : public ::testing::Test {
protected:
    static constexpr float frameTime = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // One entity as a scene would place it: created, added, placed, then given its
    // properties in key order.
    Entity* spawn(const std::string& type, const Vector3& position, const PropertySet& properties = {});
    // A solid box whose top face is at `top`, spanning x from left to right.
    Entity* ground(float left, float right, float top, const PropertySet& extra = {});
    // A box from (left, bottom) to (right, top) with the given properties.
    Entity* zone(float left, float right, float bottom, float top, const PropertySet& properties = {});
    Player& spawnPlayer(const Vector3& position);

    // Frames of the level loop's step with a fixed time.
    void frames(int count, float dt = frameTime);
    // Steps until the player has rested on the ground for a while.
    void settle();

    // The level's entities of one class name.
    std::vector<Entity*> entitiesNamed(const std::string& name);

    // Every sample and stream played since the level began, in order.
    std::vector<PlayedSound> playedSounds() const;
    // How often the file (without the asset folder) was played.
    int timesPlayed(const std::string& file) const;
    // The environment numbers of every reverb set, in order.
    std::vector<unsigned> reverbsSet() const;

    os::ScriptedBackend desktop;
    audio::RecordingBackend sound{{{"Loopback", 0x1 | 0x10}}};
    std::shared_ptr<gpu::Recorder> gpuRecorder = std::make_shared<gpu::Recorder>();
    std::string assetFolder;
    std::unique_ptr<World> world;
    std::unique_ptr<Game> game;
};

}  // namespace QEL::test
