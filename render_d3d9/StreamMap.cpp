#include "render_d3d9/StreamMap.h"

#include <array>
#include <iterator>
#include <span>

#include "core/Exception.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

namespace {

// Indexed by the engine's VertexDataType.
constexpr gpu::DeclType DeclTypes[] = {
    gpu::DeclType::Float1, gpu::DeclType::Float2, gpu::DeclType::Float3, gpu::DeclType::Float4,
    gpu::DeclType::Color,  gpu::DeclType::Short2, gpu::DeclType::Short4,
};

// A type outside the engine's vertex model has no device type; the device refuses it.
gpu::DeclType declTypeOf(int32_t dataType)
{
    return dataType >= 0 && dataType < static_cast<int32_t>(std::size(DeclTypes)) ? DeclTypes[dataType]
                                                                                  : gpu::DeclType::Unused;
}

}  // namespace

gpu::VertexElement deviceElement(const VertexElement& element, int stream)
{
    return {static_cast<uint16_t>(stream),
            0,
            declTypeOf(element.dataType),
            gpu::DeclMethod::Default,
            static_cast<gpu::DeclUsage>(element.usage),
            element.usageIndex};
}

StreamMap::~StreamMap()
{
    release();
}

// A later declaration may reuse the address, so a draw must not take it for this one.
void StreamMap::release()
{
    if (module().lastDeclaration == declaration_.get())
        module().lastDeclaration = nullptr;
    declaration_.reset();
}

void StreamMap::build()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    release();
    std::array<gpu::VertexElement, MaxElements + 1> list;
    for (int i = 0; i < elementCount; ++i)
        list[i] = deviceElement(elements[i], i);
    list[elementCount] = gpu::declEnd();
    if (gpu::failed(d3dDevice->createVertexDeclaration(std::span(list.data(), elementCount + 1), declaration_)))
        throw Exception("QEL Direct3D 9 (StreamMap)", "Building failed", "The stream map failed to build");
}

}  // namespace QEL::d3d9
