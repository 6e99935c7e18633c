// What a constant is and where its components live in a program's std140 constant block,
// and the packing of values given in the constant's row order into byte writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QEL::hlsl {

enum class ConstantClass : uint8_t { Scalar, Vector, Matrix, Object };
enum class ConstantType : uint8_t { Bool, Int, Float, Sampler1D, Sampler2D, Sampler3D, SamplerCube };

// A constant as HLSL declares it.
struct ConstantDesc {
    std::string name;
    ConstantClass constantClass = ConstantClass::Scalar;
    ConstantType type = ConstantType::Float;
    uint32_t rows = 1;      // matrices: rows of floatRxC; 1 otherwise
    uint32_t columns = 1;   // vector size, or columns of floatRxC
    uint32_t elements = 1;  // array length, 1 for a single value
    uint32_t samplerIndex = 0;
    bool operator==(const ConstantDesc&) const = default;
};

// The place of a value constant's components in the block: component (row, column) of the
// first element is a 32-bit word at offset + row * rowStep + column * columnStep.
struct ConstantStorage {
    enum class Word : uint8_t { Bool, Int, UInt, Float };
    Word word = Word::Float;
    uint32_t offset = 0;
    uint32_t rowStep = 0;
    uint32_t columnStep = 4;
    bool operator==(const ConstantStorage&) const = default;
};

struct Constant {
    ConstantDesc desc;
    ConstantStorage storage;  // unused for samplers
};

// One contiguous run of bytes for the device's constant block.
struct ConstantWrite {
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const ConstantWrite&) const = default;
};

// Up to `count` values in row order: value(k) belongs to component (k / columns, k % columns).
struct ValueSource {
    uint32_t count = 0;
    std::function<double(uint32_t k)> value;
};

// The writes that put `values` into `constant`, converted to its word type, in ascending
// offsets; components that are not given keep their bytes.
std::vector<ConstantWrite> packConstant(const Constant& constant, const ValueSource& values);

}  // namespace QEL::hlsl
