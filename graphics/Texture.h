#pragma once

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

    // Copies the levels to the device (creating the device texture on first use).
    virtual void upload() = 0;
    virtual int kind() const = 0;
    virtual void bind(int stage) = 0;
};

}  // namespace QEL
