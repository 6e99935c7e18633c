// platform/gpu: a Direct3D-9-shaped device. The render module draws through `Device`; the
// OpenGL backend carries it out on OpenGL 3.3 with Direct3D 9's conventions and emulates
// the fixed-function pipeline, the recording backend logs every call for tests.
#pragma once

#include "platform/gpu/Drawing.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/Lighting.h"
#include "platform/gpu/PresentParameters.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Types.h"
#include "platform/gpu/VertexElement.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace QEL::gpu {

// Byte order of an image read back from the device.
enum class PixelOrder { BGRA, RGBA };

// A device made by `Adapter::createDevice`. State set on it holds until set again (a reset
// keeps it too); creating a device sets Direct3D 9's defaults (depth test on when an
// automatic depth buffer exists, counter-clockwise culling, lighting on, ...).
//
// Creation calls hand the new object to `out` (left empty on failure). Texture stages and
// samplers are numbered 0-7 and streams 0-15, other numbers yield InvalidCall. Lights take
// any index, but at most `maxActiveLights` (8) may be enabled at once.
class Device {
public:
    virtual ~Device() = default;

    // --- presentation -----------------------------------------------------------------
    // Changes the back buffer, depth buffer or window mode; existing resources survive.
    virtual Result reset(PresentParameters& parameters) = 0;
    // Shows the back buffer in the window, scaled with its aspect ratio kept.
    virtual Result present() = 0;
    // The back buffer, owned by the device; the same surface stays valid after `reset`.
    virtual Result getBackBuffer(Surface*& surface) = 0;
    // The back buffer's pixels, row 0 at the top, 4 bytes per pixel.
    virtual std::vector<uint8_t> readBackBuffer(PixelOrder order) = 0;

    // --- frame ------------------------------------------------------------------------
    virtual Result beginScene() = 0;
    virtual Result endScene() = 0;
    // Clears the viewport of the current target; `flags` combines clearFlags.
    virtual Result clear(uint32_t flags, Color color, float z, uint32_t stencil) = 0;
    // Render target 0 only: the back buffer or a render-target texture's surface. Setting a
    // target resets the viewport to the whole target.
    virtual Result setRenderTarget(uint32_t index, Surface* surface) = 0;
    // Copies `source` (or its `sourceRect`) into `dest` (or `destRect`), scaling with
    // `filter` (Point or Linear). Null rectangles stand for whole surfaces.
    virtual Result stretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                               TextureFilter filter) = 0;
    virtual Result setViewport(const Viewport& viewport) = 0;
    virtual Result setScissorRect(const Rect& rect) = 0;

    // --- fixed state ------------------------------------------------------------------
    virtual Result setRenderState(RenderState state, uint32_t value) = 0;
    virtual Result setTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual Result setSamplerState(uint32_t sampler, SamplerState state, uint32_t value) = 0;
    virtual Result setTransform(TransformType type, const Matrix& matrix) = 0;
    virtual Result setLight(uint32_t index, const Light& light) = 0;
    virtual Result lightEnable(uint32_t index, bool enable) = 0;
    virtual Result setMaterial(const Material& material) = 0;
    // Null removes the stage's texture.
    virtual Result setTexture(uint32_t stage, BaseTexture* texture) = 0;

    // --- geometry ---------------------------------------------------------------------
    virtual Result createVertexBuffer(uint32_t length, uint32_t usage, Pool pool,
                                      std::unique_ptr<VertexBuffer>& out) = 0;
    // `format` is Index16 or Index32.
    virtual Result createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                     std::unique_ptr<IndexBuffer>& out) = 0;
    // The list may end with declEnd(); nothing after the end marker is read.
    virtual Result createVertexDeclaration(std::span<const VertexElement> elements,
                                           std::unique_ptr<VertexDeclaration>& out) = 0;
    virtual Result setVertexDeclaration(VertexDeclaration* declaration) = 0;
    virtual Result setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual Result setIndices(IndexBuffer* buffer) = 0;
    virtual Result drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    // Indices are relative to `baseVertex`; only vertices minIndex .. minIndex + vertexCount - 1
    // are referenced.
    virtual Result drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t startIndex, uint32_t primitiveCount) = 0;

    // --- textures ---------------------------------------------------------------------
    // `levels` 0 makes the whole chain down to 1x1.
    virtual Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, std::unique_ptr<Texture>& out) = 0;
    virtual Result createCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                     std::unique_ptr<CubeTexture>& out) = 0;
    virtual Result createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                       Format format, Pool pool, std::unique_ptr<VolumeTexture>& out) = 0;

    // --- programs ---------------------------------------------------------------------
    // The GLSL this device compiles: what a compiler is asked for before createVertexShader.
    virtual GlslDialect glslDialect() const = 0;
    virtual Result createVertexShader(const ShaderCode& code, std::unique_ptr<Shader>& out) = 0;
    virtual Result createPixelShader(const ShaderCode& code, std::unique_ptr<Shader>& out) = 0;
    // Null returns the stage to fixed-function processing.
    virtual Result setVertexShader(Shader* shader) = 0;
    virtual Result setPixelShader(Shader* shader) = 0;
    // Writes `size` bytes at `offset` of the program's constant block (std140 layout); the
    // block is uploaded before the next draw that uses the program.
    virtual Result setShaderConstants(Shader* shader, uint32_t offset, const void* data, uint32_t size) = 0;
};

}  // namespace QEL::gpu
