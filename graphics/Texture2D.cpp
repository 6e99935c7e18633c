/*
 * Creates level 0 of a 2-D texture once and leaves the mip chain and upload to finish, after the
 * caller has written the pixels.
 */
#include "graphics/Texture2D.h"

#include "core/Exception.h"

namespace QEL {

namespace {
const char* const Module = "QEL Graphics (Texture2D)";
}

void Texture2D::create(PixelFormat format, TextureUsage usage, int width, int height, bool mipmaps)
{
    // Both checks come before any change, so a refused call leaves the texture as it was.
    if (isCreated())
        throw Exception(Module, "Texture already created", "Cannot recreate a texture.");
    if (!isPowerOfTwoOrZero(width) || !isPowerOfTwoOrZero(height))
        throw Exception(Module, "Non Power of two", "Trying to create a non power of two surface.");
    auto surface = std::make_unique<Surface>();
    surface->setup(format, width, height);
    // A stored level is what marks the texture as created, even at size 0.
    levels_.push_back(std::move(surface));
    format_ = format;
    width_ = width;
    height_ = height;
    mipmaps_ = mipmaps;
    usage_ = usage;
}

void Texture2D::finish()
{
    finishLevels(levels_, mipmaps_, width_, height_);
}

}  // namespace QEL
