// The little matrix arithmetic the fixed-function uniforms need, on row-major matrices
// used with row vectors.
#pragma once

#include "platform/gpu/Types.h"

#include <array>

namespace QEL::gpu::gl {

inline Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}

// (x, y, z, w) * m
inline std::array<float, 4> transformRow(const std::array<float, 4>& v, const Matrix& m)
{
    std::array<float, 4> out{};
    for (int c = 0; c < 4; ++c)
        out[c] = v[0] * m.m[0][c] + v[1] * m.m[1][c] + v[2] * m.m[2][c] + v[3] * m.m[3][c];
    return out;
}

// The matrix that carries normals along with `m`'s upper 3x3: the transpose of its inverse,
// row-major. A singular matrix gives its own upper 3x3.
inline std::array<float, 9> normalMatrix(const Matrix& m)
{
    const auto& a = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float determinant = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (determinant == 0)
        return {a[0][0], a[0][1], a[0][2], a[1][0], a[1][1], a[1][2], a[2][0], a[2][1], a[2][2]};
    const float s = 1 / determinant;
    // Cofactor matrix / determinant is the inverse transposed.
    return {c00 * s,
            c01 * s,
            c02 * s,
            (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * s,
            (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * s,
            (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * s,
            (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * s,
            (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * s,
            (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * s};
}

inline std::array<float, 4> unpackColor(Color color)
{
    return {static_cast<float>(color >> 16 & 0xFF) / 255.0f, static_cast<float>(color >> 8 & 0xFF) / 255.0f,
            static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24 & 0xFF) / 255.0f};
}

}  // namespace QEL::gpu::gl
