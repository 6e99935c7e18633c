#pragma once

#include <vector>

#include "graphics/Pass.h"
#include "graphics/QuadBatch.h"

namespace QEL {

class Camera;
class StreamMap;
struct OverlayElement;

// Screen-space elements drawn in batches sorted by drawing order and grouped by pass, up to
// `capacity` quads per draw call. Its own pass is applied first and draws elements that
// have none. The layer only points to its elements.
class OverlayLayer : public Pass {
public:
    explicit OverlayLayer(int capacity);
    // Releases every element and the shared overlay camera (the next user makes a new one).
    ~OverlayLayer() override;

    // Moves the element here from any other layer.
    void add(OverlayElement* element);
    // Does nothing unless the element is in this layer.
    void remove(OverlayElement* element);

    // A null map draws with the shared overlay stream map.
    void draw(StreamMap* map);

    int capacity() const { return quads.capacity(); }
    Renderable* geometry() const { return quads.renderable(); }
    const std::vector<OverlayElement*>& elements() const { return members; }

private:
    QuadBatch quads;
    std::vector<OverlayElement*> members;
};

// The process-wide objects every overlay shares, made through the current device on first
// use: an orthographic camera mapping the unit square (y down) onto the screen, the stream
// map of position, colour and texture coordinate, and the quad of drawOverlayQuad.
Camera* overlayCamera();
void releaseOverlayCamera();
StreamMap* overlayStreamMap();
// Hands the overlay camera's matrices and an identity world matrix to the device.
void applyOverlayView();

// Draws one element at once with the shared quad, camera and stream map and an identity
// world matrix. It applies no pass: the caller applies the state it wants first.
void drawOverlayQuad(const OverlayElement& element);

// Test hook: deletes the shared overlay objects so the next use remakes them.
void resetOverlayResources();

}  // namespace QEL
