#pragma once

#include <cstdint>
#include <vector>

#include "core/Vector4.h"
#include "graphics/PixelFormat.h"

namespace QEL {

// A 2-D block of pixels in system memory; one mip level of a Texture2D. Rows are tightly
// packed (pitch = width * bytesPerPixel).
class Surface {
public:
    Surface() = default;
    virtual ~Surface() = default;

    // Reallocates for the new size and format; the contents are undefined afterwards.
    uint8_t* setup(PixelFormat format, int width, int height);

    Vector4 readPixel(int x, int y) const;
    void writePixel(const Vector4& colour, int x, int y);

    // Box-filters this surface into the next smaller mip level.
    void downsampleTo(Surface& destination) const;

    PixelFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int64_t pitch() const { return pitch_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    int64_t size() const { return static_cast<int64_t>(pixels_.size()); }
    uint8_t* pixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

private:
    PixelFormat format_ = PixelFormat::X8R8G8B8;
    int width_ = 0;
    int height_ = 0;
    int64_t pitch_ = 0;
    int bytesPerPixel_ = 4;
    std::vector<uint8_t> pixels_;
};

}  // namespace QEL
