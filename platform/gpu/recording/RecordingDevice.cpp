#include "platform/gpu/recording/RecordingDevice.h"

#include "platform/gpu/FormatInfo.h"
#include "platform/gpu/recording/CallArgs.h"

#include <algorithm>
#include <cstring>

namespace QEL::gpu {

namespace {

bool validRenderTarget(Surface* surface)
{
    return surface && (surface->desc().usage & usage::RenderTarget) != 0;
}

// The written bytes as 32-bit words read as floats; a trailing partial word is left out.
std::vector<float> wordsOf(const void* data, uint32_t size)
{
    std::vector<float> words(data ? size / 4 : 0);
    if (!words.empty())
        std::memcpy(words.data(), data, words.size() * 4);
    return words;
}

}  // namespace

RecordingDevice::RecordingDevice(std::shared_ptr<Recorder> log, const PresentParameters& parameters, const Caps& caps)
    : recorder(std::move(log)),
      registration(recorder, this),
      caps(caps),
      backBuffer(std::make_unique<RecordingSurface>(recorder, backBufferDesc(parameters), 0, 0, 0))
{}

RecordingDevice::~RecordingDevice() = default;

SurfaceDesc RecordingDevice::backBufferDesc(const PresentParameters& parameters) const
{
    return SurfaceDesc{parameters.backBufferFormat, usage::RenderTarget,        Pool::Default,
                       parameters.multiSampleType,  parameters.backBufferWidth, parameters.backBufferHeight};
}

Result RecordingDevice::recordCreation(Call call, Result checked)
{
    const Result injected = record(std::move(call));
    return failed(injected) ? injected : checked;
}

Result RecordingDevice::reset(PresentParameters& parameters)
{
    const bool valid =
        parameters.backBufferWidth > 0 && parameters.backBufferHeight > 0 && isColorFormat(parameters.backBufferFormat);
    const Result result = recordCreation(makeCall("reset", parameters), valid ? Result::Ok : Result::InvalidCall);
    if (succeeded(result))
        backBuffer->reshape(backBufferDesc(parameters));
    return result;
}

Result RecordingDevice::present()
{
    return record(makeCall("present"));
}

Result RecordingDevice::getBackBuffer(Surface*& surface)
{
    const Result result = record(makeCall("getBackBuffer"));
    surface = succeeded(result) ? backBuffer.get() : nullptr;
    recorder->noteCreated(surface ? backBuffer->id() : 0);
    return result;
}

std::vector<uint8_t> RecordingDevice::readBackBuffer(PixelOrder order)
{
    record(makeCall("readBackBuffer", order));
    const SurfaceDesc desc = backBuffer->desc();
    std::vector<uint8_t> pixels(static_cast<size_t>(desc.width) * desc.height * 4);
    if (formatInfo(desc.format).blockBytes == 4)
        pixels = backBuffer->bytes();
    if (order == PixelOrder::RGBA)
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}

Result RecordingDevice::beginScene()
{
    const Result result = recordCreation(makeCall("beginScene"), inScene ? Result::InvalidCall : Result::Ok);
    if (succeeded(result))
        inScene = true;
    return result;
}

Result RecordingDevice::endScene()
{
    const Result result = recordCreation(makeCall("endScene"), inScene ? Result::Ok : Result::InvalidCall);
    if (succeeded(result))
        inScene = false;
    return result;
}

Result RecordingDevice::clear(uint32_t flags, Color color, float z, uint32_t stencil)
{
    return record(makeCall("clear", flags, color, z, stencil));
}

Result RecordingDevice::setRenderTarget(uint32_t index, Surface* surface)
{
    const bool valid = index == 0 && validRenderTarget(surface);
    return recordCreation(makeCall("setRenderTarget", index, ObjectId{idOf(surface)}),
                          valid ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::stretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                                    TextureFilter filter)
{
    Call call = makeCall("stretchRect", ObjectId{idOf(source)});
    addOptional(call, sourceRect);
    addArg(call, ObjectId{idOf(dest)});
    addOptional(call, destRect);
    addArg(call, filter);
    const bool valid = source && validRenderTarget(dest);
    return recordCreation(std::move(call), valid ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::setViewport(const Viewport& viewport)
{
    return record(makeCall("setViewport", viewport));
}

Result RecordingDevice::setScissorRect(const Rect& rect)
{
    return record(makeCall("setScissorRect", rect));
}

Result RecordingDevice::setRenderState(RenderState state, uint32_t value)
{
    return recordCreation(makeCall("setRenderState", state, value),
                          validRenderState(state) ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::setTextureStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
    return recordCreation(makeCall("setTextureStageState", stage, state, value),
                          stage < maxTextureStages ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::setSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    return recordCreation(makeCall("setSamplerState", sampler, state, value),
                          sampler < maxTextureStages ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::setTransform(TransformType type, const Matrix& matrix)
{
    return recordCreation(makeCall("setTransform", type, matrix),
                          validTransform(type) ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::setLight(uint32_t index, const Light& light)
{
    return record(makeCall("setLight", index, light));
}

Result RecordingDevice::lightEnable(uint32_t index, bool enable)
{
    const bool tooMany = enable && !enabledLights.contains(index) && enabledLights.size() >= maxActiveLights;
    const Result result =
        recordCreation(makeCall("lightEnable", index, enable), tooMany ? Result::InvalidCall : Result::Ok);
    if (succeeded(result)) {
        if (enable)
            enabledLights.insert(index);
        else
            enabledLights.erase(index);
    }
    return result;
}

Result RecordingDevice::setMaterial(const Material& material)
{
    return record(makeCall("setMaterial", material));
}

Result RecordingDevice::setTexture(uint32_t stage, BaseTexture* texture)
{
    return recordCreation(makeCall("setTexture", stage, ObjectId{idOf(texture)}),
                          stage < maxTextureStages ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::createVertexBuffer(uint32_t length, uint32_t usage, Pool pool,
                                           std::unique_ptr<VertexBuffer>& out)
{
    out.reset();
    const Result result =
        recordCreation(makeCall("createVertexBuffer", length, usage, pool), checkBufferRequest(length, usage, pool));
    auto buffer =
        succeeded(result)
            ? std::make_unique<RecordingVertexBuffer>(recorder, BufferDesc{Format::Unknown, usage, pool, length})
            : nullptr;
    recorder->noteCreated(buffer ? buffer->id() : 0);
    out = std::move(buffer);
    return result;
}

Result RecordingDevice::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                          std::unique_ptr<IndexBuffer>& out)
{
    out.reset();
    Result checked = checkIndexFormat(format);
    if (succeeded(checked))
        checked = checkBufferRequest(length, usage, pool);
    const Result result = recordCreation(makeCall("createIndexBuffer", length, usage, format, pool), checked);
    auto buffer = succeeded(result)
                      ? std::make_unique<RecordingIndexBuffer>(recorder, BufferDesc{format, usage, pool, length})
                      : nullptr;
    recorder->noteCreated(buffer ? buffer->id() : 0);
    out = std::move(buffer);
    return result;
}

Result RecordingDevice::createVertexDeclaration(std::span<const VertexElement> elements,
                                                std::unique_ptr<VertexDeclaration>& out)
{
    out.reset();
    Call call{"createVertexDeclaration", {}, {}};
    std::vector<VertexElement> list;
    for (const VertexElement& element : elements) {
        addArg(call, element);
        if (element == declEnd())
            break;
        list.push_back(element);
    }
    const bool valid = !list.empty() && std::all_of(list.begin(), list.end(), [](const VertexElement& e) {
        return e.stream < maxVertexStreams && e.type != DeclType::Unused;
    });
    const Result result = recordCreation(std::move(call), valid ? Result::Ok : Result::InvalidCall);
    auto declaration =
        succeeded(result) ? std::make_unique<RecordingVertexDeclaration>(recorder, std::move(list)) : nullptr;
    recorder->noteCreated(idOf(declaration.get()));
    out = std::move(declaration);
    return result;
}

Result RecordingDevice::setVertexDeclaration(VertexDeclaration* declaration)
{
    return record(makeCall("setVertexDeclaration", ObjectId{idOf(declaration)}));
}

Result RecordingDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    return recordCreation(makeCall("setStreamSource", stream, ObjectId{idOf(buffer)}, offset, stride),
                          stream < maxVertexStreams ? Result::Ok : Result::InvalidCall);
}

Result RecordingDevice::setIndices(IndexBuffer* buffer)
{
    return record(makeCall("setIndices", ObjectId{idOf(buffer)}));
}

Result RecordingDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    return record(makeCall("drawPrimitive", type, startVertex, primitiveCount));
}

Result RecordingDevice::drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                             uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
{
    return record(
        makeCall("drawIndexedPrimitive", type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount));
}

Result RecordingDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                      Pool pool, std::unique_ptr<Texture>& out)
{
    out.reset();
    uint32_t made = 0;
    const Result checked = checkTextureRequest({TextureShape::Flat, width, height, 1, levels, usage, format, pool},
                                               caps.maxTextureWidth, made);
    const Result result =
        recordCreation(makeCall("createTexture", width, height, levels, usage, format, pool), checked);
    auto texture = succeeded(result)
                       ? std::make_unique<RecordingTexture>(
                             recorder, SurfaceDesc{format, usage, pool, MultisampleType::None, width, height}, made)
                       : nullptr;
    recorder->noteCreated(idOf(texture.get()));
    out = std::move(texture);
    return result;
}

Result RecordingDevice::createCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format,
                                          Pool pool, std::unique_ptr<CubeTexture>& out)
{
    out.reset();
    uint32_t made = 0;
    const Result checked = checkTextureRequest(
        {TextureShape::Cube, edgeLength, edgeLength, 1, levels, usage, format, pool}, caps.maxTextureWidth, made);
    const Result result =
        recordCreation(makeCall("createCubeTexture", edgeLength, levels, usage, format, pool), checked);
    auto texture =
        succeeded(result)
            ? std::make_unique<RecordingCubeTexture>(
                  recorder, SurfaceDesc{format, usage, pool, MultisampleType::None, edgeLength, edgeLength}, made)
            : nullptr;
    recorder->noteCreated(idOf(texture.get()));
    out = std::move(texture);
    return result;
}

Result RecordingDevice::createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                            uint32_t usage, Format format, Pool pool,
                                            std::unique_ptr<VolumeTexture>& out)
{
    out.reset();
    uint32_t made = 0;
    const Result checked = checkTextureRequest(
        {TextureShape::Volume, width, height, depth, levels, usage, format, pool}, caps.maxVolumeExtent, made);
    const Result result =
        recordCreation(makeCall("createVolumeTexture", width, height, depth, levels, usage, format, pool), checked);
    auto texture = succeeded(result) ? std::make_unique<RecordingVolumeTexture>(
                                           recorder, VolumeDesc{format, usage, pool, width, height, depth}, made)
                                     : nullptr;
    recorder->noteCreated(idOf(texture.get()));
    out = std::move(texture);
    return result;
}

Result RecordingDevice::createShader(const char* name, ShaderStage stage, const ShaderCode& code,
                                     std::unique_ptr<Shader>& out)
{
    out.reset();
    const bool valid = code.stage == stage && !code.glsl.empty();
    const Result result =
        recordCreation(makeCall(name, code.stage, code.constantBlockSize), valid ? Result::Ok : Result::InvalidCall);
    auto shader = succeeded(result) ? std::make_unique<RecordingShader>(recorder, code) : nullptr;
    recorder->noteCreated(idOf(shader.get()));
    out = std::move(shader);
    return result;
}

GlslDialect RecordingDevice::glslDialect() const
{
    return GlslDialect::Desktop330;
}

Result RecordingDevice::createVertexShader(const ShaderCode& code, std::unique_ptr<Shader>& out)
{
    return createShader("createVertexShader", ShaderStage::Vertex, code, out);
}

Result RecordingDevice::createPixelShader(const ShaderCode& code, std::unique_ptr<Shader>& out)
{
    return createShader("createPixelShader", ShaderStage::Pixel, code, out);
}

Result RecordingDevice::setVertexShader(Shader* shader)
{
    return record(makeCall("setVertexShader", ObjectId{idOf(shader)}));
}

Result RecordingDevice::setPixelShader(Shader* shader)
{
    return record(makeCall("setPixelShader", ObjectId{idOf(shader)}));
}

Result RecordingDevice::setShaderConstants(Shader* shader, uint32_t offset, const void* data, uint32_t size)
{
    Call call = makeCall("setShaderConstants", ObjectId{idOf(shader)}, offset, size);
    call.floats = wordsOf(data, size);
    auto* recorded = dynamic_cast<RecordingShader*>(shader);
    const Result result = record(std::move(call));
    if (failed(result))
        return result;
    return recorded && recorded->writeConstants(offset, data, size) ? Result::Ok : Result::InvalidCall;
}

}  // namespace QEL::gpu
