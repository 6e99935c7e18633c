/*
 * Appends planar quads to a scene part, each as four vertices and two triangles. One normal and
 * one tangent, both taken from the quad's first three corners, serve the whole face.
 */
#include "tools/MeshBuilder.h"

#include <cmath>

namespace QEL::tools {

Vector3 outwardNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return normalise(cross(c - a, b - a));
}

void MeshBuilder::addQuad(const std::array<QuadCorner, 4>& corners)
{
    const QuadCorner& c0 = corners[0];
    const QuadCorner& c1 = corners[1];
    const QuadCorner& c2 = corners[2];
    Vector3 normal = outwardNormal(c0.position, c1.position, c2.position);

    // Surface directions of growing u and v, from the first triangle's texture mapping.
    Vector3 e1 = c1.position - c0.position, e2 = c2.position - c0.position;
    float du1 = c1.u - c0.u, dv1 = c1.v - c0.v, du2 = c2.u - c0.u, dv2 = c2.v - c0.v;
    // Twice the signed texture area of the first triangle. Near zero the mapping gives no
    // direction to solve for, and the default axes stay.
    float det = du1 * dv2 - du2 * dv1;
    Vector3 tangent{1.0f, 0.0f, 0.0f}, bitangent{0.0f, 1.0f, 0.0f};
    if (std::fabs(det) > 1e-12f) {
        tangent = (e1 * dv2 - e2 * dv1) / det;
        bitangent = (e2 * du1 - e1 * du2) / det;
    }
    tangent = normalise(tangent - normal * dot(normal, tangent));
    // The sign tells whether the texture lies mirrored on the face, so the bitangent can be
    // rebuilt from normal and tangent.
    float handedness = dot(cross(normal, tangent), bitangent) < 0.0f ? -1.0f : 1.0f;

    auto base = uint32_t(part_.vertices.size());
    for (const QuadCorner& corner : corners)
        part_.vertices.push_back({corner.position, normal, corner.u, corner.v, tangent, handedness});
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        part_.indices.push_back(base + index);
}

}  // namespace QEL::tools
