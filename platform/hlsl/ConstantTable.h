// The constant table of a compiled program: its top-level constants, as the entry point
// uses them, and setters that write values into the program's constant storage on the
// device. Vertex and pixel programs each have their own storage and sampler numbers.
#pragma once

#include "platform/gpu/Device.h"
#include "platform/hlsl/ConstantPacking.h"

#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace QEL::hlsl {

class ConstantTable {
public:
    // Constants are addressed by their position in the table, 0 .. size() - 1.
    using Handle = uint32_t;

    ConstantTable() = default;
    explicit ConstantTable(std::vector<Constant> constants);

    uint32_t size() const { return static_cast<uint32_t>(constants.size()); }
    // `handle` must be below size().
    const ConstantDesc& desc(Handle handle) const
    {
        assert(handle < size());
        return constants[handle].desc;
    }
    // Every constant with its place in the constant block, in table order.
    const std::vector<Constant>& entries() const { return constants; }
    // The constant of exactly this name.
    std::optional<Handle> find(std::string_view name) const;
    // The texture stage a sampler constant reads; 0 for other constants.
    uint32_t samplerIndex(Handle handle) const { return desc(handle).samplerIndex; }

    // Each setter converts to the constant's type (bool: non-zero is true) and fills the
    // constant row by row, stopping at its size: a vector cut to a float3 loses w. Arrays
    // receive their first element. Setting a sampler or an unknown handle is InvalidCall.
    gpu::Result setBool(gpu::Device& device, gpu::Shader* shader, Handle handle, bool value) const;
    gpu::Result setInt(gpu::Device& device, gpu::Shader* shader, Handle handle, int32_t value) const;
    gpu::Result setFloat(gpu::Device& device, gpu::Shader* shader, Handle handle, float value) const;
    gpu::Result setVector(gpu::Device& device, gpu::Shader* shader, Handle handle,
                          std::span<const float, 4> vector) const;
    // `matrix` is row-major with row vectors, as the engine keeps it: m[row * 4 + column].
    // The shader then sees the same rows, so `mul(v, M)` computes v * M.
    gpu::Result setMatrix(gpu::Device& device, gpu::Shader* shader, Handle handle,
                          std::span<const float, 16> matrix) const;

private:
    gpu::Result write(gpu::Device& device, gpu::Shader* shader, Handle handle, const ValueSource& values) const;

    std::vector<Constant> constants;
};

}  // namespace QEL::hlsl
