#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Pass.h"
#include "graphics/QuadBatch.h"

namespace QEL {

class Billboard;
class Camera;
class StreamMap;

// Draws registered billboards far to near, batching up to `capacity` quads of one material
// per draw call. Its own pass is applied first and draws billboards without a material.
class ParticleRenderer : public Pass {
public:
    explicit ParticleRenderer(int capacity);
    ~ParticleRenderer() override;

    // Moves the billboard here from any other renderer.
    void add(Billboard* billboard);
    void remove(Billboard* billboard);
    // Unregisters every billboard.
    void clear();

    // mask 0 draws every billboard; otherwise only those with a flag in mask, though the
    // others still count towards a chunk's capacity.
    void draw(Camera& camera, StreamMap* map, uint32_t mask = 0);

    int capacity() const { return quads.capacity(); }
    const std::vector<Billboard*>& billboards() const { return registered; }

private:
    // Writes the chunk starting at `first` and returns the index after it.
    size_t writeChunk(const Camera& camera, size_t first, uint32_t mask, int& written);

    QuadBatch quads;
    std::vector<Billboard*> registered;
};

}  // namespace QEL
