// The argument rules every backend applies before making a resource, so that both answer
// a bad request with the same result.
#pragma once

#include "platform/gpu/Drawing.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Types.h"

#include <cstdint>

namespace QEL::gpu {

inline constexpr uint32_t maxTextureStages = 8;
inline constexpr uint32_t maxActiveLights = 8;
inline constexpr uint32_t renderStateCount = 210;  // codes 0-209

constexpr bool validRenderState(RenderState state)
{
    return static_cast<uint32_t>(state) < renderStateCount;
}

// World, view, projection and the eight texture transforms.
constexpr bool validTransform(TransformType type)
{
    const auto code = static_cast<uint32_t>(type);
    return type == TransformType::World || type == TransformType::View || type == TransformType::Projection ||
           (code >= 16 && code < 16 + maxTextureStages);
}

enum class TextureShape { Flat, Cube, Volume };

struct TextureRequest {
    TextureShape shape = TextureShape::Flat;
    uint32_t width = 0, height = 0, depth = 1;
    uint32_t levels = 0;  // 0: the whole chain
    uint32_t usage = 0;
    Format format = Format::Unknown;
    Pool pool = Pool::Managed;
};

// Ok, or why the request cannot be made. On success `levels` holds the level count made.
Result checkTextureRequest(const TextureRequest& request, uint32_t maxExtent, uint32_t& levels);
Result checkBufferRequest(uint32_t length, uint32_t usage, Pool pool);
Result checkIndexFormat(Format format);

}  // namespace QEL::gpu
