#pragma once

// The content of one scene file (levels, models), as the tools build it before
// encoding: meshes split into parts, materials, placed objects, point lights and
// placed entities.

#include "core/Quaternion.h"
#include "core/Vector3.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QEL::tools {

using Properties = std::map<std::string, std::string>;

struct SceneVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0.0f, v = 0.0f; // v grows towards the top of the image
    Vector3 tangent;          // direction of growing u along the surface
    float handedness = 1.0f;  // cross(normal, tangent) * handedness = direction of growing v
};

struct ScenePart {
    int32_t materialId = 0;
    std::vector<SceneVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle
};

struct SceneMesh {
    std::vector<ScenePart> parts;
};

struct SceneMaterialRecord {
    std::vector<int32_t> multiMaterial; // non-empty: a list of material indices, no name
    std::string name;
    Properties properties;
};

struct SceneObjectRecord {
    int32_t mesh = 0;
    int32_t material = 0;
    Vector3 position;
    Quaternion orientation;
};

struct SceneLightRecord {
    Vector3 position;
    Vector3 colour; // r, g, b
    float range = 0.0f;
};

struct SceneEntityRecord {
    std::string type;
    Vector3 position;
    Quaternion orientation;
    Properties properties;
};

struct SceneData {
    std::vector<SceneMesh> meshes;
    std::vector<SceneMaterialRecord> materials;
    std::vector<SceneObjectRecord> objects;
    std::vector<SceneLightRecord> lights;
    std::vector<SceneEntityRecord> entities;
};

} // namespace QEL::tools
