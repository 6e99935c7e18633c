#pragma once

#include <memory>
#include <vector>

#include "graphics/PixelFormat.h"
#include "graphics/Texture.h"
#include "graphics/Volume.h"

namespace QEL {

// A volume texture: one Volume per mip level, level 0 first; used like Texture2D.
class Texture3D : public Texture {
public:
    int kind() const override { return Kind3D; }

    // Throws "Texture already created" or "Non Power of two".
    void create(PixelFormat format, TextureUsage usage, int width, int height, int depth, bool mipmaps);
    // The chain length follows the larger of width and height; depth stops at 1.
    void finish();

    bool isCreated() const { return !levels_.empty(); }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    Volume& level(int i) { return *levels_.at(i); }
    const Volume& level(int i) const { return *levels_.at(i); }

    TextureUsage usage() const { return usage_; }
    PixelFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    bool mipmaps() const { return mipmaps_; }

private:
    TextureUsage usage_ = TextureUsage::Static;
    PixelFormat format_ = PixelFormat::X8R8G8B8;
    std::vector<std::unique_ptr<Volume>> levels_;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    bool mipmaps_ = false;
};

}  // namespace QEL
