#pragma once

#include <cstdint>

namespace QEL {

// Declaration usages the engine uses (the numbering of the device's vertex declarations).
enum VertexUsage : int32_t {
    UsagePosition = 0,
    UsageNormal = 3,
    UsageTexCoord = 5,
    UsageTangent = 6,
    UsageColour = 10,
};

enum VertexDataType : int32_t {
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    PackedColour = 4,  // one 0xAARRGGBB word
    Short2 = 5,        // four bytes
    Short4 = 6,        // eight bytes
};

// One component of a vertex (position, normal, ...). Every VertexBuffer holds exactly one.
struct VertexElement {
    int32_t usage = UsagePosition;
    uint8_t usageIndex = 0;
    int32_t dataType = Float3;

    // Bytes per vertex of dataType; 0 for an unknown type.
    int sizeInBytes() const { return dataTypeSize(dataType); }

    static constexpr int dataTypeSize(int32_t type)
    {
        constexpr int sizes[] = {4, 8, 12, 16, 4, 4, 8};
        return type >= 0 && type < 7 ? sizes[type] : 0;
    }

    friend bool operator==(const VertexElement&, const VertexElement&) = default;
};

}  // namespace QEL
