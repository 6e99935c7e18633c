/*
 * Looks constants up by name and turns a single value, a vector or a matrix into writes to the
 * device. Each setter wraps its input as a component count and a function from component index to
 * double, and hands that to write, which has packConstant lay the values out for the constant and
 * sends the resulting runs of bytes. The table keeps descriptions and places but no values, which
 * is why the setters are const.
 */
#include "platform/hlsl/ConstantTable.h"

#include <algorithm>
#include <utility>

namespace QEL::hlsl {

ConstantTable::ConstantTable(std::vector<Constant> constants) : constants(std::move(constants)) {}

std::optional<ConstantTable::Handle> ConstantTable::find(std::string_view name) const
{
    const auto found = std::find_if(constants.begin(), constants.end(),
                                    [&](const Constant& constant) { return constant.desc.name == name; });
    if (found == constants.end())
        return std::nullopt;
    return static_cast<Handle>(found - constants.begin());
}

gpu::Result ConstantTable::setBool(gpu::Device& device, gpu::Shader* shader, Handle handle, bool value) const
{
    return write(device, shader, handle, {1, [value](uint32_t) { return value ? 1.0 : 0.0; }});
}

gpu::Result ConstantTable::setInt(gpu::Device& device, gpu::Shader* shader, Handle handle, int32_t value) const
{
    return write(device, shader, handle, {1, [value](uint32_t) { return static_cast<double>(value); }});
}

gpu::Result ConstantTable::setFloat(gpu::Device& device, gpu::Shader* shader, Handle handle, float value) const
{
    return write(device, shader, handle, {1, [value](uint32_t) { return static_cast<double>(value); }});
}

gpu::Result ConstantTable::setVector(gpu::Device& device, gpu::Shader* shader, Handle handle,
                                     std::span<const float, 4> vector) const
{
    return write(device, shader, handle, {4, [vector](uint32_t k) { return static_cast<double>(vector[k]); }});
}

gpu::Result ConstantTable::setMatrix(gpu::Device& device, gpu::Shader* shader, Handle handle,
                                     std::span<const float, 16> matrix) const
{
    // desc only asserts its handle, so the range is checked before the shape is read. A sampler
    // passes here and is turned away by write.
    if (handle >= size())
        return gpu::Result::InvalidCall;
    const ConstantDesc& shape = desc(handle);
    // Component (row, column) of the constant takes the matrix's element at the same place.
    const uint32_t columns = shape.columns;
    // The source has four elements to a row whatever the constant's width. With 3 rows and 2
    // columns, k = 3 is row 1, column 1 and reads matrix[5]; indexing by k itself would read from
    // row 0.
    return write(device, shader, handle, {shape.rows * columns, [matrix, columns](uint32_t k) {
                                              return static_cast<double>(matrix[(k / columns) * 4 + k % columns]);
                                          }});
}

gpu::Result ConstantTable::write(gpu::Device& device, gpu::Shader* shader, Handle handle,
                                 const ValueSource& values) const
{
    if (handle >= size() || desc(handle).constantClass == ConstantClass::Object)
        return gpu::Result::InvalidCall;
    // The first run that fails ends the call, and the runs sent before it are not undone here.
    for (const ConstantWrite& run : packConstant(constants[handle], values)) {
        const auto result =
            device.setShaderConstants(shader, run.offset, run.bytes.data(), static_cast<uint32_t>(run.bytes.size()));
        if (gpu::failed(result))
            return result;
    }
    return gpu::Result::Ok;
}

}  // namespace QEL::hlsl
