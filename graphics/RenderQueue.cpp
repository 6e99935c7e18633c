/*
 * Sorts the queued entries so that equal techniques are adjacent, then hands each run to its
 * technique as one batch.
 */
#include "graphics/RenderQueue.h"

#include <algorithm>

#include "graphics/Technique.h"

namespace QEL {

bool RenderQueue::orderBefore(const Entry& a, const Entry& b) const
{
    // std::less gives a total order even for unrelated pointers, which the built-in < does not
    // promise.
    return std::less<const Technique*>()(a.technique, b.technique);
}

void RenderQueue::add(const RenderInstance& instance, Technique* technique)
{
    entries.push_back({instance, technique});
}

void RenderQueue::flush()
{
    apply();
    if (entries.empty())
        return;
    // Stability keeps instances of one technique in the order they were added.
    std::stable_sort(entries.begin(), entries.end(),
                     [this](const Entry& a, const Entry& b) { return orderBefore(a, b); });

    std::vector<const RenderInstance*> batch;
    for (auto start = entries.begin(); start != entries.end();) {
        auto end =
            std::find_if(start, entries.end(), [&](const Entry& entry) { return entry.technique != start->technique; });
        if (start->technique != nullptr) {
            batch.clear();
            // The batch points into entries, so the list must not change during drawBatch.
            for (auto entry = start; entry != end; ++entry)
                batch.push_back(&entry->instance);
            start->technique->drawBatch(batch);
        }
        start = end;
    }
}

}  // namespace QEL
