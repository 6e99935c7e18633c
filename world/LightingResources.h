#pragma once

#include <memory>
#include <string>

#include "graphics/Texture3D.h"

namespace QEL {

class RenderDevice;

// The whole text of a shader source file. A missing file throws "Shader not found" with
// the given module label and the path as description.
std::string readShaderSource(const std::string& path, const std::string& module);

// Texels along each side of the attenuation volume.
inline constexpr int AttenuationVolumeSize = 8;

// The attenuation volume: 8 x 8 x 8 grey texels, (1 - distance / 7)^0.8 of the texel's
// distance from the corner (0, 0, 0), and black from a distance of 7 on, with its smaller
// levels. Addressed by the offset from a light over its radius, mirrored, it holds the
// light's falloff.
std::unique_ptr<Texture3D> makeAttenuationVolume(RenderDevice& device);

// What every per-pixel material shares: the depth, lighting and fog shader texts and the
// attenuation volume, made once by the World before its first material.
class LightingResources {
public:
    explicit LightingResources(RenderDevice& device);

    std::string zfillSource;
    std::string perPixelSource;
    std::string fogSource;
    // Read by the per-light technique; the one-pass technique works the falloff out.
    std::unique_ptr<Texture3D> attenuationVolume;
};

}  // namespace QEL
