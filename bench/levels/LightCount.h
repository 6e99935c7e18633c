// Lights per drawn pixel: after each frame of per-pixel play, the frame's view is drawn
// again into the back buffer by a counting program, and every pixel of a lit surface tells
// how many lights its object was given (visible lights whose sphere touches the object's
// box, as the World assigns them) and how many of those are nearer to it than their radius.
// What the lighting costs grows with the first figure; the second says how much of that a
// finer cut of the level pieces could save.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/RenderQueue.h"
#include "graphics/Technique.h"

namespace QEL {
class World;
class WorldObject;
struct WorldLight;
}  // namespace QEL

namespace QEL::bench {

struct LightFigures {
    uint64_t frames = 0;
    uint64_t drawnPixels = 0;
    double givenPerPixel = 0;
    double reachingPerPixel = 0;
    size_t mostGivenToAnObject = 0;
};

class LightCounter {
public:
    explicit LightCounter(World& world);
    ~LightCounter();

    // Counts the frame the World drew last; called at every reading of the game's clock.
    // The first two readings of a level come before any frame and count nothing.
    void countLastFrame();
    LightFigures figures() const;

private:
    static constexpr size_t LightsPerDraw = 8;

    void drawDepth(const std::vector<WorldObject*>& visible);
    void drawCounts(WorldObject& object, const std::vector<const WorldLight*>& given);
    void drawBatch(WorldObject& object, size_t given, const WorldLight* const* lights, size_t count, bool first);
    void readBack();

    World& world;
    int clockReadings = 0;
    RenderQueue depthQueue;
    RenderQueue countQueue;
    // One each for surfaces culled on one side and drawn on both.
    std::array<std::unique_ptr<Technique>, 2> counting;
    uint64_t frames = 0, drawnPixels = 0, given = 0, reaching = 0;
    size_t mostGiven = 0;
};

void printLightHeader();
void printLightFigures(int level, const LightFigures& figures, bool reachedGate);

}  // namespace QEL::bench
