/*
 * Creates level 0 of a volume texture once; the smaller levels and the upload wait for finish.
 */
#include "graphics/Texture3D.h"

#include "core/Exception.h"

namespace QEL {

namespace {
const char* const Module = "QEL Graphics (Texture3D)";
}

void Texture3D::create(PixelFormat format, TextureUsage usage, int width, int height, int depth, bool mipmaps)
{
    if (isCreated())
        throw Exception(Module, "Texture already created", "Cannot recreate a texture.");
    if (!isPowerOfTwoOrZero(width) || !isPowerOfTwoOrZero(height) || !isPowerOfTwoOrZero(depth))
        throw Exception(Module, "Non Power of two", "Trying to create a non power of two texture.");
    // Reached only when all three sides pass, so a throw above leaves the object unchanged.
    auto volume = std::make_unique<Volume>();
    volume->setup(format, width, height, depth);
    levels_.push_back(std::move(volume));
    format_ = format;
    width_ = width;
    height_ = height;
    depth_ = depth;
    mipmaps_ = mipmaps;
    usage_ = usage;
}

void Texture3D::finish()
{
    // Depth does not lengthen the chain: a 4 x 4 x 16 volume gets 2 extra levels, 3 in all.
    finishLevels(levels_, mipmaps_, width_, height_);
}

}  // namespace QEL
