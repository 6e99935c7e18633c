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
// blurred twice along columns and rows, and added onto the frame dimmed to 0.8.
class GlowEffect {
public:
    // How the blurred glow reaches the frame.
    enum class Kind {
        // As a device of pixel shader 2.0 draws it: targets with mipmaps read with filter 1,
        // the frame dimmed by a full-screen quad, and the last row blur drawn over the whole
        // frame with one/one blending. The picture the fast kind is measured against.
        Reference,
        // All four blur passes at the glow targets' size, then one full-screen read of the
        // blurred target laid over the frame, the blend's constant factor dimming it.
        Fast,
    };

    // Glow targets are the largest power of two within the screen, a quarter of it, at
    // most MaxTargetSize texels on a side.
    static constexpr int MaxTargetSize = 256;
    static int targetSize(int screenSize);

    // Reads "shaders/glow.sh" (throws "Shader not found" when it is missing), makes the
    // two targets for a screen of width x height and compiles the programs of the kind.
    GlowEffect(RenderDevice& device, int width, int height, Kind kind);
    ~GlowEffect();

    // Draws the glow of the world's finished frame onto the back buffer.
    void render(World& world);

    const Kind kind;
    std::string sourceText;
    std::unique_ptr<Texture2D> targetA;
    std::unique_ptr<Texture2D> targetB;
    std::unique_ptr<GpuProgram> blurVertexProgram;
    std::unique_ptr<GpuProgram> blurPixelProgram;
    std::unique_ptr<GpuProgram> quadVertexProgram;
    std::unique_ptr<GpuProgram> quadPixelProgram;
    // The fast kind's full-screen read.
    std::unique_ptr<GpuProgram> compositeVertexProgram;
    std::unique_ptr<GpuProgram> compositePixelProgram;
    ShaderConstant* glowMap = nullptr;
    ShaderConstant* blur = nullptr;
    ShaderConstant* hdir = nullptr;
    ShaderConstant* offset = nullptr;
    ShaderConstant* compositeMap = nullptr;     // "glowMap" of the composite pixel program
    ShaderConstant* compositeOffset = nullptr;  // "offset" of the composite vertex program
    float halfTexel[2] = {0, 0};
    float screenAspect = 1;
    std::unique_ptr<RenderStateSet> glowStates;
    OverlayElement fullScreenQuad;

private:
    void drawQuad(const Vector4& colour);
    void setBlending(bool on);
    void tintCopyOfFrame();
    void renderGlowSources(World& world);
    void blurPass(bool last);
    void sampleGlow(ShaderConstant& constant, Texture2D& target);
    void composite();

    RenderDevice& device;
    const int32_t targetFilter;
};

}  // namespace QEL
