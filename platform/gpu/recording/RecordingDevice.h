// The recording device: checks arguments as the OpenGL device does, keeps lockable memory,
// and logs every call into its recorder instead of drawing.
#pragma once

#include "platform/gpu/Caps.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/ResourceChecks.h"
#include "platform/gpu/recording/Recorder.h"
#include "platform/gpu/recording/RecordingResources.h"

#include <memory>
#include <set>

namespace QEL::gpu {

// Pairs each call with a log entry in a shared recorder. Objects built on the same recorder hold
// their own shared pointer to it, so the log lives until the last of them is gone, whichever order
// the device and its resources are destroyed in.
class RecordingDevice final : public Device {
public:
    RecordingDevice(std::shared_ptr<Recorder> log, const PresentParameters& parameters, const Caps& caps);
    ~RecordingDevice() override;

    Result reset(PresentParameters& parameters) override;
    Result present() override;
    Result getBackBuffer(Surface*& surface) override;
    std::vector<uint8_t> readBackBuffer(PixelOrder order) override;

    Result beginScene() override;
    Result endScene() override;
    Result clear(uint32_t flags, Color color, float z, uint32_t stencil) override;
    Result setRenderTarget(uint32_t index, Surface* surface) override;
    Result stretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                       TextureFilter filter) override;
    Result setViewport(const Viewport& viewport) override;
    Result setScissorRect(const Rect& rect) override;

    Result setRenderState(RenderState state, uint32_t value) override;
    Result setTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    Result setSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override;
    Result setTransform(TransformType type, const Matrix& matrix) override;
    Result setLight(uint32_t index, const Light& light) override;
    Result lightEnable(uint32_t index, bool enable) override;
    Result setMaterial(const Material& material) override;
    Result setTexture(uint32_t stage, BaseTexture* texture) override;

    Result createVertexBuffer(uint32_t length, uint32_t usage, Pool pool, std::unique_ptr<VertexBuffer>& out) override;
    Result createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                             std::unique_ptr<IndexBuffer>& out) override;
    Result createVertexDeclaration(std::span<const VertexElement> elements,
                                   std::unique_ptr<VertexDeclaration>& out) override;
    Result setVertexDeclaration(VertexDeclaration* declaration) override;
    Result setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result setIndices(IndexBuffer* buffer) override;
    Result drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t startIndex, uint32_t primitiveCount) override;

    Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         std::unique_ptr<Texture>& out) override;
    Result createCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             std::unique_ptr<CubeTexture>& out) override;
    Result createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                               Format format, Pool pool, std::unique_ptr<VolumeTexture>& out) override;

    GlslDialect glslDialect() const override;

    Result createVertexShader(const ShaderCode& code, std::unique_ptr<Shader>& out) override;
    Result createPixelShader(const ShaderCode& code, std::unique_ptr<Shader>& out) override;
    Result setVertexShader(Shader* shader) override;
    Result setPixelShader(Shader* shader) override;
    Result setShaderConstants(Shader* shader, uint32_t offset, const void* data, uint32_t size) override;

private:
    // Takes the call by value and moves it on. The Result is the recorder's answer, not a check of
    // the arguments: a failed one is an injected failure, which the caller has to return before it
    // changes any state.
    Result record(Call call) { return recorder->record(std::move(call)); }
    // Looks an object up by its address. The address is registered when a RecordedObject is built
    // and given up in its destructor, so pass only pointers to objects that are still alive.
    uint64_t idOf(const void* object) const { return recorder->idOf(object); }
    // Takes the call name and the stage as arguments, so one body can serve both shader kinds.
    Result createShader(const char* name, ShaderStage stage, const ShaderCode& code, std::unique_ptr<Shader>& out);
    // Logs a creation call, applies an injected failure, then the argument checks.
    Result recordCreation(Call call, Result checked);
    // Gives the description in the form that both the RecordingSurface constructor and its
    // reshape() accept.
    SurfaceDesc backBufferDesc(const PresentParameters& parameters) const;

    // Declared before the members that register with it; members are destroyed in reverse order,
    // so this reference goes after theirs.
    std::shared_ptr<Recorder> recorder;
    // Ties the device's own address to an id, which also makes the device impossible to copy.
    RecordedObject registration;
    Caps caps;
    // Destroyed before the device's registration. RecordingSurface::reshape() changes size in
    // place, so the surface can keep its address and id over a reset.
    std::unique_ptr<RecordingSurface> backBuffer;
    // A new device starts outside a scene.
    bool inScene = false;
    // Holds each index once, however often it is enabled: 0, 3, 3 leaves two entries. Sparse
    // indices cost no extra room.
    std::set<uint32_t> enabledLights;
};

}  // namespace QEL::gpu
