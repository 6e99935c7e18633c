#include "world/GlowEffect.h"

#include <algorithm>
#include <bit>

#include "collision/Camera.h"
#include "graphics/Billboard.h"
#include "world/LightingResources.h"
#include "graphics/OverlayResources.h"
#include "graphics/PassStates.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderQueue.h"
#include "graphics/ShaderConstant.h"
#include "graphics/ShaderOptions.h"
#include "world/World.h"

namespace QEL {

namespace {

// Twice the blur's tap spacing along a row, in texture units (the shader steps by half of
// it); along a column it is scaled by the screen's aspect so that both directions spread
// as far in pixels.
constexpr float BlurSpacing = 0.019f;
const Vector4 GlowShare{0.2f, 0.2f, 0.2f, 1};
const Vector4 FrameShare{0.8f, 0.8f, 0.8f, 1};
// The same 0.8 as the blend's constant factor of the fast kind's read, packed.
constexpr uint32_t PackedFrameShare = 0xFFCCCCCC;

// The fast kind's targets are drawn into at their full size only and read either at that
// size or magnified, so they have no smaller levels and are read with one bilinear tap:
// the same picture as any filter that magnifies linearly, and a renderer that draws on the
// CPU reads a one-level texture whose filters agree without working out a level for every
// pixel.
bool hasMipmaps(GlowEffect::Kind kind)
{
    return kind == GlowEffect::Kind::Reference;
}

int32_t targetFilterOf(GlowEffect::Kind kind)
{
    return kind == GlowEffect::Kind::Reference ? FilterMagLinear : FilterBilinear;
}

std::unique_ptr<Texture2D> makeTarget(RenderDevice& device, int width, int height, bool mipmaps)
{
    std::unique_ptr<Texture2D> target(device.createTexture2D());
    target->create(PixelFormat::X8R8G8B8, TextureUsage::RenderTarget, width, height, mipmaps);
    target->finish();
    return target;
}

std::unique_ptr<GpuProgram> compile(RenderDevice& device, const std::string& source, int profile, const char* entry)
{
    ShaderOptions options;
    options.setBool("optTextured", false);
    std::unique_ptr<GpuProgram> program(device.createGpuProgram());
    program->compileWithOptions(source, profile, entry, options);
    return program;
}

}  // namespace

int GlowEffect::targetSize(int screenSize)
{
    int largest = screenSize > 0 ? static_cast<int>(std::bit_floor(static_cast<unsigned>(screenSize))) : 1;
    return std::clamp(largest / 4, 1, MaxTargetSize);
}

GlowEffect::GlowEffect(RenderDevice& device, int width, int height, Kind kind)
    : kind(kind),
      sourceText(readShaderSource("shaders/glow.sh", "QEL Graphics (GlowEffect)")),
      device(device),
      targetFilter(targetFilterOf(kind))
{
    int targetWidth = targetSize(width);
    int targetHeight = targetSize(height);
    targetA = makeTarget(device, targetWidth, targetHeight, hasMipmaps(kind));
    targetB = makeTarget(device, targetWidth, targetHeight, hasMipmaps(kind));
    blurVertexProgram = compile(device, sourceText, ProfileVS11, "vs_glow");
    blurPixelProgram = compile(device, sourceText, ProfilePS20, "ps_glow");
    quadVertexProgram = compile(device, sourceText, ProfileVS11, "vs_quad");
    quadPixelProgram = compile(device, sourceText, ProfilePS11, "ps_quad");
    glowMap = blurPixelProgram->getConstant("glowMap");
    blur = blurVertexProgram->getConstant("blur");
    hdir = blurVertexProgram->getConstant("hdir");
    offset = blurVertexProgram->getConstant("offset");
    if (kind == Kind::Fast) {
        compositeVertexProgram = compile(device, sourceText, ProfileVS11, "vs_composite");
        compositePixelProgram = compile(device, sourceText, ProfilePS20, "ps_composite");
        compositeMap = compositePixelProgram->getConstant("glowMap");
        compositeOffset = compositeVertexProgram->getConstant("offset");
    }
    halfTexel[0] = 0.5f / static_cast<float>(targetWidth);
    halfTexel[1] = 0.5f / static_cast<float>(targetHeight);
    screenAspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;

    glowStates.reset(device.createRenderStateSet());
    glowStates->setState(RenderState::CullMode, Cull::None);
    glowStates->setState(RenderState::DepthTest, 0);
    glowStates->setState(RenderState::DepthFunction, Compare::LessEqual);
    glowStates->setState(RenderState::DepthWrite, 0);
    glowStates->setState(RenderState::SourceBlend, Blend::One);
    glowStates->setState(RenderState::DestinationBlend, Blend::One);
}

GlowEffect::~GlowEffect() = default;

void GlowEffect::drawQuad(const Vector4& colour)
{
    fullScreenQuad.colour = colour;
    drawOverlayQuad(fullScreenQuad);
}

void GlowEffect::setBlending(bool on)
{
    glowStates->setState(RenderState::AlphaBlend, on ? 1 : 0);
    glowStates->apply();
}

void GlowEffect::render(World& world)
{
    fullScreenQuad.setRect(-1, -1, 1, 1);
    fullScreenQuad.setUv(0, 1, 1, 0);
    tintCopyOfFrame();
    if (kind == Kind::Reference) {
        device.restoreDefaultTarget();
        drawQuad(FrameShare);
    }
    renderGlowSources(world);
    blurPass(false);
    blurPass(true);
    if (kind == Kind::Fast)
        composite();
}

// Target A = 0.2 x frame: the blend multiplies what is there by the quad's colour. The
// reference kind's dimming of the frame draws with the same programs and blend.
void GlowEffect::tintCopyOfFrame()
{
    targetA->setAsRenderTarget();
    device.copyToRenderTarget();
    quadVertexProgram->bind();
    quadPixelProgram->bind();
    glowStates->setState(RenderState::SourceBlend, Blend::DestinationColour);
    glowStates->setState(RenderState::DestinationBlend, Blend::Zero);
    setBlending(true);
    drawQuad(GlowShare);
}

// Adds what shines onto target A: emissive surfaces, the fog over lit surfaces and the
// glowing particles, each only where it is not hidden (the depth pass is redrawn first,
// without colour).
void GlowEffect::renderGlowSources(World& world)
{
    glowStates->setState(RenderState::SourceBlend, Blend::One);
    glowStates->setState(RenderState::DestinationBlend, Blend::One);
    glowStates->setState(RenderState::ColourWriteEnable, 0);
    setBlending(false);

    targetA->setAsRenderTarget();
    world.camera->applyView();
    world.camera->applyProjection();
    device.clear({0, 1, 0, {0, 0, 0, 1}});
    world.depthQueue->flush();

    setPassStates(*world.mainQueue, {{RenderState::DepthFunction, Compare::Equal},
                                     {RenderState::SourceBlend, Blend::One},
                                     {RenderState::DestinationBlend, Blend::One},
                                     {RenderState::DepthWrite, 0},
                                     {RenderState::AlphaBlend, 1},
                                     {RenderState::ColourWriteEnable, 255}});
    world.drawEmissivePass();
    setPassStates(*world.mainQueue, {{RenderState::AlphaTest, 0},
                                     {RenderState::SourceBlend, Blend::SourceAlpha},
                                     {RenderState::DestinationBlend, Blend::InverseSourceAlpha}});
    world.drawLitFogPass();
    device.setWorldMatrix(Matrix4::identity(), 0);
    world.particles->draw(*world.camera, world.streamMap, Billboard::Glows);
}

// A column blur from A into B, then a row blur from B: back into A, or, the last time in
// the reference kind, added over the whole frame (one/one, as the glow states hold).
void GlowEffect::blurPass(bool last)
{
    blurVertexProgram->bind();
    blurPixelProgram->bind();
    glowStates->setState(RenderState::ColourWriteEnable, 255);
    setBlending(false);

    sampleGlow(*glowMap, *targetA);
    blur->value.setFloat(screenAspect * BlurSpacing);
    blur->apply();
    hdir->value.setBool(false);
    hdir->apply();
    offset->value.setFloat2(halfTexel[0], halfTexel[1]);
    offset->apply();
    targetB->setAsRenderTarget();
    drawOverlayQuad(fullScreenQuad);

    hdir->value.setBool(true);
    hdir->apply();
    sampleGlow(*glowMap, *targetB);
    blur->value.setFloat(BlurSpacing);
    blur->apply();
    const bool ontoFrame = last && kind == Kind::Reference;
    if (ontoFrame)
        device.restoreDefaultTarget();
    else
        targetA->setAsRenderTarget();
    setBlending(ontoFrame);
    drawOverlayQuad(fullScreenQuad);
}

void GlowEffect::sampleGlow(ShaderConstant& constant, Texture2D& target)
{
    constant.value.setSampler(&target, AddressWrap, AddressWrap, AddressWrap, targetFilter, 0);
    constant.apply();
}

// The frame becomes 0.8 x frame + the blurred glow, read once per pixel from target A
// where the reference kind's last row blur centres its taps (half a glow texel on from a
// full-screen quad's coordinate), so that the glow lands on the same pixels.
void GlowEffect::composite()
{
    device.restoreDefaultTarget();
    compositeVertexProgram->bind();
    compositePixelProgram->bind();
    sampleGlow(*compositeMap, *targetA);
    compositeOffset->value.setFloat2(halfTexel[0], halfTexel[1]);
    compositeOffset->apply();
    glowStates->setState(RenderState::DestinationBlend, Blend::Factor);
    glowStates->setState(RenderState::BlendFactor, PackedFrameShare);
    setBlending(true);
    drawOverlayQuad(fullScreenQuad);
}

}  // namespace QEL
