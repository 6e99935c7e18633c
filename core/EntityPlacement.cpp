/*
 * Builds a placement's matrix for row vectors, so the leftmost factor acts first.
 */
#include "core/EntityPlacement.h"

namespace QEL {

Matrix4 toMatrix(const EntityPlacement& placement)
{
    Matrix4 scale;
    scale(0, 0) = scale(1, 1) = scale(2, 2) = placement.scale;
    Matrix4 translation;
    translation(3, 0) = placement.position.x;
    translation(3, 1) = placement.position.y;
    translation(3, 2) = placement.position.z;
    // With scale 2, no rotation and position x = 5, local x = 1 lands at 7.
    return multiply(multiply(scale, fromQuaternion(placement.orientation)), translation);
}

}  // namespace QEL
