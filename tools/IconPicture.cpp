/*
 * Renders a mesh into an icon with a small software rasteriser. The work happens on a grid of
 * samples finer than the picture: the backdrop disc fills it first, the mesh is turned and fitted
 * to it, and the triangles are drawn over the disc with a depth buffer. Averaging the samples down
 * at the end gives smooth edges and partly transparent border pixels.
 */
#include "tools/IconPicture.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace QEL::tools {

namespace {

constexpr float degrees = 3.14159265f / 180.0f;
constexpr int samplesPerSide = 4;     // supersampling for smooth edges
constexpr float figureMargin = 0.1f;  // of the picture's side, around the figure
constexpr float discRadius = 0.48f;   // of the picture's side
constexpr float ambient = 0.35f;
// Points left, up and towards the viewer. It is compared with turned normals, whose y still runs
// upwards, not with the flipped y of ViewVertex.
const Vector3 towardsLight = normalise(Vector3{-0.5f, 0.7f, -0.6f});

struct ViewVertex {
    Vector3 position;  // x right, y down, z away from the viewer, in samples
    float u = 0.0f, v = 0.0f;
};

// Turns about the vertical axis first, then tilts about the horizontal one, so the tilt is the
// same whatever the turn. At a turn of 90 degrees the point (1, 0, 0) lands at (0, 0, -1), nearest
// the viewer. Normals go through the same rotation, which keeps their length.
Vector3 turned(const Vector3& p, const IconView& view)
{
    const float yaw = view.turnDegrees * degrees, pitch = view.tiltDegrees * degrees;
    const Vector3 q{p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
    return {q.x, q.y * std::cos(pitch) + q.z * std::sin(pitch), -q.y * std::sin(pitch) + q.z * std::cos(pitch)};
}

// The mesh turned to the view and scaled so that its outline fits the picture's inner part.
std::vector<ViewVertex> placedVertices(const ScenePart& mesh, const IconView& view, int side)
{
    std::vector<ViewVertex> placed;
    // The bounds start inverted, so the first vertex sets both of them.
    Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
    Vector3 high{-low.x, -low.y, 0};
    for (const SceneVertex& vertex : mesh.vertices) {
        const Vector3 p = turned(vertex.position, view);
        placed.push_back({{p.x, -p.y, p.z}, vertex.u, vertex.v});
        low = {std::min(low.x, p.x), std::min(low.y, -p.y), 0};
        high = {std::max(high.x, p.x), std::max(high.y, -p.y), 0};
    }
    // One scale for both axes keeps the proportions, and the larger extent decides it: with 256
    // samples a side the figure spans 204.8. The mesh must have some width or height in this view,
    // because that extent is the divisor.
    const float scale = float(side) * (1.0f - 2.0f * figureMargin) / std::max(high.x - low.x, high.y - low.y);
    const Vector3 middle = (low + high) * 0.5f;
    // Depth takes the same scale but no offset, since it is only compared with other depths.
    for (ViewVertex& vertex : placed)
        vertex.position = {(vertex.position.x - middle.x) * scale + float(side) * 0.5f,
                           (vertex.position.y - middle.y) * scale + float(side) * 0.5f, vertex.position.z * scale};
    return placed;
}

Colour atlasColour(const Image& atlas, float u, float v)
{
    // The clamp takes care of u = 1, which would otherwise fall one column past the atlas: in a
    // width of 64 it gives 63.
    const int x = std::clamp(int(u * float(atlas.width())), 0, atlas.width() - 1);
    const int y = std::clamp(int((1.0f - v) * float(atlas.height())), 0, atlas.height() - 1);
    return atlas.at(x, y);
}

// Twice the signed area of the triangle a, b, (x, y); the sign tells on which side of the line a-b
// the point lies.
float edge(const Vector3& a, const Vector3& b, float x, float y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Draws one triangle into the samples where it is nearer than what is there; either winding.
void drawTriangle(const std::array<ViewVertex, 3>& t, Colour light, const Image& atlas, std::vector<Colour>& samples,
                  std::vector<float>& depths, int side)
{
    const Vector3 &a = t[0].position, &b = t[1].position, &c = t[2].position;
    const float area = edge(a, b, c.x, c.y);
    // A triangle seen edge-on covers nothing, and its area would be a divisor near zero below.
    if (std::fabs(area) < 1e-6f)
        return;
    // The bounding box is clipped to the grid, so the sample index stays in range.
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(side - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(side - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Weights of the three corners. Dividing by the signed area cancels the winding, so
            // inside means no negative weight for either order. With corners (0,0), (4,0), (0,4)
            // the area is 16, and the sample at (0.5, 0.5) gets 0.75, 0.125 and 0.125.
            const float wa = edge(b, c, px, py) / area, wb = edge(c, a, px, py) / area, wc = 1.0f - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0)
                continue;
            // The view has no perspective, so depth and u, v may be interpolated linearly with the
            // same weights.
            const float depth = wa * a.z + wb * b.z + wc * c.z;
            const size_t index = size_t(y) * size_t(side) + size_t(x);
            // At equal depth the triangle drawn first stays.
            if (depth >= depths[index])
                continue;
            depths[index] = depth;
            const Colour base =
                atlasColour(atlas, wa * t[0].u + wb * t[1].u + wc * t[2].u, wa * t[0].v + wb * t[1].v + wc * t[2].v);
            // Replaces the backdrop sample outright and is opaque whatever the atlas alpha, so the
            // figure may also reach beyond the disc.
            samples[index] = {base.r * light.r, base.g * light.g, base.b * light.b, 1.0f};
        }
}

// The disc behind the figure, darkening towards its rim.
std::vector<Colour> backdropSamples(const Colour& backdrop, int side)
{
    std::vector<Colour> samples(size_t(side) * size_t(side), Colour{0, 0, 0, 0});
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = (float(x) + 0.5f) / float(side) - 0.5f, dy = (float(y) + 0.5f) / float(side) - 0.5f;
            const float distance = std::sqrt(dx * dx + dy * dy) / discRadius;
            if (distance > 1.0f)
                continue;
            // Full colour in the centre, 0.55 of it at the rim.
            const float shade = 1.0f - 0.45f * distance * distance;
            samples[size_t(y) * size_t(side) + size_t(x)] = {backdrop.r * shade, backdrop.g * shade, backdrop.b * shade,
                                                             1};
        }
    return samples;
}

Image averaged(const std::vector<Colour>& samples, int size)
{
    Image image(size, size);
    const int side = size * samplesPerSide;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With 4 of 16 samples covered in red, the colour sum divided by the alpha sum is
            // still pure red, and the alpha is 4 / 16 = 0.25.
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < samplesPerSide; ++sy)
                for (int sx = 0; sx < samplesPerSide; ++sx) {
                    const size_t row = size_t(y) * size_t(samplesPerSide) + size_t(sy),
                                 column = size_t(x) * size_t(samplesPerSide) + size_t(sx);
                    const Colour& s = samples[row * size_t(side) + column];
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            // Colours weighted by coverage, so the transparent outside does not darken the edge.
            const float count = float(samplesPerSide * samplesPerSide);
            // A pixel without coverage has no colour to divide by, so it becomes transparent
            // black.
            image.at(x, y) =
                sum.a > 0 ? Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / count} : Colour{0, 0, 0, 0};
        }
    return image;
}

}  // namespace

