#include "graphics/GlowEffect.h"

#include <algorithm>
#include <bit>

#include "collision/Camera.h"
#include "graphics/Billboard.h"
#include "graphics/LightingResources.h"
#include "graphics/OverlayResources.h"
#include "graphics/PassStates.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderQueue.h"
#include "graphics/ShaderConstant.h"
#include "graphics/ShaderOptions.h"
#include "graphics/World.h"

namespace QEL {

namespace {

// The blur's tap spacing along a row, in texture units; along a column it is scaled by
// the screen's aspect so that both directions spread as far in pixels.
constexpr float BlurSpacing = 0.019f;
const Vector4 GlowShare{0.2f, 0.2f, 0.2f, 1};
// The frame keeps 0.8 of itself under the glow: the blend's constant factor, packed.
constexpr uint32_t FrameShare = 0xFFCCCCCC;

// Drawn into at their full size only and read either at that size or magnified, so the
// targets have no smaller levels and are read with one bilinear tap: the same picture as
// any filter that magnifies linearly, and a renderer that draws on the CPU reads a
// one-level texture whose filters agree without working out a level for every pixel.
constexpr int32_t TargetFilter = FilterBilinear;

std::unique_ptr<Texture2D> makeTarget(RenderDevice& device, int width, int height)
{
    std::unique_ptr<Texture2D> target(device.createTexture2D());
    target->create(PixelFormat::X8R8G8B8, TextureUsage::RenderTarget, width, height, false);
    target->finish();
    return target;
}

std::unique_ptr<GpuProgram> compile(RenderDevice& device, const std::string& source, int profile,
                                    const char* entry)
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

GlowEffect::GlowEffect(RenderDevice& device, int width, int height)
    : sourceText(readShaderSource("shaders/glow.sh", "QEL Graphics (GlowEffect)")), device(device)
{
    int targetWidth = targetSize(width);
    int targetHeight = targetSize(height);
    targetA = makeTarget(device, targetWidth, targetHeight);
    targetB = makeTarget(device, targetWidth, targetHeight);
    blurVertexProgram = compile(device, sourceText, ProfileVS11, "vs_glow");
    blurPixelProgram = compile(device, sourceText, ProfilePS20, "ps_glow");
    quadVertexProgram = compile(device, sourceText, ProfileVS11, "vs_quad");
    quadPixelProgram = compile(device, sourceText, ProfilePS11, "ps_quad");
    compositeVertexProgram = compile(device, sourceText, ProfileVS11, "vs_composite");
    compositePixelProgram = compile(device, sourceText, ProfilePS20, "ps_composite");
    glowMap = blurPixelProgram->getConstant("glowMap");
    compositeMap = compositePixelProgram->getConstant("glowMap");
    blur = blurVertexProgram->getConstant("blur");
    hdir = blurVertexProgram->getConstant("hdir");
    offset = blurVertexProgram->getConstant("offset");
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

    // Target A = 0.2 x frame.
    targetA->setAsRenderTarget();
    device.copyToRenderTarget();
    quadVertexProgram->bind();
    quadPixelProgram->bind();
    glowStates->setState(RenderState::SourceBlend, Blend::DestinationColour);
    glowStates->setState(RenderState::DestinationBlend, Blend::Zero);
    setBlending(true);
    drawQuad(GlowShare);

    renderGlowSources(world);
    blurPass();
    blurPass();
    composite();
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

// A column blur from A into B, then a row blur from B back into A, both at the glow
// targets' size.
void GlowEffect::blurPass()
{
    blurVertexProgram->bind();
    blurPixelProgram->bind();
    glowStates->setState(RenderState::ColourWriteEnable, 255);
    setBlending(false);

    glowMap->value.setSampler(targetA.get(), AddressWrap, AddressWrap, AddressWrap, TargetFilter, 0);
    glowMap->apply();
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
    glowMap->value.setSampler(targetB.get(), AddressWrap, AddressWrap, AddressWrap, TargetFilter, 0);
    glowMap->apply();
    blur->value.setFloat(BlurSpacing);
    blur->apply();
    targetA->setAsRenderTarget();
    drawOverlayQuad(fullScreenQuad);
}

// The frame becomes 0.8 x frame + the blurred glow, read once per pixel from target A.
void GlowEffect::composite()
{
    device.restoreDefaultTarget();
    compositeVertexProgram->bind();
    compositePixelProgram->bind();
    compositeMap->value.setSampler(targetA.get(), AddressWrap, AddressWrap, AddressWrap, TargetFilter, 0);
    compositeMap->apply();
    glowStates->setState(RenderState::DestinationBlend, Blend::Factor);
    glowStates->setState(RenderState::BlendFactor, FrameShare);
    setBlending(true);
    drawOverlayQuad(fullScreenQuad);
}

}  // namespace QEL
