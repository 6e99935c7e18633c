#pragma once

#include <array>
#include <vector>

#include "graphics/PixelFormat.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"

namespace QEL {

// A cube texture: per level six square faces, numbered 0-5 as negative x, positive x,
// negative y, positive y, negative z, positive z. The render module implements upload,
// bind and setAsRenderTarget.
class TextureCube : public Texture {
public:
    static constexpr int FaceCount = 6;
    struct Level {
        std::array<Surface, FaceCount> faces;
    };

    int kind() const override { return KindCube; }
    // Makes face `face` of level 0 of this (render-target) texture render target 0.
    virtual void setAsRenderTarget(int face) = 0;

    // One level of six edgeLength x edgeLength faces. Throws "Texture already created" or
    // "Non Power of two".
    void create(PixelFormat format, TextureUsage usage, int edgeLength);
    void finish()
    {
        if (isCreated())
            upload();
    }

    bool isCreated() const { return !levels_.empty(); }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    Surface& face(int level, int face) { return levels_.at(level).faces.at(face); }
    const Surface& face(int level, int face) const { return levels_.at(level).faces.at(face); }

    TextureUsage usage() const { return usage_; }
    PixelFormat format() const { return format_; }
    int edgeLength() const { return edgeLength_; }

private:
    TextureUsage usage_ = TextureUsage::Static;
    PixelFormat format_ = PixelFormat::X8R8G8B8;
    std::vector<Level> levels_;
    int edgeLength_ = 0;
};

}  // namespace QEL
