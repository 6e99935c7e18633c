/*
 * Builds the index buffer of a renderable and draws it with a stream map. build runs the base
 * class's build and then uploads the indices; drawPrimitives checks the map and the buffers, binds
 * what differs from the previous draw, and issues the call. The previous renderable and
 * declaration live in the module state, shared by all renderables, so code that changes these
 * bindings elsewhere has to keep those two fields in step.
 */
#include "render_d3d9/Renderable.h"

#include <array>
#include <iterator>

#include "core/Exception.h"
#include "render_d3d9/BufferUpload.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/StreamMap.h"
#include "render_d3d9/VertexBuffer.h"

namespace QEL::d3d9 {

namespace {

const char* const Module = "QEL Direct3D 9 (Renderable)";

// Indexed by the engine's PrimitiveType; other values draw triangle lists.
constexpr gpu::PrimitiveType PrimitiveTypes[] = {
    gpu::PrimitiveType::PointList,    gpu::PrimitiveType::LineList,      gpu::PrimitiveType::LineStrip,
    gpu::PrimitiveType::TriangleList, gpu::PrimitiveType::TriangleStrip, gpu::PrimitiveType::TriangleFan,
};

gpu::PrimitiveType devicePrimitiveType(int type)
{
    // Type 4 gives a triangle strip, while -1 or 6 lies outside the table and falls back to a
    // triangle list.
    return type >= 0 && type < static_cast<int>(std::size(PrimitiveTypes)) ? PrimitiveTypes[type]
                                                                           : gpu::PrimitiveType::TriangleList;
}

void check(gpu::Result result, const char* description)
{
    if (gpu::failed(result))
        throw Exception(Module, "Failed to render object", description);
}

}  // namespace

// A later renderable may reuse the address, so a draw must not take it for this one.
Renderable::~Renderable()
{
    if (module().lastRenderable == this)
        module().lastRenderable = nullptr;
}

void Renderable::build()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    // The base class's build runs before the index count is read here.
    QEL::Renderable::build();
    if (indexCount == 0)
        return;
    // Indices are 32 bits wide, matching Index32 below: 36 indices take 144 bytes.
    const auto length = static_cast<uint32_t>(indexCount * sizeof(uint32_t));
    if (!indexBuffer_)
        d3dDevice->createIndexBuffer(length, bufferUsage(dynamic), gpu::Format::Index32, gpu::Pool::Default,
                                     indexBuffer_);
    if (indexBuffer_)
        copyToBuffer(*indexBuffer_, indices.data(), length);
}

void Renderable::drawPrimitives(QEL::StreamMap* map, int count)
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    if (map == nullptr)
        throw Exception(Module, "invalid stream map",
                        "you cannot set the stream map on the 'Render' function as NULL.");
    // Tested before the primitive type is looked at, so a point list needs an index buffer too,
    // although it is drawn without one.
    if (!indexBuffer_)
        throw Exception(Module, "Renderable not built", "You must build the renderable before you can draw it");
    // A map of another class becomes null here and is reported just like a map that has not been
    // built.
    auto* moduleMap = dynamic_cast<StreamMap*>(map);
    gpu::VertexDeclaration* declaration = moduleMap != nullptr ? moduleMap->declaration() : nullptr;
    if (declaration == nullptr)
        throw Exception(Module, "Invalid stream map", "Yuo must build the stream map before you use it");

    ModuleState& state = module();
    const bool sameRenderable = state.lastRenderable == this;
    const bool sameDeclaration = state.lastDeclaration == declaration;
    // Stream numbers come from the map and buffers from the renderable, so a change of either one
    // calls for new bindings.
    if (!sameRenderable || !sameDeclaration)
        bindStreams(*map, *d3dDevice);
    if (!sameRenderable && primitiveType != PointList)
        check(d3dDevice->setIndices(indexBuffer_.get()), "Setup Indices failed");
    if (!sameDeclaration)
        check(d3dDevice->setVertexDeclaration(declaration), "Setup Vertex declarations failed");
    issueDraw(*d3dDevice, count);
    state.lastRenderable = this;
    state.lastDeclaration = declaration;
}

// Stream i reads the buffer holding the map's element i; streams no buffer feeds get null.
void Renderable::bindStreams(const QEL::StreamMap& map, gpu::Device& d3dDevice) const
{
    // Indexed by stream number, so the map's elementCount must not exceed MaxElements.
    std::array<bool, QEL::StreamMap::MaxElements> bound{};
    for (const auto& buffer : vertices.buffers) {
        auto* moduleBuffer = dynamic_cast<const VertexBuffer*>(buffer.get());
        gpu::VertexBuffer* deviceBuffer = moduleBuffer != nullptr ? moduleBuffer->deviceBuffer() : nullptr;
        // The map's order decides the stream, not the buffer's: with a map of position then
        // normal, the normal buffer goes to stream 1 even if it is stored first. The search goes
        // on after a match, so one buffer can feed several streams.
        for (int i = 0; i < map.elementCount; ++i) {
            if (!(buffer->element == map.elements[i]))
                continue;
            d3dDevice.setStreamSource(static_cast<uint32_t>(i), deviceBuffer, 0, static_cast<uint32_t>(buffer->stride));
            bound[i] = true;
        }
    }
    // Clears what an earlier draw may have left on streams this renderable has no buffer for.
    // Streams from elementCount upwards are not touched.
    for (int i = 0; i < map.elementCount; ++i)
        if (!bound[i])
            d3dDevice.setStreamSource(static_cast<uint32_t>(i), nullptr, 0, 0);
}

// Point lists are drawn without indices.
void Renderable::issueDraw(gpu::Device& d3dDevice, int count) const
{
    // The count is in primitives, not indices: 12 means 36 indices for a triangle list but 14 for
    // a strip.
    const auto primitives = static_cast<uint32_t>(count);
    const gpu::Result result =
        primitiveType == PointList
            ? d3dDevice.drawPrimitive(gpu::PrimitiveType::PointList, 0, primitives)
            : d3dDevice.drawIndexedPrimitive(devicePrimitiveType(primitiveType), 0, 0,
                                             static_cast<uint32_t>(vertices.vertexCount), 0, primitives);
    check(result, "Set rendering failed failed");
}

}  // namespace QEL::d3d9
