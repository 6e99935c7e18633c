#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Vector4.h"
#include "graphics/PixelFormat.h"

namespace QEL {

// A 3-D block of pixels in system memory; one mip level of a Texture3D.
class Volume {
public:
    // Gives the colour of the voxel at (x, y, z).
    using Generator = std::function<Vector4(const Volume&, int x, int y, int z)>;

    Volume() = default;
    virtual ~Volume() = default;

    // Throws "Non Power of two" for a non-zero size that is not a power of two.
    uint8_t* setup(PixelFormat format, int width, int height, int depth);

    Vector4 readVoxel(int x, int y, int z) const;
    void writeVoxel(const Vector4& colour, int x, int y, int z);

    // Writes generator's colour to every voxel, x innermost, z outermost. Null does nothing.
    void fill(const Generator& generator);

    // Box-filters this volume into the next smaller mip level.
    void downsampleTo(Volume& destination) const;

    PixelFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    int64_t rowPitch() const { return rowPitch_; }
    int64_t slicePitch() const { return slicePitch_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    int64_t size() const { return static_cast<int64_t>(pixels_.size()); }
    uint8_t* pixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

private:
    int64_t offsetOf(int x, int y, int z) const
    {
        return int64_t(x) * bytesPerPixel_ + int64_t(y) * rowPitch_ + int64_t(z) * slicePitch_;
    }

    PixelFormat format_ = PixelFormat::A8R8G8B8;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    int64_t rowPitch_ = 0;
    int64_t slicePitch_ = 0;
    int bytesPerPixel_ = 4;
    std::vector<uint8_t> pixels_;
};

}  // namespace QEL
