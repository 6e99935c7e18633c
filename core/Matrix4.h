#pragma once

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "core/Vector4.h"

namespace QEL {

// Row-major 4x4 matrix for row vectors: p' = p * M, so the translation sits in
// elements 12..14 and multiply(A, B) applies A first. Default-constructed as identity.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }

    float& operator()(int row, int column) { return m[4 * row + column]; }
    float operator()(int row, int column) const { return m[4 * row + column]; }
    bool operator==(const Matrix4&) const = default;
};

// Row-major 3x3 matrix, the minors of a Matrix4.
struct Matrix3 {
    float m[9] = {};
};

// Returned by value, so the result may be stored into either operand.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);

// v * M with no division by w.
Vector4 transform(const Vector4& v, const Matrix4& m);
// (p, 1) * M keeping x, y, z, with no division by w.
Vector3 transformPoint(const Vector3& p, const Matrix4& m);
// d * the upper-left 3x3 of M: no translation, and a scale in M scales the result.
Vector3 transformDirection(const Vector3& d, const Matrix4& m);

// M without the given row and column.
Matrix3 minor(const Matrix4& m, int row, int column);
float determinant(const Matrix3& a);
float determinant(const Matrix4& m);

// Inverts in place. A matrix whose |determinant| is below 0.0005 is left unchanged
// and the result is false.
bool invert(Matrix4& m);

Matrix4 fromQuaternion(const Quaternion& q);

}  // namespace QEL
