#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EntityPlacement.h"
#include "world/SceneInstance.h"

namespace QEL {

class World;

// Animates a model by showing one of several scene instances at a time, one scene file
// per frame, cycling through frames firstFrame..lastFrame at framesPerSecond. The
// flip-book owns its frames.
class FlipBook {
public:
    // Instances the scene (loaded through the World's cache) as a new, hidden frame and
    // increments lastFrame.
    void addFrame(World& world, const std::string& sceneName);

    // Moves the clock on by dt, shows the frame it falls on (hiding the one shown before)
    // and places it. The owner keeps firstFrame <= lastFrame < frames.size().
    void advance(float dt, const EntityPlacement& placement);

    int framesPerSecond = 0;
    float time = 0;
    int currentFrame = -1;  // none shown
    int firstFrame = 0;
    int lastFrame = 0;
    std::vector<std::unique_ptr<SceneInstance>> frames;
};

}  // namespace QEL
