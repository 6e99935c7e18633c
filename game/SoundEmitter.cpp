/*
 * Plays a looping sample from a fixed position and scales its volume by the player's exit fade in
 * each frame. onCreate() has to come before setProperty(), since it resets the volume. The first
 * beginFrame() starts the sound, so "file" must be set by then.
 */
#include "game/SoundEmitter.h"

#include "core/PropertySet.h"
#include "game/Player.h"
#include "game_framework/Game.h"
#include "world/World.h"
#include "sound/SoundSample.h"

namespace QEL {

Sound::~Sound()
{
    channel.stop();
}

Entity* Sound::create()
{
    return new Sound();
}

void Sound::onCreate()
{
    started = false;
    volume = 1;
}

void Sound::beginFrame()
{
    if (!started)
        start();
    // Without a "file" property no channel was started.
    if (sample == nullptr)
        return;
    // Without a player there is no exit fade to follow.
    channel.setVolume(volume * (player != nullptr ? player->exitVolume() : 1.0f));
}

void Sound::start()
{
    started = true;
    if (sample != nullptr) {
        channel = sample->play();
        channel.setPosition(position);
        channel.setVolume(volume);
    }
    // The cast relies on only a Player answering to this name.
    player = static_cast<Player*>(game->find("player"));
}

std::string Sound::getName()
{
    return "Sound";
}

void Sound::place(const EntityPlacement& placement)
{
    position = placement.position;
}

void Sound::setProperty(std::string key, std::string value)
{
    if (key == "file") {
        sample = world->getSound(value);
        sample->setLoop(true);
        sample->setDistances(MinimumDistance);
    } else if (key == "volume") {
        volume = parseFloat(value);
    }
}

}  // namespace QEL
