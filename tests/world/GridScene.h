// Scenes for the World drawn for real: a scene file of flat grids facing the camera, and
// textures of one colour, written into a test's asset folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/PropertySet.h"
#include "core/Vector3.h"
#include "scene/SceneFile.h"

namespace QEL::test {

using Colour = std::array<float, 3>;

// A scene file of flat grids facing the camera (which looks along +z): each grid is a mesh
// of cells x cells quads in the plane z = 0 of its object, wound counter-clockwise as seen
// from -z, with one material of its own.
class SceneWriter {
public:
    struct Grid {
        float halfSize;
        int cells;
        Vector3 position;
        PropertySet material;
        std::array<float, 4> rotation{1, 0, 0, 0};  // quaternion w, x, y, z
    };

    void write(const std::filesystem::path& path, const std::vector<Grid>& grids,
               const std::vector<SceneLight>& lights = {}) const;
};

// A 2 x 2 24-bit TGA of one colour (channels 0..1).
void writeTexture(const std::filesystem::path& path, const Colour& colour);

}  // namespace QEL::test
