#pragma once

#include <vector>

#include "graphics/Pass.h"
#include "graphics/QuadBatch.h"

namespace QEL {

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

}  // namespace QEL
