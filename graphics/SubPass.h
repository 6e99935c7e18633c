#pragma once

#include <memory>
#include <span>

#include "graphics/LightSet.h"
#include "graphics/Pass.h"

namespace QEL {

class RenderInstance;
class Technique;

// One drawing of a Technique's objects. Created on its own (no owner) it serves as a plain
// pass, of which only apply is used.
class SubPass : public Pass {
public:
    explicit SubPass(Technique* owner = nullptr) : owner(owner) {}
    ~SubPass() override;

    // Applies this pass, then draws each instance with the owner's stream map; a lit
    // sub-pass first applies the instance's first eight lights.
    void drawBatch(std::span<const RenderInstance* const> instances);

    Technique* owner;
    bool lit = false;

private:
    std::unique_ptr<LightSet> lightSet;
};

}  // namespace QEL
