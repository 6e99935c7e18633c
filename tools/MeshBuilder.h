#pragma once

#include "tools/SceneData.h"

#include <array>

namespace QEL::tools {

struct QuadCorner {
    Vector3 position;
    float u = 0.0f, v = 0.0f;
};

// Adds flat-shaded faces to a scene part, with normals and tangents derived from the
// corners. The engine culls clockwise triangles, so a face's corners are given
// counter-clockwise as seen from the side it faces; in the engine's left-handed frame
// (b - a) x (c - a) of every triangle then points into the surface.
class MeshBuilder {
public:
    explicit MeshBuilder(ScenePart& part) : part_(part) {}

    // Corners counter-clockwise as seen from outside; the quad must be planar.
    void addQuad(const std::array<QuadCorner, 4>& corners);

private:
    ScenePart& part_;
};

// The outward normal of a face whose corners run counter-clockwise seen from outside.
Vector3 outwardNormal(const Vector3& a, const Vector3& b, const Vector3& c);

// The six faces of a box-like solid whose corners are indexed x | y << 1 | z << 2
// (bit set = the maximum side), each listed counter-clockwise seen from outside, in the
// order front (-z), back (+z), right (+x), left (-x), top (+y), bottom (-y).
constexpr std::array<std::array<int, 4>, 6> boxFaces = {{
    {0, 1, 3, 2},
    {5, 4, 6, 7},
    {1, 5, 7, 3},
    {4, 0, 2, 6},
    {2, 3, 7, 6},
    {4, 5, 1, 0},
}};

}  // namespace QEL::tools
