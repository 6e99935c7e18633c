// Derives the keys of the generated programs from the device state of a draw.
#pragma once

#include "platform/gpu/Drawing.h"
#include "platform/gpu/opengl/DeviceState.h"
#include "platform/gpu/opengl/FixedFunctionKey.h"
#include "platform/gpu/opengl/GLPrograms.h"

#include <array>

namespace QEL::gpu::gl {

struct DrawContext {
    const DeviceState& state;
    const GLVertexDeclaration& declaration;
    std::array<uint8_t, maxTextureStages> textureKinds;  // 0 none, 1 2-D, 2 cube, 3 volume
    const GLCompiledShader* vertexProgram;               // null: fixed-function vertex processing
    const GLCompiledShader* pixelProgram;                // null: fixed-function pixel processing
    PrimitiveType primitive;
};

PixelKey buildPixelKey(const DrawContext& draw);
// `pixel` is the generated pixel half's key, null when a compiled pixel program is used.
VertexKey buildVertexKey(const DrawContext& draw, const PixelKey* pixel);

}  // namespace QEL::gpu::gl
