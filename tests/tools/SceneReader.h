#pragma once

// A small reader of scene files for the tool tests: follows the engine's reading
// order and quote rules, and fails on anything the engine would read past.

#include "tools/SceneData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::tools::test {

struct ReadScene {
    int32_t version = 0;
    SceneData data;
};

// Throws std::runtime_error on a short or malformed file or trailing bytes.
ReadScene readScene(const std::vector<uint8_t>& bytes);
ReadScene readSceneFile(const std::string& path);

std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace QEL::tools::test
