#pragma once

#include <memory>
#include <vector>

#include "graphics/PixelFormat.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"

namespace QEL {

// A 2-D texture: one Surface per mip level, level 0 first. Create it, write level 0's
// pixels, then finish, which builds the smaller levels and uploads.
class Texture2D : public Texture {
public:
    int kind() const override { return Kind2D; }
    // Makes this (render-target) texture render target 0.
    virtual void setAsRenderTarget() = 0;

    // Throws "Texture already created" or "Non Power of two" (0 counts as a power of two).
    void create(PixelFormat format, TextureUsage usage, int width, int height, bool mipmaps);
    // Builds the mip chain when asked for mipmaps, then uploads. Does nothing if not created.
    void finish();

    bool isCreated() const { return !levels_.empty(); }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    Surface& level(int i) { return *levels_.at(i); }
    const Surface& level(int i) const { return *levels_.at(i); }

    TextureUsage usage() const { return usage_; }
    PixelFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool mipmaps() const { return mipmaps_; }

private:
    TextureUsage usage_ = TextureUsage::Static;
    PixelFormat format_ = PixelFormat::X8R8G8B8;
    std::vector<std::unique_ptr<Surface>> levels_;
    int width_ = 0;
    int height_ = 0;
    bool mipmaps_ = false;
};

}  // namespace QEL
