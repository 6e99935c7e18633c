/*
 * Loads the shader texts and computes the falloff texture that per-pixel materials share. The
 * constructor reads the three texts first, in the order the members are declared, so a missing
 * file throws before the volume is created.
 */
#include "world/LightingResources.h"

#include <cmath>

#include "core/Exception.h"
#include "core/File.h"
#include "graphics/RenderDevice.h"

namespace QEL {

namespace {

constexpr float FalloffDistance = 7;

Vector4 attenuationTexel(const Volume&, int x, int y, int z)
{
    // At (3, 0, 0) the base is 1 - 3/7, about 0.57, and the grey about 0.64. At (7, 7, 7) the base
    // is negative, and pow of a negative number to 0.8 is not a number.
    float base = 1 - std::sqrt(static_cast<float>(x * x + y * y + z * z)) / FalloffDistance;
    // Texels beyond the falloff distance lie outside the light's radius.
    float grey = base > 0 ? std::pow(base, 0.8f) : 0;
    return {grey, grey, grey, 1};
}

}  // namespace

std::string readShaderSource(const std::string& path, const std::string& module)
{
    File file;
    if (!file.load(path))
        throw Exception(module, "Shader not found", path);
    // Copies by length, so the text outlives the local File.
    return std::string(file.text(), static_cast<size_t>(file.size()));
}

std::unique_ptr<Texture3D> makeAttenuationVolume(RenderDevice& device)
{
    std::unique_ptr<Texture3D> volume(device.createTexture3D());
    const int size = AttenuationVolumeSize;
    volume->create(PixelFormat::X8R8G8B8, TextureUsage::Static, size, size, size, true);
    volume->level(0).fill(attenuationTexel);
    volume->finish();
    return volume;
}

LightingResources::LightingResources(RenderDevice& device)
    : zfillSource(readShaderSource("shaders/zfill.sh", "QEL Graphics (Material)")),
      perPixelSource(readShaderSource("shaders/perpixel.sh", "QEL Graphics (Material)")),
      fogSource(readShaderSource("shaders/fog.sh", "QEL Graphics (Material)")),
      attenuationVolume(makeAttenuationVolume(device))
{}

}  // namespace QEL
