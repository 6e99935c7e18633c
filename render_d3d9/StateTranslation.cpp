#include "render_d3d9/StateTranslation.h"

#include <iterator>

#include "platform/gpu/States.h"

namespace QEL::d3d9 {

namespace {

uint32_t plusOne(uint32_t code, uint32_t last)
{
    return code <= last ? code + 1 : 0;
}

template <typename Table>
uint32_t lookUp(const Table& table, uint32_t code, uint32_t otherwise)
{
    return code < std::size(table) ? static_cast<uint32_t>(table[code]) : otherwise;
}

constexpr gpu::TextureOp StageOperations[] = {
    gpu::TextureOp::Disable,     gpu::TextureOp::SelectArg1, gpu::TextureOp::SelectArg2, gpu::TextureOp::Modulate,
    gpu::TextureOp::Modulate2x,  gpu::TextureOp::Modulate4x, gpu::TextureOp::Add,        gpu::TextureOp::AddSigned,
    gpu::TextureOp::AddSigned2x, gpu::TextureOp::Subtract,   gpu::TextureOp::AddSmooth,
};

constexpr uint32_t StageSources[] = {
    gpu::textureArg::Diffuse, gpu::textureArg::Current, gpu::textureArg::Texture,
    gpu::textureArg::Specular, gpu::textureArg::Temp,
};

constexpr uint32_t EngineComplement = 0x200;
constexpr uint32_t EngineKeptBit = 0x400;

}  // namespace

uint32_t blendFactor(uint32_t code) { return plusOne(code, 14); }
uint32_t comparison(uint32_t code) { return plusOne(code, 7); }
uint32_t stencilOperation(uint32_t code) { return plusOne(code, 7); }
uint32_t blendOperation(uint32_t code) { return plusOne(code, 4); }
uint32_t fillMode(uint32_t code) { return plusOne(code, 2); }
uint32_t cullMode(uint32_t code) { return plusOne(code, 2); }
uint32_t shadeMode(uint32_t code) { return plusOne(code, 1); }
uint32_t fogMode(uint32_t code) { return code >= 1 && code <= 3 ? code : 0; }
uint32_t materialSource(uint32_t code) { return code == 1 || code == 2 ? code : 0; }
uint32_t asStored(uint32_t value) { return value; }

uint32_t stageOperation(int code)
{
    return lookUp(StageOperations, static_cast<uint32_t>(code), static_cast<uint32_t>(gpu::TextureOp::Modulate));
}

uint32_t stageArgument(int code)
{
    const auto bits = static_cast<uint32_t>(code);
    const uint32_t source = lookUp(StageSources, bits & 0xFF, gpu::textureArg::Diffuse);
    const uint32_t complement = (bits & EngineComplement) != 0 ? gpu::textureArg::Complement : 0;
    return source | complement | (bits & EngineKeptBit);
}

gpu::LightType lightType(int type)
{
    return type == 1 || type == 2 ? gpu::LightType::Directional : gpu::LightType::Point;
}

}  // namespace QEL::d3d9
