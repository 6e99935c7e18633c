// The game framework: the Game owns one level's live entities and the registry of
// entity kinds, and runs the level loop — window messages, frame time, then in sub-steps
// of at most 1/60 s begin-frame, update, pairwise collision, integration and removals,
// and once per frame the World's frame.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "game_framework/Entity.h"
#include "game_framework/FrameClock.h"
#include "game_framework/WorldView.h"
#include "platform/os/Messages.h"
#include "platform/os/VirtualKeys.h"

namespace QEL {

class OverlayLayer;
class World;

// Told of every frame and key press of a loop, for what spans the title menu and the
// levels (the frame-time display).
class FrameListener {
public:
    virtual ~FrameListener() = default;
    virtual void keyPressed(int virtualKey) = 0;
    // The frame's measured time (before warm-up and clamping), and the overlay layer of
    // the loop that draws it.
    virtual void frameMeasured(float seconds, OverlayLayer& layer) = 0;
};

class Game {
public:
    std::list<Entity*> entities;              // insertion order; owned
    std::deque<Entity*> removalQueue;         // empty at the end of every frame
    std::map<std::string, Entity*> registry;  // prototypes by exact name; owned
    World* world = nullptr;                   // handed to the entities; set by setWorld; not owned
    WorldView* view = nullptr;                // drawn once a frame; set by setWorld; not owned
    bool quit = false;                        // set by an entity to end the level
    int32_t result = 0;                       // what run returns when quit is seen
    int32_t warmupFrames = 0;                 // frames left that run with warmupStep
    int64_t startCounter = 0;
    int64_t counterFrequency = 0;
    // Pauses (true) or resumes the level's sounds while the game's window is in the
    // background; unset, sound is left alone.
    std::function<void(bool paused)> pauseSounds;
    // Shows (true) or hides the pause screen over the level's frame; unset, a paused
    // level shows its frame unchanged.
    std::function<void(bool paused)> showPause;
    // Keys that pause a level and resume it; the start-up leaves out those bound to the
    // player's moves.
    std::vector<int> pauseKeys{'P', os::VK_PAUSE, os::VK_GAMEPAD_MENU};
    bool paused = false;                     // the level stands still, drawn, until a pause key again
    FrameListener* frameListener = nullptr;  // told of the level loop's frames and keys; not owned

    Game() = default;
    // Destroys the prototypes and any entity still live.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The World of the level: the entities' link and what each frame draws. A template, so
    // that this layer needs only the World's drawing interface, not the World.
    template <typename LevelWorld>
    void setWorld(LevelWorld* levelWorld)
    {
        world = levelWorld;
        view = levelWorld;
    }

    // A second registration under a name replaces (and destroys) the earlier prototype.
    void registerEntity(const std::string& name, Entity* prototype);
    // A new entity from the prototype, linked to this Game and its World, onCreate done,
    // not yet in the list. Throws Exception "Entity not found" for an unknown name.
    Entity* create(const std::string& name);
    // Appends the entity and attaches it (so onCreate runs again for one from create).
    void add(Entity* entity);
    // The first entity in list order whose getName equals name exactly; null if none.
    Entity* find(const std::string& name);
    // Queues the entity for removal at the end of the frame if it belongs to this Game.
    void queueRemoval(Entity* entity);
    // Destroys every entity in list order, without onRemove.
    void clear();
    // The level loop. 0 when Escape was pressed or a quit message came, else result.
    // While paused, frames are drawn and measured but no time passes in the level.
    int run();
    // One frame with the measured time dt (before the warm-up and clamp rules): the
    // simulation in equal sub-steps of at most 1/60 s (a warm-up frame is one step),
    // ending early once quit is set, then one drawing.
    void step(float measured);

private:
    // Dispatches the pending messages; true when one of them ends the level.
    bool pumpMessages();
    // The player switched to another window: the level stands still, its sounds paused and
    // the cursor shown, until the window has the keyboard again. True when a quit message
    // came meanwhile (it is passed on).
    bool waitForFocus();
    bool isPauseKey(const os::Message& message) const;
    void setPaused(bool pause);
    float frameStep(float measured);
    void simulate(float dt);
    void collidePairs();
    void carryOutRemovals();
    void renderWorld();
};

}  // namespace QEL
