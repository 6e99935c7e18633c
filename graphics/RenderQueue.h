#pragma once

#include <vector>

#include "graphics/Pass.h"
#include "graphics/RenderInstance.h"

namespace QEL {

class Technique;

// Collects (instance, technique) pairs for one frame and draws them grouped by technique.
// Its own pass carries the states of a whole World pass and is applied at every flush.
class RenderQueue : public Pass {
public:
    struct Entry {
        RenderInstance instance;
        Technique* technique;
    };

    // True when a's technique pointer is below b's; entries of one technique end up adjacent.
    virtual bool orderBefore(const Entry& a, const Entry& b) const;

    // Stores a copy of the instance (the constants it points to stay shared).
    void add(const RenderInstance& instance, Technique* technique);
    // Applies the queue's pass, then draws every batch of one technique; entries stay.
    void flush();
    void clear() { entries.clear(); }

    std::vector<Entry> entries;
};

}  // namespace QEL
