#include "game_framework/Game.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Exception.h"
#include "platform/os/Os.h"

namespace QEL {

namespace {

// Longer frames (a stall, a breakpoint) are cut short: the game slows down instead.
constexpr float longestStep = 0.1f;
// Bodies move at most this long between two collision tests, whatever the frame rate, so
// that a slow frame cannot carry the ninja through a floor.
constexpr float longestSubStep = 1.0f / 60.0f;
// A frame of 1/60 s, measured or rounded a hair above it, stays one sub-step.
constexpr float subStepSlack = 1e-3f;
constexpr int32_t warmupFrameCount = 3;

int subStepCount(float dt)
{
    return std::max(1, static_cast<int>(std::ceil(dt / longestSubStep - subStepSlack)));
}

template <typename Action>
void forEachEntity(std::list<Entity*>& entities, Action action)
{
    // Entities appended by an action are reached too: list iterators survive push_back.
    for (auto it = entities.begin(); it != entities.end(); ++it)
        action(**it);
}

}  // namespace

Game::~Game()
{
    clear();
    std::vector<Entity*> prototypes;
    for (const auto& [name, prototype] : registry)
        if (std::find(prototypes.begin(), prototypes.end(), prototype) == prototypes.end())
            prototypes.push_back(prototype);
    for (Entity* prototype : prototypes)
        delete prototype;
}

void Game::registerEntity(const std::string& name, Entity* prototype)
{
    Entity*& slot = registry[name];
    Entity* replaced = slot;
    slot = prototype;
    const bool stillRegistered = std::any_of(registry.begin(), registry.end(),
                                             [replaced](const auto& entry) { return entry.second == replaced; });
    if (!stillRegistered)
        delete replaced;
}

Entity* Game::create(const std::string& name)
{
    const auto found = registry.find(name);
    if (found == registry.end())
        throw Exception("QELGame (Game)", "Entity not found",
                        "The entity '" + name + "' was not registered and cannot be created");
    Entity* entity = found->second->create();
    entity->world = world;
    entity->game = this;
    entity->onCreate();
    return entity;
}

void Game::add(Entity* entity)
{
    entity->game = this;
    entity->world = world;
    entities.push_back(entity);
    entity->attach(this, world);
}

Entity* Game::find(const std::string& name)
{
    const auto found =
        std::find_if(entities.begin(), entities.end(), [&name](Entity* entity) { return entity->getName() == name; });
    return found == entities.end() ? nullptr : *found;
}

void Game::queueRemoval(Entity* entity)
{
    if (entity->game == this)
        removalQueue.push_back(entity);
}

void Game::clear()
{
    // One at a time, so that a destructor looking through the list meets only live ones.
    while (!entities.empty()) {
        Entity* entity = entities.front();
        entities.pop_front();
        delete entity;
    }
    // Requests made by the destroyed entities name objects that no longer exist.
    removalQueue.clear();
}

int Game::run()
{
    quit = false;
    paused = false;
    warmupFrames = warmupFrameCount;
    if (os::queryPerformanceFrequency(counterFrequency))
        os::queryPerformanceCounter(startCounter);
    while (!quit) {
        if (pumpMessages()) {
            setPaused(false);
            return 0;
        }
        const float measured = measureFrameTime(startCounter, counterFrequency);
        if (frameListener && view)
            frameListener->frameMeasured(measured, view->overlayLayer());
        if (paused)
            renderWorld();
        else
            step(measured);
    }
    return result;
}

bool Game::pumpMessages()
{
    os::Message message;
    while (os::peekMessage(message, os::PM_REMOVE)) {
        if (message.message == os::WM_QUIT) {
            // The program as a whole is asked to end (its window closed, SIGINT, SIGTERM):
            // the loops around this one must see the request too.
            os::postQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        // Back on a game controller is the controller's Escape.
        if (message.message == os::WM_KEYDOWN &&
            (message.wParam == os::VK_ESCAPE || message.wParam == os::VK_GAMEPAD_VIEW))
            return true;
        // A paused level already stands still with its sounds paused.
        if (message.message == os::WM_KILLFOCUS && !paused && waitForFocus())
            return true;
        if (isPauseKey(message))
            setPaused(!paused);
        if (message.message == os::WM_KEYDOWN && frameListener)
            frameListener->keyPressed(static_cast<int>(message.wParam));
        os::translateMessage(message);
        os::dispatchMessage(message);
    }
    return false;
}

bool Game::waitForFocus()
{
    os::showCursor(true);
    if (pauseSounds)
        pauseSounds(true);
    os::Message message;
    bool quitting = false;
    while (!quitting) {
        quitting = !os::getMessage(message);
        if (message.message == os::WM_SETFOCUS)
            break;
        os::translateMessage(message);
        os::dispatchMessage(message);
    }
    if (quitting)
        os::postQuitMessage(static_cast<int>(message.wParam));
    if (pauseSounds)
        pauseSounds(false);
    os::showCursor(false);
    // The time away is no game time.
    measureFrameTime(startCounter, counterFrequency);
    return quitting;
}

// A key held down repeats its press: only the first one counts.
bool Game::isPauseKey(const os::Message& message) const
{
    return message.message == os::WM_KEYDOWN && (message.lParam & os::KEY_PREVIOUSLY_DOWN) == 0 &&
           std::find(pauseKeys.begin(), pauseKeys.end(), static_cast<int>(message.wParam)) != pauseKeys.end();
}

void Game::setPaused(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    if (pauseSounds)
        pauseSounds(pause);
    if (showPause)
        showPause(pause);
}

float Game::frameStep(float measured)
{
    if (warmupFrames > 0) {
        --warmupFrames;
        return warmupStep;
    }
    return std::min(measured, longestStep);
}

void Game::step(float measured)
{
    // A warm-up frame stays one step of its own, as in a game running at 60 frames a
    // second: it stands for the loading time and nothing moves fast yet.
    const bool warmingUp = warmupFrames > 0;
    const float dt = frameStep(measured);
    const int subSteps = warmingUp ? 1 : subStepCount(dt);
    for (int subStep = 0; subStep < subSteps && !quit; ++subStep)
        simulate(dt / static_cast<float>(subSteps));
    renderWorld();
}

void Game::simulate(float dt)
{
    forEachEntity(entities, [](Entity& entity) { entity.beginFrame(); });
    forEachEntity(entities, [dt](Entity& entity) { entity.tick(dt); });
    collidePairs();
    forEachEntity(entities, [dt](Entity& entity) { integrate(*entity.getBody(), dt); });
    carryOutRemovals();
}

void Game::collidePairs()
{
    for (auto a = entities.begin(); a != entities.end(); ++a) {
        for (auto b = std::next(a); b != entities.end(); ++b) {
            Vector3 responseA, responseB;
            if (!collideBodies(*(*a)->getBody(), *(*b)->getBody(), responseA, responseB))
                continue;
            (*a)->collide(*b, &responseA);
            (*b)->collide(*a, &responseB);
        }
    }
}

void Game::carryOutRemovals()
{
    // The last request is served first. The request is taken off the queue before the
    // entity is told, so that removals it requests in turn are kept and served too.
    while (!removalQueue.empty()) {
        Entity* entity = removalQueue.back();
        removalQueue.pop_back();
        const auto found = std::find(entities.begin(), entities.end(), entity);
        if (found == entities.end())
            continue;  // an earlier request removed it already
        entity->onRemove();
        entities.erase(found);
        delete entity;
    }
}

void Game::renderWorld()
{
    // The World draws the frame here, after every entity has moved. A Game without a
    // World (tests of the loop alone) has nothing to draw.
    if (view != nullptr)
        view->renderFrame();
}

}  // namespace QEL
