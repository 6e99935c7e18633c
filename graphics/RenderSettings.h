#pragma once

#include <cstdint>

namespace QEL {

// The player's drawing choices that the World is set up with; the game fills them from its
// own settings.
struct RenderSettings {
    bool pixelLighting = false;
    bool glow = false;
    bool specular = false;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const RenderSettings&) const = default;
};

}  // namespace QEL
