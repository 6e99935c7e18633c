/*
 * Allocates the six equal faces of a cube texture's single level, to be filled before finish
 * uploads them.
 */
#include "graphics/TextureCube.h"

#include "core/Exception.h"

namespace QEL {

namespace {
const char* const Module = "QEL Graphics (TextureCube)";
}

void TextureCube::create(PixelFormat format, TextureUsage usage, int edgeLength)
{
    if (isCreated())
        throw Exception(Module, "Texture already created", "Cannot recreate a texture.");
    if (!isPowerOfTwoOrZero(edgeLength))
        throw Exception(Module, "Non Power of two", "Trying to create a non power of two texture.");
    // From here the texture counts as created, so size and state are checked first and a second
    // create throws.
    Level& level = levels_.emplace_back();
    for (Surface& face : level.faces)
        face.setup(format, edgeLength, edgeLength);
    format_ = format;
    usage_ = usage;
    edgeLength_ = edgeLength;
}

}  // namespace QEL
