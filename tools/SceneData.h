#pragma once

// The content of one scene file (levels, models), as the tools build it before
// encoding: meshes split into parts, and the materials, placed objects, point lights and
// placed entities in the records that the engine reads (scene/SceneFormat.h).

#include "core/Vector3.h"
#include "scene/SceneFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::tools {

using Properties = PropertySet;

struct SceneVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0.0f, v = 0.0f;  // v grows towards the top of the image
    Vector3 tangent;           // direction of growing u along the surface
    float handedness = 1.0f;   // cross(normal, tangent) * handedness = direction of growing v
};

struct ScenePart {
    int32_t materialId = 0;
    std::vector<SceneVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

struct SceneMesh {
    std::vector<ScenePart> parts;
};

struct SceneData {
    std::vector<SceneMesh> meshes;
    std::vector<SceneMaterial> materials;
    std::vector<SceneObject> objects;
    std::vector<SceneLight> lights;
    std::vector<SceneEntityRecord> entityRecords;
};

}  // namespace QEL::tools
