/*
 * Holds pointers to overlay elements and draws them in as few batches as their order and passes
 * allow. An element's owner and its place in the member list change together, which keeps it in
 * one layer at a time. Drawing sorts the list, then fills, uploads and draws the one quad batch
 * again for each run.
 */
#include "graphics/OverlayLayer.h"

#include <algorithm>
#include <functional>

#include "graphics/OverlayElement.h"
#include "graphics/OverlayResources.h"

namespace QEL {

namespace {

// Ascending order; equal orders grouped by pass so each group can share a draw call.
bool drawsBefore(const OverlayElement* a, const OverlayElement* b)
{
    if (a->order != b->order)
        return a->order < b->order;
    // std::less orders unrelated pointers consistently, which a plain < does not promise.
    return std::less<const Pass*>()(a->pass, b->pass);
}

}  // namespace

OverlayLayer::OverlayLayer(int capacity) : quads(capacity)
{
    overlayCamera();
}

OverlayLayer::~OverlayLayer()
{
    // Elements can outlive the layer; a stale owner would send a later add or remove to a deleted
    // object.
    for (OverlayElement* element : members)
        element->owner = nullptr;
    releaseOverlayCamera();
}

void OverlayLayer::add(OverlayElement* element)
{
    if (element->owner != nullptr)
        element->owner->remove(element);
    element->owner = this;
    members.push_back(element);
}

void OverlayLayer::remove(OverlayElement* element)
{
    if (element->owner != this)
        return;
    members.erase(std::find(members.begin(), members.end(), element));
    element->owner = nullptr;
}

void OverlayLayer::draw(StreamMap* map)
{
    apply();
    if (members.empty())
        return;
    StreamMap* sharedMap = overlayStreamMap();
    applyOverlayView();
    // Sorts in place and is not stable: elements with equal order and pass may swap.
    std::sort(members.begin(), members.end(), drawsBefore);

    for (size_t first = 0; first < members.size();) {
        Pass* pass = members[first]->pass;
        int count = 0;
        // A run ends at a pass change or a full batch: ten elements of one pass with a capacity of
        // 4 draw as 4, 4 and 2. The capacity must be at least 1, or `first` would not advance.
        for (; first < members.size() && members[first]->pass == pass && count < quads.capacity(); ++first) {
            QuadVertex corners[4];
            members[first]->writeQuad(corners);
            quads.setQuad(count++, corners);
        }
        quads.upload();
        (pass != nullptr ? pass : this)->apply();
        quads.draw(map != nullptr ? map : sharedMap, count);
    }
}

}  // namespace QEL
