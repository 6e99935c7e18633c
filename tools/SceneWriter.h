#pragma once

#include "tools/SceneData.h"

#include <cstdint>
#include <vector>

namespace QEL::tools {

constexpr int32_t sceneVersion = 160;

// Encodes a scene in the engine's scene file layout ("F3DF", version 160, five
// sections read strictly in order). Fails on references that the reader would follow
// out of range (object mesh and material indices, index values, multi-material lists).
std::vector<uint8_t> encodeScene(const SceneData& scene);

// The reader drops the first and last character of an entity type or property value
// that starts with a double quote; such texts are wrapped in quotes so they survive.
std::string protectQuotes(const std::string& text);

} // namespace QEL::tools
