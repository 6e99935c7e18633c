// Translation of the device's codes to OpenGL values: one row per code.
#pragma once

#include "platform/gpu/Drawing.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/States.h"
#include "platform/gpu/VertexElement.h"

#include <epoxy/gl.h>

#include <array>
#include <optional>

namespace QEL::gpu::gl {

struct TextureFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;  // 0 for block-compressed formats
    GLenum type = 0;
    std::array<GLint, 4> swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// Null for formats that cannot back a texture here.
std::optional<TextureFormat> textureFormat(Format format);

struct DepthFormat {
    GLenum internalFormat = 0;
    GLenum attachment = 0;
    uint32_t depthBits = 0;
};
std::optional<DepthFormat> depthFormat(Format format);

struct AttributeFormat {
    GLint size = 0;  // components, or GL_BGRA for packed colours
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
};
std::optional<AttributeFormat> attributeFormat(DeclType type);

GLenum primitiveMode(PrimitiveType type);
// Vertices (or indices) read by `count` primitives of that type.
uint32_t verticesOfPrimitives(PrimitiveType type, uint32_t count);

GLenum compareFunction(uint32_t cmp);
GLenum stencilOperation(uint32_t op);
GLenum blendEquation(uint32_t op);
GLenum blendFactor(uint32_t blend);
GLenum addressMode(uint32_t address, bool mirrorOnceAvailable);
GLenum polygonMode(uint32_t fill);

}  // namespace QEL::gpu::gl
