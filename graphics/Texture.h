#pragma once

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "graphics/DeviceObject.h"

namespace QEL {

enum TextureKind : int {
    Kind2D = 0,
    KindCube = 1,
    Kind3D = 2,
};

// What samplers and texture stages bind: a 2-D, cube or volume texture. The render module
// implements upload and bind; kind tells the module which of the three it holds.
class Texture : public DeviceObject {
public:
    // Texture sizes must be powers of two; 0 (no pixels) is accepted as well.
    static constexpr bool isPowerOfTwoOrZero(int n) { return n >= 0 && (n & (n - 1)) == 0; }
    // Mip levels below level 0, down to 1 for the larger side: floor(log2(max(w, h))).
    static constexpr int extraMipLevels(int width, int height)
    {
        int largest = std::max(width, height);
        return largest > 0 ? static_cast<int>(std::bit_width(static_cast<unsigned>(largest))) - 1 : 0;
    }

    // Copies the levels to the device (creating the device texture on first use).
    virtual void upload() = 0;
    virtual int kind() const = 0;
    virtual void bind(int stage) = 0;

protected:
    // What finish does for a texture of one level type: nothing before create, else the
    // mip chain when asked for mipmaps, then the upload.
    template <typename Level>
    void finishLevels(std::vector<std::unique_ptr<Level>>& levels, bool mipmaps, int width, int height)
    {
        if (levels.empty())
            return;
        if (mipmaps)
            buildMipChain(levels, extraMipLevels(width, height));
        upload();
    }

    // Appends the smaller levels on the first call, then box-filters each level from the
    // one before it (on every call, so finish after rewriting level 0 refreshes the chain).
    template <typename Level>
    static void buildMipChain(std::vector<std::unique_ptr<Level>>& levels, int extraLevels)
    {
        if (levels.size() == 1)
            for (int i = 0; i < extraLevels; ++i)
                levels.push_back(std::make_unique<Level>());
        for (size_t i = 1; i < levels.size(); ++i)
            levels[i - 1]->downsampleTo(*levels[i]);
    }
};

}  // namespace QEL
