#pragma once

namespace QEL {

class OverlayLayer;

// What the Game draws once a frame, after the simulation: the World implements it, so
// that this layer runs levels without knowing the World.
class WorldView {
public:
    virtual ~WorldView() = default;
    virtual void renderFrame() = 0;
    // The layer that the frame listener draws the measured frame time on.
    virtual OverlayLayer& overlayLayer() = 0;
};

}  // namespace QEL
