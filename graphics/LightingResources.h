#pragma once

#include <memory>
#include <string>

#include "graphics/Texture3D.h"

namespace QEL {

class RenderDevice;

// The whole text of a shader source file. A missing file throws "Shader not found" with
// the given module label and the path as description.
std::string readShaderSource(const std::string& path, const std::string& module);

// The attenuation volume: 8 x 8 x 8 grey texels, (1 - distance / 7)^0.8 of the texel's
// distance from the corner (0, 0, 0), and black from a distance of 7 on, with its smaller
// levels when `mipmaps`. Addressed by the offset from a light over its radius, mirrored,
// it holds the light's falloff.
std::unique_ptr<Texture3D> makeAttenuationVolume(RenderDevice& device, bool mipmaps);

// What every per-pixel material shares: the depth, lighting and fog shader texts and the
// attenuation volume, made once by the World before its first material.
class LightingResources {
public:
    explicit LightingResources(RenderDevice& device);

    std::string zfillSource;
    std::string perPixelSource;
    std::string fogSource;
    std::unique_ptr<Texture3D> attenuationVolume;
    // The same texels without the smaller levels, for the one-pass technique. A light's
    // radius spans far more than eight pixels on screen, so the volume is magnified and
    // level 0 is what both give; a renderer that draws on the CPU samples a volume of
    // one level much faster, as it need not choose between levels per pixel.
    std::unique_ptr<Texture3D> attenuationLevelZero;
};

}  // namespace QEL
