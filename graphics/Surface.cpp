/*
 * Stores pixels in any supported format and reaches them through Vector4 colours, so filtering
 * never depends on the format.
 */
#include "graphics/Surface.h"

namespace QEL {

uint8_t* Surface::setup(PixelFormat format, int width, int height)
{
    format_ = format;
    width_ = width;
    height_ = height;
    bytesPerPixel_ = QEL::bytesPerPixel(format);
    pitch_ = int64_t{width} * bytesPerPixel_;
    pixels_.assign(static_cast<size_t>(pitch_ * height), 0);
    return pixels();
}

Vector4 Surface::readPixel(int x, int y) const
{
    // Coordinates are not checked. With 4-byte pixels and width 8, pixel (3, 2) starts at byte 2 *
    // 32 + 3 * 4 = 76.
    return decodePixel(format_, pixels_.data() + y * pitch_ + int64_t(x) * bytesPerPixel_);
}

void Surface::writePixel(const Vector4& colour, int x, int y)
{
    encodePixel(format_, colour, pixels_.data() + y * pitch_ + int64_t(x) * bytesPerPixel_);
}

void Surface::downsampleTo(Surface& destination) const
{
    int halfWidth = width_ == 1 ? 1 : width_ / 2;
    int halfHeight = height_ == 1 ? 1 : height_ / 2;
    // A matching destination keeps its memory, so refreshing a mip chain does not reallocate.
    if (destination.width_ != halfWidth || destination.height_ != halfHeight || destination.format_ != format_)
        destination.setup(format_, halfWidth, halfHeight);
    if (halfWidth == 0 || halfHeight == 0)
        return;

    for (int y = 0; y < halfHeight; ++y) {
        // A side of 1 cannot be halved, so its single row or column is read twice; the four
        // samples still average correctly at a quarter each.
        int y0 = 2 * y, y1 = height_ == 1 ? 0 : 2 * y + 1;
        for (int x = 0; x < halfWidth; ++x) {
            int x0 = 2 * x, x1 = width_ == 1 ? 0 : 2 * x + 1;
            Vector4 sum = readPixel(x0, y0) + readPixel(x1, y0) + readPixel(x0, y1) + readPixel(x1, y1);
            destination.writePixel(sum * 0.25f, x, y);
        }
    }
}

}  // namespace QEL
