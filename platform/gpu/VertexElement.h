// Vertex declarations: where each input of the vertex program comes from.
#pragma once

#include "platform/gpu/Semantics.h"

#include <cstdint>

namespace QEL::gpu {

// Data types of a vertex element, with Direct3D 9's codes. Color is a packed 0xAARRGGBB
// read as four normalised channels r, g, b, a.
enum class DeclType : uint8_t {
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    Color = 4,
    UByte4 = 5,
    Short2 = 6,
    Short4 = 7,
    UByte4N = 8,
    Short2N = 9,
    Short4N = 10,
    Float16x2 = 15,
    Float16x4 = 16,
    Unused = 17,
};

enum class DeclMethod : uint8_t { Default = 0 };

// One vertex input: `offset` bytes into each vertex of stream `stream`.
struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    DeclType type = DeclType::Float3;
    DeclMethod method = DeclMethod::Default;
    DeclUsage usage = DeclUsage::Position;
    uint8_t usageIndex = 0;
    bool operator==(const VertexElement&) const = default;
};

// Closes an element list, as the device expects at its end.
constexpr VertexElement declEnd()
{
    return VertexElement{0xFF, 0, DeclType::Unused, DeclMethod::Default, DeclUsage::Position, 0};
}

inline constexpr uint32_t maxVertexStreams = 16;

}  // namespace QEL::gpu
