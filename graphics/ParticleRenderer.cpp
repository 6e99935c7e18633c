/*
 * Sorts billboards by depth and draws them in chunks that share one material and fit the quad
 * batch. Each billboard points back to its renderer, and add, remove and clear change that pointer
 * together with the list. Drawing reorders the list itself, then writes, uploads and draws one
 * chunk after another.
 */
#include "graphics/ParticleRenderer.h"

#include <algorithm>

#include "collision/Camera.h"
#include "graphics/Billboard.h"

namespace QEL {

ParticleRenderer::ParticleRenderer(int capacity) : quads(capacity) {}

ParticleRenderer::~ParticleRenderer()
{
    clear();
}

void ParticleRenderer::add(Billboard* billboard)
{
    // Adding a billboard that is already here moves it to the end instead of listing it twice.
    if (billboard->renderer != nullptr)
        billboard->renderer->remove(billboard);
    billboard->renderer = this;
    registered.push_back(billboard);
}

void ParticleRenderer::remove(Billboard* billboard)
{
    if (billboard->renderer != this)
        return;
    // Relies on the check above: a billboard pointing to this renderer is in the list, so the
    // search finds it.
    registered.erase(std::find(registered.begin(), registered.end(), billboard));
    billboard->renderer = nullptr;
}

void ParticleRenderer::clear()
{
    for (Billboard* billboard : registered)
        billboard->renderer = nullptr;
    registered.clear();
}

void ParticleRenderer::draw(Camera& camera, StreamMap* map, uint32_t mask)
{
    apply();
    if (registered.empty())
        return;

    const Matrix4& vp = camera.viewProjection();
    for (Billboard* billboard : registered) {
        const Vector3& p = billboard->position;
        // The z component of the position, as a row vector, times the view-projection matrix,
        // without the divide by w.
        billboard->depth = p.x * vp(0, 2) + p.y * vp(1, 2) + p.z * vp(2, 2) + vp(3, 2);
    }
    std::stable_sort(registered.begin(), registered.end(),
                     [](const Billboard* a, const Billboard* b) { return a->depth > b->depth; });

    for (size_t next = 0; next < registered.size();) {
        Pass* material = registered[next]->material;
        int written = 0;
        next = writeChunk(camera, next, mask, written);
        if (written == 0)
            continue;
        // Billboards without a material apply this pass again, because an earlier chunk's material
        // may have changed the states.
        quads.upload();
        (material != nullptr ? material : this)->apply();
        quads.draw(map, written);
    }
}

size_t ParticleRenderer::writeChunk(const Camera& camera, size_t first, uint32_t mask, int& written)
{
    Pass* material = registered[first]->material;
    size_t index = first;
    // With capacity 4, ten billboards of one material give chunks of 4, 4 and 2. The first one
    // never breaks the loop, so each call advances.
    for (int visited = 0; index < registered.size() && visited < quads.capacity(); ++visited, ++index) {
        const Billboard* billboard = registered[index];
        if (mask != 0 && (billboard->flags & mask) == 0)
            continue;
        if (billboard->material != material)
            break;
        QuadVertex corners[4];
        billboard->writeQuad(camera, corners);
        quads.setQuad(written++, corners);
    }
    return index;
}

}  // namespace QEL
