/*
 * Turns the device's formats, vertex types and state codes into the OpenGL values the rest of the
 * adapter sends. Formats and vertex types go through switches that return nullopt for a code with
 * no match, and `es` selects the rows that OpenGL ES can take. Compare, stencil and blend codes
 * are looked up in keyed tables, each with a compile-time check beside it and a neutral value
 * passed along at lookup. The functions here keep no state and make no GL calls, so they can be
 * called in any order and without a context.
 */
#include "platform/gpu/opengl/GLTables.h"

#include "core/KeyedRows.h"

namespace QEL::gpu::gl {

namespace {

// A swizzle lists, in order, what a shader reads as red, green, blue and alpha.
constexpr std::array<GLint, 4> rgba{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
// The X bits of a format may hold anything, so alpha is read as the constant 1 instead of the
// stored value.
constexpr std::array<GLint, 4> rgbOne{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
// The alpha byte is stored in the red channel of GL_R8, so red is routed to alpha: a byte of 255
// reads as (0, 0, 0, 1).
constexpr std::array<GLint, 4> alphaOnly{GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
// The single stored channel is repeated over red, green and blue: a byte of 255 reads as (1, 1, 1,
// 1), a byte of 0 as (0, 0, 0, 1).
constexpr std::array<GLint, 4> luminance{GL_RED, GL_RED, GL_RED, GL_ONE};
// A one-channel float format reads as (r, 1, 1, 1).
constexpr std::array<GLint, 4> redOnly{GL_RED, GL_ONE, GL_ONE, GL_ONE};

// No row here sets a conversion, so texels are sent as the system copy holds them. The format and
// type pair describes their layout to GL, and the swizzle fills in or moves channels when they are
// read.
std::optional<TextureFormat> desktopTextureFormat(Format format)
{
    switch (format) {
    case Format::A8R8G8B8:
        return TextureFormat{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, rgba};
    case Format::X8R8G8B8:
        return TextureFormat{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, rgbOne};
    case Format::R5G6B5:
        return TextureFormat{GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, rgba};
    // With GL_BGRA, the reversed packing starts at the lowest bits: blue in bits 0 to 4, green in
    // 5 to 9, red in 10 to 14 and alpha in bit 15.
    case Format::X1R5G5B5:
        return TextureFormat{GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, rgbOne};
    case Format::A1R5G5B5:
        return TextureFormat{GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, rgba};
    case Format::A4R4G4B4:
        return TextureFormat{GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, rgba};
    case Format::A8:
        return TextureFormat{GL_R8, GL_RED, GL_UNSIGNED_BYTE, alphaOnly};
    case Format::L8:
        return TextureFormat{GL_R8, GL_RED, GL_UNSIGNED_BYTE, luminance};
    case Format::R16F:
        return TextureFormat{GL_R16F, GL_RED, GL_HALF_FLOAT, redOnly};
    case Format::R32F:
        return TextureFormat{GL_R32F, GL_RED, GL_FLOAT, redOnly};
    case Format::A16B16G16R16F:
        return TextureFormat{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, rgba};
    case Format::A32B32G32R32F:
        return TextureFormat{GL_RGBA32F, GL_RGBA, GL_FLOAT, rgba};
    // Compressed formats leave format and type at 0. The upload code tests for that 0 to choose
    // the compressed GL calls, so an uncompressed row must never have it.
    case Format::DXT1:
        return TextureFormat{GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, rgba};
    case Format::DXT3:
        return TextureFormat{GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, rgba};
    case Format::DXT5:
        return TextureFormat{GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, rgba};
    default:
        return std::nullopt;
    }
}

// The rows here keep the plain swizzle and correct the channel order by conversion. Formats not
// listed fall through to the desktop table, which works because the rows reached that way, such as
// R5G6B5 and DXT1, need neither BGRA nor a swizzle.
std::optional<TextureFormat> esTextureFormat(Format format)
{
    using C = TexelConversion;
    switch (format) {
    case Format::A8R8G8B8:
        return TextureFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, rgba, C::Bgra8};
    case Format::X8R8G8B8:
        return TextureFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, rgba, C::Bgrx8};
    case Format::X1R5G5B5:
        return TextureFormat{GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, rgba, C::Xrgb1555};
    // Alpha moves from the top bit to the lowest one: opaque red, 0xFC00 in the system copy, is
    // sent as 0xF801.
    case Format::A1R5G5B5:
        return TextureFormat{GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, rgba, C::Argb1555};
    case Format::A4R4G4B4:
        return TextureFormat{GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, rgba, C::Argb4444};
    // ES keeps the unsized alpha and luminance formats, which read as Direct3D's do.
    case Format::A8:
        return TextureFormat{GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, rgba};
    case Format::L8:
        return TextureFormat{GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, rgba};
    // Without a swizzle the constant ones must be stored, so one channel is widened to four: a
    // texel grows from 2 bytes to 8 here and from 4 to 16 for R32F.
    case Format::R16F:
        return TextureFormat{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, rgba, C::HalfRed};
    case Format::R32F:
        return TextureFormat{GL_RGBA32F, GL_RGBA, GL_FLOAT, rgba, C::FloatRed};
    default:
        return desktopTextureFormat(format);
    }
}

}  // namespace

std::optional<TextureFormat> textureFormat(Format format, bool es)
{
    return es ? esTextureFormat(format) : desktopTextureFormat(format);
}

// The attachment returned must be used with the internal format of the same row, since it says
// whether the buffer also serves as stencil.
std::optional<DepthFormat> depthFormat(Format format, bool es)
{
    switch (format) {
    case Format::D16:
        return DepthFormat{GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT, 16};
    case Format::D24X8:
        return DepthFormat{GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, 24};
    // The packed format holds 24 depth bits and 8 stencil bits, and its attachment point binds
    // both at once.
    case Format::D24S8:
        return DepthFormat{GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, 24};
    case Format::D32:
        // ES has no 32-bit integer depth; a float one keeps at least its precision.
        return DepthFormat{es ? GLenum{GL_DEPTH_COMPONENT32F} : GLenum{GL_DEPTH_COMPONENT32}, GL_DEPTH_ATTACHMENT, 32};
    default:
        return std::nullopt;
    }
}

std::optional<AttributeFormat> attributeFormat(DeclType type, bool es)
{
    switch (type) {
    case DeclType::Float1:
        return AttributeFormat{1, GL_FLOAT, GL_FALSE};
    case DeclType::Float2:
        return AttributeFormat{2, GL_FLOAT, GL_FALSE};
    case DeclType::Float3:
        return AttributeFormat{3, GL_FLOAT, GL_FALSE};
    case DeclType::Float4:
        return AttributeFormat{4, GL_FLOAT, GL_FALSE};
    // On desktop, GL_BGRA in place of a size makes GL reorder the bytes, which it accepts only for
    // normalized data. ES reads the four bytes in memory order and sets the flag for the vertex
    // program.
    case DeclType::Color:
        return es ? AttributeFormat{4, GL_UNSIGNED_BYTE, GL_TRUE, true}
                  : AttributeFormat{GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    // Unnormalized types reach the shader as whole numbers: a byte of 255 reads as 255.0 here and
    // as 1.0 with UByte4N.
    case DeclType::UByte4:
        return AttributeFormat{4, GL_UNSIGNED_BYTE, GL_FALSE};
    case DeclType::Short2:
        return AttributeFormat{2, GL_SHORT, GL_FALSE};
    case DeclType::Short4:
        return AttributeFormat{4, GL_SHORT, GL_FALSE};
    case DeclType::UByte4N:
        return AttributeFormat{4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::Short2N:
        return AttributeFormat{2, GL_SHORT, GL_TRUE};
    case DeclType::Short4N:
        return AttributeFormat{4, GL_SHORT, GL_TRUE};
    case DeclType::Float16x2:
        return AttributeFormat{2, GL_HALF_FLOAT, GL_FALSE};
    case DeclType::Float16x4:
        return AttributeFormat{4, GL_HALF_FLOAT, GL_FALSE};
    default:
        return std::nullopt;
    }
}

GLenum primitiveMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    // Triangle lists arrive here, as does any code without a case of its own.
    default:
        return GL_TRIANGLES;
    }
}

uint32_t verticesOfPrimitives(PrimitiveType type, uint32_t count)
{
    // Without this, a strip or fan of no primitives would still count the 1 or 2 vertices that
    // start it.
    if (count == 0)
        return 0;
    switch (type) {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return count * 2;
    case PrimitiveType::LineStrip:
        return count + 1;
    // Each triangle after the first adds one vertex: 4 triangles read 6 vertices here, against 12
    // as a list.
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return count + 2;
    default:
        return count * 3;
    }
}

namespace {

constexpr KeyedRow<Cmp, GLenum> compareFunctions[] = {
    {Cmp::Never, GL_NEVER},         {Cmp::Less, GL_LESS},       {Cmp::Equal, GL_EQUAL},
    {Cmp::LessEqual, GL_LEQUAL},    {Cmp::Greater, GL_GREATER}, {Cmp::NotEqual, GL_NOTEQUAL},
    {Cmp::GreaterEqual, GL_GEQUAL}, {Cmp::Always, GL_ALWAYS},
};
// Rows must stay in code order with none left out; a new code needs its row in the matching place.
static_assert(rowsRunFromTo(compareFunctions, Cmp::Never, Cmp::Always));

// The saturating operations stop at the ends of the range and the others wrap: on an 8-bit stencil
// value of 255, IncrSat leaves 255 and Incr gives 0.
constexpr KeyedRow<StencilOp, GLenum> stencilOperations[] = {
    {StencilOp::Keep, GL_KEEP},      {StencilOp::Zero, GL_ZERO},      {StencilOp::Replace, GL_REPLACE},
    {StencilOp::IncrSat, GL_INCR},   {StencilOp::DecrSat, GL_DECR},   {StencilOp::Invert, GL_INVERT},
    {StencilOp::Incr, GL_INCR_WRAP}, {StencilOp::Decr, GL_DECR_WRAP},
};
static_assert(rowsRunFromTo(stencilOperations, StencilOp::Keep, StencilOp::Decr));

// Subtract is source minus destination and RevSubtract the opposite. GL ignores the blend factors
// for Min and Max.
constexpr KeyedRow<BlendOp, GLenum> blendEquations[] = {
    {BlendOp::Add, GL_FUNC_ADD},
    {BlendOp::Subtract, GL_FUNC_SUBTRACT},
    {BlendOp::RevSubtract, GL_FUNC_REVERSE_SUBTRACT},
    {BlendOp::Min, GL_MIN},
    {BlendOp::Max, GL_MAX},
};
static_assert(rowsRunFromTo(blendEquations, BlendOp::Add, BlendOp::Max));

// The two "both" factors are resolved by the caller, since they set the other factor too.
constexpr KeyedRow<Blend, GLenum> blendFactors[] = {
    {Blend::Zero, GL_ZERO},
    {Blend::One, GL_ONE},
    {Blend::SrcColor, GL_SRC_COLOR},
    {Blend::InvSrcColor, GL_ONE_MINUS_SRC_COLOR},
    {Blend::SrcAlpha, GL_SRC_ALPHA},
    {Blend::InvSrcAlpha, GL_ONE_MINUS_SRC_ALPHA},
    {Blend::DestAlpha, GL_DST_ALPHA},
    {Blend::InvDestAlpha, GL_ONE_MINUS_DST_ALPHA},
    {Blend::DestColor, GL_DST_COLOR},
    {Blend::InvDestColor, GL_ONE_MINUS_DST_COLOR},
    {Blend::SrcAlphaSat, GL_SRC_ALPHA_SATURATE},
    {Blend::BothSrcAlpha, GL_SRC_ALPHA},
    {Blend::BothInvSrcAlpha, GL_ONE_MINUS_SRC_ALPHA},
    {Blend::BlendFactor, GL_CONSTANT_COLOR},
    {Blend::InvBlendFactor, GL_ONE_MINUS_CONSTANT_COLOR},
};
// The rows of the two "both" codes keep this run unbroken, so they cannot be dropped although the
// caller resolves them.
static_assert(rowsRunFromTo(blendFactors, Blend::Zero, Blend::InvBlendFactor));

}  // namespace

// Takes the raw state value; GL_ALWAYS, which rejects nothing, is passed as the default.
GLenum compareFunction(uint32_t cmp)
{
    return valueOfCode(compareFunctions, cmp, GLenum{GL_ALWAYS});
}

// The default passed here, GL_KEEP, leaves the stencil value as it is.
GLenum stencilOperation(uint32_t op)
{
    return valueOfCode(stencilOperations, op, GLenum{GL_KEEP});
}

GLenum blendEquation(uint32_t op)
{
    return valueOfCode(blendEquations, op, GLenum{GL_FUNC_ADD});
}

// The default is GL_ONE, which leaves the colour it multiplies unchanged.
GLenum blendFactor(uint32_t blend)
{
    return valueOfCode(blendFactors, blend, GLenum{GL_ONE});
}

GLenum addressMode(uint32_t address, bool mirrorOnceAvailable, bool es)
{
    switch (static_cast<TextureAddress>(address)) {
    case TextureAddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureAddress::Border:
        return es ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER;
    // The fallback matches for coordinates from -1 to 1 and differs beyond: at 1.25 the clamped
    // mode stays at the edge, while the repeating one reads at 0.75.
    case TextureAddress::MirrorOnce:
        return mirrorOnceAvailable ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

GLenum polygonMode(uint32_t fill)
{
    switch (static_cast<FillMode>(fill)) {
    case FillMode::Point:
        return GL_POINT;
    case FillMode::Wireframe:
        return GL_LINE;
    default:
        return GL_FILL;
    }
}

}  // namespace QEL::gpu::gl
