/*
 * Stores voxels in one contiguous block, x varying fastest and z slowest, and converts to and from
 * Vector4 at each access. setup comes first, because it fixes the format and the pitches from
 * which voxel offsets are computed. downsampleTo builds on the same calls and runs setup on the
 * destination when its size or format does not match.
 */
#include "graphics/Volume.h"

#include "core/Exception.h"
#include "graphics/Texture.h"

namespace QEL {

namespace {
// The next mip size of one axis: 8 gives 4, 1 stays 1 and 0 stays 0.
int half(int size)
{
    return size == 1 ? 1 : size / 2;
}
}  // namespace

uint8_t* Volume::setup(PixelFormat format, int width, int height, int depth)
{
    // Checked before any member changes, so a throw leaves the volume as it was.
    if (!Texture::isPowerOfTwoOrZero(width) || !Texture::isPowerOfTwoOrZero(height) ||
        !Texture::isPowerOfTwoOrZero(depth))
        throw Exception("QEL Graphics (Volume)", "Non Power of two", "Trying to create a non power of two volume.");
    format_ = format;
    width_ = width;
    height_ = height;
    depth_ = depth;
    bytesPerPixel_ = QEL::bytesPerPixel(format);
    // For 4 x 2 x 2 voxels of 4 bytes the row pitch is 16, the slice pitch 32 and the block 64
    // bytes.
    rowPitch_ = int64_t{width} * bytesPerPixel_;
    slicePitch_ = rowPitch_ * height;
    pixels_.assign(static_cast<size_t>(slicePitch_ * depth), 0);
    return pixels();
}

Vector4 Volume::readVoxel(int x, int y, int z) const
{
    // The coordinates must lie inside the volume; offsetOf only multiplies them by the pitches.
    return decodePixel(format_, pixels_.data() + offsetOf(x, y, z));
}

void Volume::writeVoxel(const Vector4& colour, int x, int y, int z)
{
    encodePixel(format_, colour, pixels_.data() + offsetOf(x, y, z));
}

void Volume::fill(const Generator& generator)
{
    if (!generator)
        return;
    for (int z = 0; z < depth_; ++z)
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                writeVoxel(generator(*this, x, y, z), x, y, z);
}

void Volume::downsampleTo(Volume& destination) const
{
    int w = half(width_), h = half(height_), d = half(depth_);
    if (destination.width_ != w || destination.height_ != h || destination.depth_ != d ||
        destination.format_ != format_)
        destination.setup(format_, w, h, d);
    if (w == 0 || h == 0 || d == 0)
        return;

    for (int z = 0; z < d; ++z) {
        // An axis of size 1 has no second sample, so index 0 is read twice and the eight weights
        // of 0.125 still add up to one.
        int zs[2] = {2 * z, depth_ == 1 ? 0 : 2 * z + 1};
        for (int y = 0; y < h; ++y) {
            int ys[2] = {2 * y, height_ == 1 ? 0 : 2 * y + 1};
            for (int x = 0; x < w; ++x) {
                int xs[2] = {2 * x, width_ == 1 ? 0 : 2 * x + 1};
                Vector4 sum;
                // The bits of k choose the corner: k = 5 (binary 101) reads xs[1], ys[0], zs[1].
                for (int k = 0; k < 8; ++k)
                    sum += readVoxel(xs[k & 1], ys[(k >> 1) & 1], zs[k >> 2]);
                destination.writeVoxel(sum * 0.125f, x, y, z);
            }
        }
    }
}

}  // namespace QEL
