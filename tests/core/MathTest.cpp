/*
 * Checks the matrix, quaternion, vector, colour and plane functions against small results worked
 * out by hand. They share one convention: points are row vectors multiplied from the left, so
 * translation sits in row 3 and the left matrix of a product acts first. Rotations are checked
 * both as quaternions and as matrices, which must agree, and a placement joins scale, rotation and
 * translation in one matrix.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/EntityPlacement.h"
#include "core/MathUtil.h"
#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace QEL {
namespace {

constexpr float tolerance = 1e-5f;

void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectNear(const Matrix4& actual, const Matrix4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// A matrix with no special structure: rotation, non-uniform scale and translation.
Matrix4 generalMatrix()
{
    return Matrix4{{2, 1, 0, 0.5f, -1, 3, 1, 0, 0.5f, 0, 1, 2, 4, -2, 7, 1}};
}

// Scaling first gives 1 * 2 + 5 = 7, moving first gives (1 + 5) * 2 = 12.
TEST(Matrix4, MultiplyAppliesTheLeftOperandFirst)
{
    Matrix4 scale;
    scale(0, 0) = 2;
    Matrix4 move;
    move(3, 0) = 5;
    expectNear(transformPoint({1, 0, 0}, multiply(scale, move)), {7, 0, 0});
    expectNear(transformPoint({1, 0, 0}, multiply(move, scale)), {12, 0, 0});
}

// Assigning the product to one of its own operands must give exactly the same elements as a
// separate result.
TEST(Matrix4, MultiplyIntoAnOperandEqualsMultiplyIntoAThirdMatrix)
{
    Matrix4 a = generalMatrix();
    const Matrix4 b = fromQuaternion(fromAxisAngle({1, 2, 3}, 0.7f));
    const Matrix4 third = multiply(a, b);
    a = multiply(a, b);
    EXPECT_EQ(a, third);
    Matrix4 c = b;
    c = multiply(generalMatrix(), c);
    EXPECT_EQ(c, third);
}

// With w = 1 the y of the result is 1 + 3 and its w is 1 + 5. A point takes in the translation and
// drops w without dividing by it; a direction leaves the translation out, so its y stays 1.
TEST(Matrix4, TransformsKeepWAndIgnoreTranslationForDirections)
{
    Matrix4 m;
    m(0, 0) = 2;
    m(3, 1) = 3;
    m(2, 3) = 5;  // would change w: no division takes place
    const Vector4 v = transform({1, 1, 1, 1}, m);
    EXPECT_EQ(v, (Vector4{2, 4, 1, 6}));
    EXPECT_EQ(transformPoint({1, 1, 1}, m), (Vector3{2, 4, 1}));
    EXPECT_EQ(transformDirection({1, 1, 1}, m), (Vector3{2, 1, 1}));
}

TEST(Matrix4, MinorDropsARowAndAColumn)
{
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i);
    const Matrix3 expected{{4, 6, 7, 8, 10, 11, 12, 14, 15}};
    const Matrix3 actual = minor(m, 0, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(actual.m[i], expected.m[i]);
}

TEST(Matrix4, DeterminantExpandsAlongTheFirstRow)
{
    EXPECT_FLOAT_EQ(determinant(Matrix4{{2, 5, 1, 7, 0, 3, 8, 1, 0, 0, 4, 2, 0, 0, 0, 1}}), 24.0f);
    // The first two rows are swapped, which flips the sign. The leading element is now 0, so the
    // value comes from the second one: -3 times its minor of 8.
    EXPECT_FLOAT_EQ(determinant(Matrix4{{0, 3, 8, 1, 2, 5, 1, 7, 0, 0, 4, 2, 0, 0, 0, 1}}), -24.0f);
}

TEST(Matrix4, InvertGivesTheInverse)
{
    Matrix4 m = generalMatrix();
    ASSERT_TRUE(invert(m));
    expectNear(multiply(generalMatrix(), m), Matrix4::identity());
    expectNear(multiply(m, generalMatrix()), Matrix4::identity());
}

// The limit applies to the size of the determinant, whatever its sign, and a refused matrix stays
// as it was. A uniform scale s has determinant s * s * s, so 0.07 gives 0.000343 and is refused
// while 0.08 gives 0.000512 and is inverted.
TEST(Matrix4, InvertRefusesDeterminantsBelowTheThreshold)
{
    const struct {
        float determinant;
        bool inverts;
    } cases[] = {{0.0004f, false}, {-0.0004f, false}, {0.0f, false}, {0.0005f, true}, {-0.0005f, true}};
    for (const auto& c : cases) {
        Matrix4 m;
        m(1, 1) = c.determinant;
        m(3, 0) = 7;
        const Matrix4 before = m;
        EXPECT_EQ(determinant(m), c.determinant);
        EXPECT_EQ(invert(m), c.inverts) << c.determinant;
        if (c.inverts)
            EXPECT_FLOAT_EQ(m(1, 1), 1.0f / c.determinant);
        else
            EXPECT_EQ(m, before);
    }
}

TEST(Matrix4, QuaternionRotationAgreesWithItsMatrix)
{
    // The axis has length 2, yet the result is a pure rotation: only its direction counts.
    const Quaternion quarterTurn = fromAxisAngle({0, 2, 0}, PI / 2);
    expectNear(rotate(quarterTurn, {1, 0, 0}), {0, 0, -1});
    expectNear(transformDirection({1, 0, 0}, fromQuaternion(quarterTurn)), {0, 0, -1});

    const Quaternion q = fromAxisAngle({1, -2, 0.5f}, 2.1f);
    const Matrix4 m = fromQuaternion(q);
    for (const Vector3& v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.3f, -4, 2}})
        expectNear(rotate(q, v), transformDirection(v, m));
    EXPECT_EQ(fromQuaternion(Quaternion{}), Matrix4::identity());
}

TEST(EntityPlacement, ScalesThenRotatesThenTranslates)
{
    expectNear(transformPoint({1, 0, 0}, toMatrix({{1, 2, 3}, {}, 2})), {3, 2, 3});
    // Scaling turns {1, 0, 0} into {2, 0, 0}, the quarter turn into {0, 2, 0}, and the move into
    // {1, 4, 3}.
    const EntityPlacement turned{{1, 2, 3}, fromAxisAngle({0, 0, 1}, PI / 2), 2};
    expectNear(transformPoint({1, 0, 0}, toMatrix(turned)), {1, 4, 3});
}

TEST(Vector3, WithLengthKeepsTheDirection)
{
    expectNear(withLength({3, 0, 4}, 150), {90, 0, 120});
    expectNear(normalise({0, -2, 0}), {0, -1, 0});
    EXPECT_EQ(cross(Vector3{1, 0, 0}, Vector3{0, 1, 0}), (Vector3{0, 0, 1}));
}

// Components are red, green, blue, alpha, with alpha in the top byte. Each is limited to 0..1,
// multiplied by 255 and cut: 0.5 gives 127.5 and so 0x7f, and 0.0039 gives 0.99 and so 0.
TEST(Colour, ToArgbClampsAndTruncates)
{
    const struct {
        Vector4 colour;
        std::uint32_t argb;
    } cases[] = {
        {{1.5f, -0.2f, 0.5f, 1}, 0xffff007f},
        {{0, 0, 0, 0}, 0x00000000},
        {{1, 1, 1, 1}, 0xffffffff},
        {{0.999f, 0.004f, 0.0039f, 0.5f}, 0x7ffe0100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toArgb(c.colour), c.argb) << std::hex << c.argb;
}

TEST(Colour, LerpBlendsAllFourComponents)
{
    EXPECT_EQ(lerp({0, 1, 2, 1}, {1, 0, 4, 0}, 0.25f), (Vector4{0.25f, 0.75f, 2.5f, 0.75f}));
}

TEST(Plane, NormalFollowsThePointOrderAndDistanceSubtractsD)
{
    // u = p2 - p0 and v = p2 - p1; n = u x v.
    const Vector4 plane = planeFromPoints({0, 5, 0}, {1, 5, 0}, {0, 5, 1});
    // Here u = {0, 0, 1} and v = {-1, 0, 1}, so n = {0, -1, 0}, and w is n times a point of the
    // plane, -5. The point at y = 2 gives -2 - (-5) = 3: distances are positive on the side the
    // normal points to.
    expectNear(plane.xyz(), {0, -1, 0});
    EXPECT_FLOAT_EQ(plane.w, -5.0f);
    EXPECT_FLOAT_EQ(signedDistance(plane, {3, 2, 9}), 3.0f);
    EXPECT_FLOAT_EQ(signedDistance(plane, {0, 7, 0}), -2.0f);
}

}  // namespace
}  // namespace QEL
