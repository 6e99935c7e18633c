/*
 * Keeps one scene instance per frame and swaps which one is attached as the clock moves on.
 */
#include "world/FlipBook.h"

#include "scene/SceneFile.h"
#include "world/World.h"

namespace QEL {

void FlipBook::addFrame(World& world, const std::string& sceneName)
{
    std::unique_ptr<SceneInstance> frame(world.instantiate(*world.getScene(sceneName)));
    frame->detach();
    frames.push_back(std::move(frame));
    ++lastFrame;
}

void FlipBook::advance(float dt, const EntityPlacement& placement)
{
    time += dt;
    int frameCount = lastFrame - firstFrame + 1;
    // With 10 frames per second, frames 2 to 5 and time 0.75, this gives 2 + 7 % 4 = 5.
    int index = firstFrame + static_cast<int>(time * static_cast<float>(framesPerSecond)) % frameCount;
    SceneInstance& shown = *frames.at(static_cast<size_t>(index));
    if (index != currentFrame) {
        if (currentFrame >= 0)
            frames.at(static_cast<size_t>(currentFrame))->detach();
        shown.attach();
    }
    shown.setPlacement(placement);
    currentFrame = index;
}

}  // namespace QEL
