// Where an entry point's inputs and outputs go, decided by their HLSL semantic alone, so
// that separately compiled vertex and pixel programs and vertex declarations meet at the
// fixed places of platform/gpu/Semantics.h.
#pragma once

#include "platform/gpu/ShaderCode.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace QEL::hlsl {

enum class InterfaceDirection { Input, Output };

// A user location, or one of the built-in values that take the place of a location.
struct InterfaceSlot {
    enum class Kind { Location, Position, PointSize, FragDepth };
    Kind kind = Kind::Location;
    int location = -1;  // Location only
    bool operator==(const InterfaceSlot&) const = default;
};

// The slot of `semantic` ("TEXCOORD3", "color", "POSITION", ...; case is ignored and a
// missing index means 0), or nothing when the stage has no place for it. Element k of an
// array takes the semantic's index plus k, as TEXCOORD0..3 for `float2 uv[4] : TEXCOORD0`.
std::optional<InterfaceSlot> interfaceSlot(gpu::ShaderStage stage, InterfaceDirection direction,
                                           std::string_view semantic, uint32_t element = 0);

}  // namespace QEL::hlsl