Image iconPicture(const ScenePart& mesh, const Image& diffuse, const IconView& view, int size)
{
    // Bounds the memory too: at 1024 pixels the grid has 4096 samples a side, nearly 17 million in
    // total.
    if (size < 16 || size > 1024)
        throw ContentError("an icon's size must lie in 16..1024 pixels");
    const int side = size * samplesPerSide;
    std::vector<Colour> samples = backdropSamples(view.backdrop, side);
    // The disc leaves no depth behind, so the figure covers it wherever they overlap.
    std::vector<float> depths(samples.size(), std::numeric_limits<float>::max());
    const std::vector<ViewVertex> placed = placedVertices(mesh, view, side);
    // Three indices make a triangle; an incomplete group at the end is ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::array<ViewVertex, 3> triangle = {placed[mesh.indices[i]], placed[mesh.indices[i + 1]],
                                                    placed[mesh.indices[i + 2]]};
        // Flat shading: the faces are flat, so one corner's normal serves the whole triangle.
        const Vector3 normal = turned(mesh.vertices[mesh.indices[i]].normal, view);
        // For a normal of unit length this runs from 0.35 for faces turned away from the light to
        // 1 for those facing it.
        const float lit = ambient + (1.0f - ambient) * std::max(0.0f, dot(normal, towardsLight));
        drawTriangle(triangle, {lit, lit, lit, 1}, diffuse, samples, depths, side);
    }
    return averaged(samples, size);
}

}  // namespace QEL::tools
