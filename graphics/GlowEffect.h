#pragma once

#include <memory>
#include <string>

#include "graphics/GpuProgram.h"
#include "graphics/OverlayElement.h"
#include "graphics/RenderStateSet.h"
#include "graphics/Texture2D.h"

namespace QEL {

class RenderDevice;
class ShaderConstant;
class World;

// The glow of per-pixel lighting: a darkened copy of the frame plus everything that shines
// (emissive surfaces, fogged lit surfaces, glowing particles) is drawn into a small target,
// blurred twice along columns and rows at that size, and laid over the frame with one
// filtered read per pixel, the blend dimming the frame to 0.8 on the way.
class GlowEffect {
public:
    // Glow targets are the largest power of two within the screen, a quarter of it, at
    // most MaxTargetSize texels on a side.
    static constexpr int MaxTargetSize = 256;
    static int targetSize(int screenSize);

    // Reads "shaders/glow.sh" (throws "Shader not found" when it is missing), makes the
    // two targets for a screen of width x height and compiles the quad and blur programs.
    GlowEffect(RenderDevice& device, int width, int height);
    ~GlowEffect();

    // Draws the glow of the world's finished frame onto the back buffer.
    void render(World& world);

    std::string sourceText;
    std::unique_ptr<Texture2D> targetA;
    std::unique_ptr<Texture2D> targetB;
    std::unique_ptr<GpuProgram> blurVertexProgram;
    std::unique_ptr<GpuProgram> blurPixelProgram;
    std::unique_ptr<GpuProgram> quadVertexProgram;
    std::unique_ptr<GpuProgram> quadPixelProgram;
    std::unique_ptr<GpuProgram> compositeVertexProgram;
    std::unique_ptr<GpuProgram> compositePixelProgram;
    ShaderConstant* glowMap = nullptr;
    ShaderConstant* compositeMap = nullptr;  // "glowMap" of the composite pixel program
    ShaderConstant* blur = nullptr;
    ShaderConstant* hdir = nullptr;
    ShaderConstant* offset = nullptr;
    float halfTexel[2] = {0, 0};
    float screenAspect = 1;
    std::unique_ptr<RenderStateSet> glowStates;
    OverlayElement fullScreenQuad;

private:
    void drawQuad(const Vector4& colour);
    void setBlending(bool on);
    void renderGlowSources(World& world);
    void blurPass();
    void composite();

    RenderDevice& device;
};

}  // namespace QEL
