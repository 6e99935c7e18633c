// The scene file format of levels and models: the one definition that the engine's reader
// (SceneFile) and the content tools' writer (tools/SceneWriter) share. A file is the magic
// and the version, then five sections strictly in this order, each a count and its records:
// meshes (each a count of parts: material id, vertex and index counts, vertices, indices),
// materials, placed objects, point lights and placed entities. Numbers are little-endian
// 32-bit; texts are a length and their bytes; a placement is a position and then an
// orientation stored w first (its scale is always 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityPlacement.h"
#include "core/PropertySet.h"
#include "core/Vector3.h"

namespace QEL {

namespace SceneFormat {

constexpr char Magic[4] = {'F', '3', 'D', 'F'};
constexpr int32_t Version = 160;

// A vertex as stored. Texture v grows towards the top of the image; tangent[3] is the
// handedness: cross(normal, tangent) * handedness is the direction of growing v.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float tangent[4];
};

constexpr int32_t VertexBytes = 48;
static_assert(sizeof(Vertex) == VertexBytes);
constexpr int32_t IndexBytes = 4;
// Material id, vertex count and index count.
constexpr int32_t PartHeaderBytes = 12;
// Mesh and material indices and a placement.
constexpr int32_t ObjectBytes = 4 + 4 + 28;
// Position, colour and range.
constexpr int32_t LightBytes = 28;
// Type-name length, placement and property count: the smallest entity record.
constexpr int32_t EntityMinimumBytes = 4 + 28 + 4;
// Two empty texts.
constexpr int32_t PropertyMinimumBytes = 8;

// The reader drops the first and last character of an entity's type or property value
// that starts with a double quote (material values are kept as they are); the writer wraps
// such texts in quotes, so that they come back unchanged.
inline std::string withoutQuotes(const std::string& text)
{
    if (text.empty() || text.front() != '"')
        return text;
    return text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
}

inline std::string protectQuotes(const std::string& text)
{
    return !text.empty() && text.front() == '"' ? '"' + text + '"' : text;
}

}  // namespace SceneFormat

// Either a named material with its properties, or a multi-material: a list of indices of
// other materials from which each part picks entry (materialId mod list size).
struct SceneMaterial {
    std::vector<int32_t> multiMaterial;
    std::string name;
    PropertySet properties;

    bool isMulti() const { return !multiMaterial.empty(); }
};

// A placed mesh; the placement's scale is always 1.
struct SceneObject {
    int32_t meshIndex = 0;
    int32_t materialIndex = 0;
    EntityPlacement placement;
};

struct SceneLight {
    Vector3 position;
    Vector3 colour;  // r, g, b
    float range = 0;
};

// A game entity to spawn: its registry key, placement (scale 1) and properties.
struct SceneEntityRecord {
    std::string typeName;
    EntityPlacement placement;
    PropertySet properties;
};

}  // namespace QEL
