#pragma once

#include <deque>
#include <memory>
#include <span>

#include "graphics/Pass.h"
#include "graphics/StreamMap.h"
#include "graphics/SubPass.h"

namespace QEL {

class RenderInstance;
class ShaderConstant;

// A pass with its own vertex layout and an ordered list of sub-passes; drawing objects
// with it applies the technique's pass, then draws them once per sub-pass.
class Technique : public Pass {
public:
    // Creates the stream map through the current device; the owner adds its elements and
    // builds it.
    Technique();
    ~Technique() override;

    // Appends a sub-pass owned by this technique and returns it (also subPasses.back()).
    SubPass& addSubPass();
    void drawBatch(std::span<const RenderInstance* const> instances);

    std::unique_ptr<StreamMap> streamMap;
    // A deque keeps earlier sub-passes in place when another is added.
    std::deque<SubPass> subPasses;
    // The first sub-pass's world matrix, for a technique whose drawer sets it per object:
    // looked up when the technique is built, so that drawing looks up nothing by name.
    // Null for the others.
    ShaderConstant* worldMatrix = nullptr;
};

}  // namespace QEL
