/*
 * Writes the input of drawing tests to disk: a binary scene put together in memory, and small
 * one-colour TGA textures. The scene goes out in the order meshes, materials, objects, lights,
 * each group led by its count. Grid i yields mesh i, material i and object i, so an object can
 * name its mesh and its material by its own index.
 */
#include "tests/world/GridScene.h"

#include <cmath>
#include <fstream>

#include "tests/scene/SceneBytes.h"

namespace QEL::test {

namespace {

// With cells = 2 a side has 3 vertices, which makes 9 vertices and 2 * 2 * 6 = 24 indices. cells
// has to be at least 1, since u and v divide by it.
void appendMesh(SceneBytes& bytes, const SceneWriter::Grid& grid)
{
    int side = grid.cells + 1;
    bytes.int32(1).int32(0).int32(side * side).int32(grid.cells * grid.cells * 6);
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            float u = static_cast<float>(column) / static_cast<float>(grid.cells);
            float v = static_cast<float>(row) / static_cast<float>(grid.cells);
            bytes.floats({(2 * u - 1) * grid.halfSize, (2 * v - 1) * grid.halfSize, 0, 0, 0, -1, u, v, 1, 0, 0, 1});
        }
    for (int row = 0; row < grid.cells; ++row)
        for (int column = 0; column < grid.cells; ++column) {
            // Vertices were written row by row, so corner + side lies one row further; the two
            // triangles share the diagonal from corner to corner + side + 1.
            int corner = row * side + column;
            for (int index : {corner, corner + 1, corner + side + 1, corner, corner + side + 1, corner + side})
                bytes.int32(index);
        }
}

}  // namespace

void SceneWriter::write(const std::filesystem::path& path, const std::vector<Grid>& grids,
                        const std::vector<SceneLight>& lights) const
{
    SceneBytes bytes;
    bytes.header().int32(static_cast<int32_t>(grids.size()));
    for (const Grid& grid : grids)
        appendMesh(bytes, grid);
    bytes.int32(static_cast<int32_t>(grids.size()));
    for (const Grid& grid : grids) {
        bytes.int32(0).string("material").int32(static_cast<int32_t>(grid.material.size()));
        for (const auto& [key, value] : grid.material)
            bytes.string(key).string(value);
    }
    bytes.int32(static_cast<int32_t>(grids.size()));
    for (size_t i = 0; i < grids.size(); ++i) {
        const Vector3& p = grids[i].position;
        const std::array<float, 4>& q = grids[i].rotation;
        bytes.int32(static_cast<int32_t>(i))
            .int32(static_cast<int32_t>(i))
            .floats({p.x, p.y, p.z, q[0], q[1], q[2], q[3]});
    }
    bytes.int32(static_cast<int32_t>(lights.size()));
    for (const SceneLight& light : lights)
        bytes.floats({light.position.x, light.position.y, light.position.z, light.colour.x, light.colour.y,
                      light.colour.z, light.range});
    bytes.int32(0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeTexture(const std::filesystem::path& path, const Colour& colour)
{
    std::ofstream file(path, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    // TGA stores a pixel as blue, green, red, hence the channel order 2, 1, 0. A channel of 0.8
    // becomes the byte 204.
    for (int pixel = 0; pixel < 4; ++pixel)
        for (int channel : {2, 1, 0})
            file.put(static_cast<char>(std::lround(colour[static_cast<size_t>(channel)] * 255)));
}

}  // namespace QEL::test
