// The OpenGL 3.3 device: Direct3D 9's state model and conventions carried out on a GL
// context of an SDL window. Drawing goes to an offscreen back buffer that `present` scales
// into the window; the fixed-function pipeline runs as generated GLSL.
#pragma once

#include "platform/gpu/Device.h"
#include "platform/gpu/opengl/DeviceState.h"
#include "platform/gpu/opengl/FixedFunctionKey.h"
#include "platform/gpu/opengl/GLBuffers.h"
#include "platform/gpu/opengl/GLPrograms.h"
#include "platform/gpu/opengl/GLShared.h"
#include "platform/gpu/opengl/GLStatistics.h"
#include "platform/gpu/opengl/GLTextures.h"
#include "platform/gpu/opengl/PresentLayout.h"
#include "platform/gpu/opengl/SharedMemoryPresenter.h"

#include <array>
#include <memory>
#include <vector>

namespace QEL::gpu::gl {

// Draws read what is recorded here: `state`, the viewport and scissor, the streams, the textures
// and the bound shaders. prepareDraw turns these into GL state, then the vertex inputs, textures,
// samplers and program follow in that order. To spare work, unchanged vertex inputs, sampler
// parameters, program choices and uniform groups are skipped, on the word of flags and version
// numbers kept next to the data. A value that changes without its flag or version moving leaves
// the next draw running with the old one.
class GLDevice final : public Device, public BindingObserver {
public:
    // Makes the context on `window` (an SDL_Window*) and the back buffer of `parameters`.
    static Result create(void* window, PresentParameters& parameters, const GLFeatures& features,
                         std::unique_ptr<Device>& out);
    ~GLDevice() override;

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
    Result setViewport(const Viewport& requested) override;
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
    // Returns Ok without touching GL when the primitive count comes to no vertices, even if no
    // declaration is set.
    Result drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    // `minIndex` and `vertexCount` play no part in the draw; only the range of indices read is
    // checked against the index buffer.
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

    void released(const void* object) override;
    void shaderReleased(GLuint shaderObject) override;
    GLStatistics statistics() const;

private:
    // A stream may lack a buffer: its attributes are then left disabled and read a constant
    // instead of failing the draw.
    struct Stream {
        GLVertexBuffer* buffer = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    // Two views of one binding: `texture` supplies the kind that program keys are built from,
    // `bindable` the GL target and name. They have to be set and cleared together, or the program
    // would sample another kind of texture than the one bound.
    struct StageTexture {
        BaseTexture* texture = nullptr;
        const GLBindable* bindable = nullptr;
    };

    GLDevice(void* window, void* context, const GLFeatures& features, bool depthBuffer);
    Result buildBackBuffer(const PresentParameters& parameters);
    void releaseBackBuffer();
    void applyWindowMode(const PresentParameters& parameters);
    bool presentThroughSharedMemory(const SurfaceDesc& source, const PresentLayout& layout, int32_t windowHeight);
    void presentThroughGL(const SurfaceDesc& source, const PresentLayout& layout);
    void clearBars(const std::vector<WindowArea>& bars);
    void useTarget(GLSurface* surface);
    const GLDepthBuffer* depthFor(const GLSurface& surface);
    Result createShader(ShaderStage stage, const ShaderCode& code, std::unique_ptr<Shader>& out);
    Result textureFormatFor(const TextureRequest& request, uint32_t maxExtent, uint32_t& levels,
                            TextureFormat& format) const;

    // `baseVertex`: vertices the attributes skip, for indexed draws where the GL cannot add
    // a base vertex to the indices.
    bool prepareDraw(PrimitiveType type, int32_t baseVertex);
    // Calls the blend, stencil, viewport and scissor steps itself, so prepareDraw needs only this
    // one.
    void applyRenderStates();
    void applyBlendState();
    void applyStencilState();
    void applyViewportAndScissor();
    // False means that `baseVertex` would put an attribute before the start of its buffer; the
    // draw is then refused.
    bool applyVertexInputs(int32_t baseVertex);
    void applyTextures();
    void applySamplers();
    // Null when no program could be had for the current state.
    LinkedProgram* chooseProgram(PrimitiveType type);
    bool applyProgram(PrimitiveType type);
    // `program` must already be the current GL program, since uniforms are written to whichever
    // one is in use.
    void uploadUniforms(LinkedProgram& program);

    void* window;
    void* context;
    std::shared_ptr<GLShared> shared;
    std::unique_ptr<ProgramCache> programs;
    DeviceState state;
    PresentParameters presentation;
    std::unique_ptr<SharedMemoryPresenter> sharedMemory;
    uint64_t sharedMemoryPresents = 0;
    GLuint backBufferTexture = 0;
    // Its attachment point tells whether there is a stencil part, and its bit count scales the
    // depth bias.
    GLDepthBuffer depth;
    // ES (and WebGL) targets smaller than the depth buffer, each with one of its own size.
    std::vector<GLDepthBuffer> sizedDepths;
    std::unique_ptr<GLSurface> backBuffer;
    // Not owned. prepareDraw dereferences it without a null check, so it must name a live surface
    // whenever something is drawn.
    GLSurface* target = nullptr;
    // When false, the depth and stencil tests stay off whatever the render states ask for.
    bool targetHasDepth = false;
    uint32_t targetChannels = colorWrite::All;
    // Feeds three things: the GL viewport, the GL depth range and the viewport uniform of the
    // programs.
    Viewport viewport;
    Rect scissorRect;
    std::array<Stream, maxVertexStreams> streams{};
    // This and the declaration and shader pointers below are not owned and are dereferenced by
    // draws, so each must be cleared before its object goes away.
    GLIndexBuffer* indices = nullptr;
    GLVertexDeclaration* declaration = nullptr;
    std::array<StageTexture, maxTextureStages> textures{};
    // Null selects a generated program for the stage; the same holds for `pixelShader`, and the
    // two stages choose independently.
    GLCompiledShader* vertexShader = nullptr;
    GLCompiledShader* pixelShader = nullptr;
    GLuint vertexArray = 0;
    // One sampler object per stage, so filtering and addressing belong to the stage, as in
    // Direct3D, and not to the texture bound there.
    std::array<GLuint, maxTextureStages> samplers{};
    // The Direct3D values last sent to each sampler object, not their GL translations;
    // applySamplers compares against them.
    std::array<std::array<uint32_t, samplerStateCount>, maxTextureStages> samplersSent{};
    // While false, `samplersSent` is not believed and every parameter is sent again.
    bool samplersKnown = false;
    // Set when the declaration or a stream differs from what the attribute pointers were made
    // from; together with `inputsBaseVertex` it decides whether they are made again.
    bool inputsChanged = true;
    int32_t inputsBaseVertex = 0;
    // The program of the last draw, kept while nothing that chooses programs changes.
    LinkedProgram* currentProgram = nullptr;
    PrimitiveType currentPrimitive = PrimitiveType::TriangleList;
    // Anything that enters a program key, and either bound shader, has to raise this; the
    // primitive type is compared separately.
    bool programChoiceChanged = true;
    // Bit n is set while attribute array n is enabled in GL, so only the differences between two
    // draws are switched.
    uint32_t enabledAttributes = 0;
    bool inScene = false;
    bool coveringDisplay = false;
    // Counts draws that passed prepareDraw; empty and refused ones are left out.
    uint64_t draws = 0;
};

}  // namespace QEL::gpu::gl
