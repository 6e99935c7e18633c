/*
 * Matrix math for row vectors, which stand left of the matrix, so multiply(a, b) applies a first
 * and then b. Points enter with w = 1 and pick up the translation in row 3; directions enter with
 * w = 0 and skip it. The 4x4 determinant and the inverse are both built from 3x3 minors.
 */
#include "core/Matrix4.h"

#include <cmath>

namespace QEL {

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
    return product;
}

Vector4 transform(const Vector4& v, const Matrix4& m)
{
    auto column = [&](int j) { return v.x * m(0, j) + v.y * m(1, j) + v.z * m(2, j) + v.w * m(3, j); };
    return {column(0), column(1), column(2), column(3)};
}

// The resulting w is dropped without a division, so a perspective matrix needs transform instead.
Vector3 transformPoint(const Vector3& p, const Matrix4& m)
{
    return transform(toVector4(p, 1.0f), m).xyz();
}

Vector3 transformDirection(const Vector3& d, const Matrix4& m)
{
    return transform(toVector4(d, 0.0f), m).xyz();
}

Matrix3 minor(const Matrix4& m, int row, int column)
{
    Matrix3 result;
    int k = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0; c < 4; ++c) {
            if (c != column)
                result.m[k++] = m(r, c);
        }
    }
    return result;
}

float determinant(const Matrix3& a)
{
    const float* m = a.m;
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[3] * (m[1] * m[8] - m[2] * m[7]) + m[6] * (m[1] * m[5] - m[2] * m[4]);
}

namespace {

float sign(int i)
{
    return i % 2 == 0 ? 1.0f : -1.0f;
}

}  // namespace

float determinant(const Matrix4& m)
{
    float det = 0.0f;
    for (int i = 0; i < 4; ++i)
        det += sign(i) * m(0, i) * determinant(minor(m, 0, i));
    return det;
}

// Divides the transposed cofactors by the determinant, and leaves m unchanged on refusal. A
// uniform scale counts cubed: 0.1 gives 0.001 and passes, 0.05 gives 0.000125 and is refused.
bool invert(Matrix4& m)
{
    float det = determinant(m);
    if (std::fabs(det) < 0.0005f)
        return false;
    // Built apart from m, because the minors still read the old entries.
    Matrix4 inverse;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            inverse(j, i) = sign(i + j) * determinant(minor(m, i, j)) / det;
    m = inverse;
    return true;
}

// Expects a unit quaternion, as nothing here normalises it. Row 0 is where the x axis goes: w = z
// = 0.7071 gives about (0, 1, 0), a quarter turn from x to y.
Matrix4 fromQuaternion(const Quaternion& q)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    Matrix4 r;
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(0, 1) = 2 * (x * y + w * z);
    r(0, 2) = 2 * (x * z - w * y);
    r(1, 0) = 2 * (x * y - w * z);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(1, 2) = 2 * (y * z + w * x);
    r(2, 0) = 2 * (x * z + w * y);
    r(2, 1) = 2 * (y * z - w * x);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

}  // namespace QEL
