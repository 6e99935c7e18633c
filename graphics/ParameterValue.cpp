/*
 * Stores typed shader values as raw 32-bit words and reads them back as floats. Each setter resets
 * the whole object before writing its own type and words, so no texture or sampler flag of an
 * earlier value survives a change of type.
 */
#include "graphics/ParameterValue.h"

#include "core/BitCast.h"

namespace QEL {

namespace {
// Keeps the bit pattern: 1.0f becomes 0x3F800000, where a numeric cast would give 1.
uint32_t bitsOf(float value)
{
    return bitCast<uint32_t>(value);
}
}  // namespace

void ParameterValue::setBool(bool value)
{
    *this = {};
    type = ParameterType::Bool;
    words[0] = value ? 1 : 0;
}

void ParameterValue::setInt(int32_t value)
{
    *this = {};
    type = ParameterType::Int;
    words[0] = static_cast<uint32_t>(value);
}

void ParameterValue::setFloat(float value)
{
    *this = {};
    type = ParameterType::Float;
    words[0] = bitsOf(value);
}

void ParameterValue::setFloat2(float x, float y)
{
    *this = {};
    type = ParameterType::Float2;
    words = {bitsOf(x), bitsOf(y), 0, 0};
}

void ParameterValue::setFloat3(float x, float y, float z)
{
    *this = {};
    type = ParameterType::Float3;
    words = {bitsOf(x), bitsOf(y), bitsOf(z), 0};
}

void ParameterValue::setFloat4(const Vector4& value)
{
    *this = {};
    type = ParameterType::Float4;
    words = {bitsOf(value.x), bitsOf(value.y), bitsOf(value.z), bitsOf(value.w)};
}

void ParameterValue::setSampler(Texture* samplerTexture, int32_t addressU, int32_t addressV, int32_t addressW,
                                int32_t samplerFilter, int32_t anisotropy)
{
    *this = {};
    type = ParameterType::Sampler;
    texture = samplerTexture;
    // Word 0 stays unused so that axis n lands in word 1 + n, where addressMode reads it.
    words = {0, static_cast<uint32_t>(addressU), static_cast<uint32_t>(addressV), static_cast<uint32_t>(addressW)};
    filter = samplerFilter;
    maxAnisotropy = anisotropy;
    setAddress = true;
    setFilter = true;
}

float ParameterValue::floatAt(int i) const
{
    // Throws std::out_of_range for an index outside 0 to 3.
    return bitCast<float>(words.at(i));
}

Vector4 ParameterValue::vector() const
{
    return {floatAt(0), floatAt(1), floatAt(2), floatAt(3)};
}

}  // namespace QEL
