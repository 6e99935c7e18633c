#pragma once

#include "tools/SceneData.h"

#include <cstdint>
#include <vector>

namespace QEL::tools {

// Encodes a scene in the engine's scene file format (scene/SceneFormat.h). Fails on
// references that the reader would follow out of range (object mesh and material
// indices, index values, multi-material lists).
std::vector<uint8_t> encodeScene(const SceneData& scene);

}  // namespace QEL::tools
