#pragma once

#include <array>
#include <cstdint>

#include "core/Vector4.h"

namespace QEL {

class Texture;

enum class ParameterType : int32_t {
    None = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    Float2 = 4,
    Float3 = 5,
    Float4 = 6,
    Sampler = 7,
};

enum AddressMode : int32_t {
    AddressWrap = 0,
    AddressMirror = 1,
    AddressClamp = 2,
    AddressBorder = 3,
    AddressMirrorOnce = 4,
};

enum TextureFilter : int32_t {
    FilterPoint = 0,      // point sampling, no mipmaps
    FilterMagLinear = 1,  // linear magnification, point minification and mip selection
    FilterBilinear = 2,   // linear magnification and minification, point mip selection
    FilterTrilinear = 3,
    FilterAnisotropic = 4,  // uses maxAnisotropy
};

// A typed value of a shader option or a shader constant. Numbers live in four 32-bit
// words: bool in the low byte of word 0; int and float in word 0; vectors in words 0-3.
// A sampler binds `texture` (null binds nothing) with the address modes u, v, w in
// words 1-3, and applies address modes and filter only where its flags ask for it.
struct ParameterValue {
    ParameterType type = ParameterType::None;
    std::array<uint32_t, 4> words{};
    Texture* texture = nullptr;
    int32_t filter = FilterPoint;
    int32_t maxAnisotropy = 0;
    bool setAddress = false;
    bool setFilter = false;

    // Each setter replaces the whole value with one of its type.
    void setBool(bool value);
    void setInt(int32_t value);
    void setFloat(float value);
    void setFloat2(float x, float y);
    void setFloat3(float x, float y, float z);
    void setFloat4(const Vector4& value);
    void setSampler(Texture* texture, int32_t addressU, int32_t addressV, int32_t addressW, int32_t filter,
                    int32_t maxAnisotropy);

    bool boolValue() const { return (words[0] & 0xFFu) != 0; }
    int32_t intValue() const { return static_cast<int32_t>(words[0]); }
    float floatAt(int i) const;
    // Words 0-3 as floats (x, y, z, w).
    Vector4 vector() const;
    // Address mode of axis 0 (u), 1 (v) or 2 (w).
    int32_t addressMode(int axis) const { return static_cast<int32_t>(words[1 + axis]); }
};

}  // namespace QEL
