// Scene files (scene/SceneFormat.h): one exported scene of meshes, materials, placed objects, point lights and
// placed game entities, read in one pass. Reading builds the device geometry of every mesh
// part; materials, World objects and lights are made later, when the scene is instanced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "graphics/Renderable.h"
#include "scene/SceneFormat.h"

namespace QEL {

class Material;
class RenderDevice;
struct WorldLight;

// One part of a mesh: its geometry and its box in the mesh's own space.
struct MeshPart {
    int materialId = 0;  // used only under a multi-material
    std::unique_ptr<Renderable> geometry;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

using Mesh = std::vector<MeshPart>;

class SceneFile {
public:
    SceneFile() = default;
    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;
    ~SceneFile();

    // Reads the file at path into this (empty) scene, creating each part's geometry with
    // the device. A file of another magic or version leaves the scene empty without an
    // error. A missing file throws the InputFile's "File not opened: "; counts, lengths and
    // indices that do not fit the file throw "Corrupt scene file" (QELGame (SceneFile)).
    void load(RenderDevice* renderDevice, const std::string& path);

    bool instanced = false;
    RenderDevice* device = nullptr;  // not owned
    std::vector<Mesh> meshes;
    std::vector<SceneObject> objects;
    std::vector<SceneMaterial> materials;
    std::vector<SceneLight> lights;
    std::vector<SceneEntityRecord> entityRecords;

    // Made by the World's first instantiate of this scene: one Material per scene material
    // (a multi-material's has no techniques), one World light record per scene light.
    // Shared pointers, so they are released here without this layer knowing their types.
    std::vector<std::shared_ptr<Material>> builtMaterials;
    std::vector<std::shared_ptr<WorldLight>> worldLights;
};

}  // namespace QEL
