/*
 * Turns a SceneData into the byte stream of the engine's scene format. encodeScene writes a header
 * and then meshes, materials, objects, lights and entities in that fixed order, each list led by
 * its count, while the helpers append their records to the same ByteWriter. References are checked
 * as they are written, and a bad one throws ContentError before the bytes are handed over, so a
 * caller gets a whole scene or none.
 */
#include "tools/SceneWriter.h"

#include "tools/ByteWriter.h"
#include "tools/ContentError.h"

namespace QEL::tools {

namespace {

// The sign is tested before the cast, because size_t(-1) is a huge number and the message should
// show the index as it was given. With a count of 0 no index passes.
void checkIndex(int32_t index, size_t count, const char* what)
{
    if (index < 0 || size_t(index) >= count)
        throw ContentError(std::string("scene ") + what + " index " + std::to_string(index) + " is out of range (" +
                           std::to_string(count) + " available)");
}

void writeVector(ByteWriter& out, const Vector3& v)
{
    out.float32(v.x);
    out.float32(v.y);
    out.float32(v.z);
}

// The orientation goes out with w first, then x, y and z.
void writePlacement(ByteWriter& out, const EntityPlacement& placement)
{
    writeVector(out, placement.position);
    const Quaternion& q = placement.orientation;
    out.float32(q.w);
    out.float32(q.x);
    out.float32(q.y);
    out.float32(q.z);
}

// Handedness travels as the fourth tangent component, so the bitangent can be rebuilt from normal
// and tangent.
SceneFormat::Vertex fileVertex(const SceneVertex& v)
{
    return {{v.position.x, v.position.y, v.position.z},
            {v.normal.x, v.normal.y, v.normal.z},
            {v.u, v.v},
            {v.tangent.x, v.tangent.y, v.tangent.z, v.handedness}};
}

// Both counts precede the data, so the index array starts right after vertex count times
// VertexBytes bytes.
void writePart(ByteWriter& out, const ScenePart& part)
{
    if (part.indices.size() % 3 != 0)
        throw ContentError("scene part index count is not a multiple of 3");
    out.int32(part.materialId);
    out.int32(int32_t(part.vertices.size()));
    out.int32(int32_t(part.indices.size()));
    for (const SceneVertex& v : part.vertices) {
        const SceneFormat::Vertex stored = fileVertex(v);
        out.raw(&stored, SceneFormat::VertexBytes);
    }
    // An index must be below the part's own vertex count: with 4 vertices, 3 passes and 4 throws.
    for (uint32_t index : part.indices) {
        if (index >= part.vertices.size())
            throw ContentError("scene part index past its vertices");
        out.uint32(index);
    }
}

void writeProperties(ByteWriter& out, const Properties& properties)
{
    out.int32(int32_t(properties.size()));
    for (const auto& [key, value] : properties) {
        out.string(key);
        out.string(SceneFormat::protectQuotes(value));
    }
}

// The leading count also selects the record's form. A non-zero count is followed by just that many
// material indices; 0 announces a plain material with name and properties.
void writeMaterial(ByteWriter& out, const SceneMaterial& material, size_t materialCount)
{
    out.int32(int32_t(material.multiMaterial.size()));
    if (!material.multiMaterial.empty()) {
        for (int32_t index : material.multiMaterial) {
            // The bound is the size of the full material list, so an entry may name a material
            // that is written later.
            checkIndex(index, materialCount, "multi-material entry");
            out.int32(index);
        }
        return;
    }
    out.string(material.name);
    // Material values are stored without quote stripping, so they go out unchanged.
    out.int32(int32_t(material.properties.size()));
    for (const auto& [key, value] : material.properties) {
        out.string(key);
        out.string(value);
    }
}

}  // namespace

std::vector<uint8_t> encodeScene(const SceneData& scene)
{
    ByteWriter out;
    out.raw(SceneFormat::Magic, sizeof SceneFormat::Magic);
    out.int32(SceneFormat::Version);

    out.int32(int32_t(scene.meshes.size()));
    for (const SceneMesh& mesh : scene.meshes) {
        out.int32(int32_t(mesh.parts.size()));
        for (const ScenePart& part : mesh.parts)
            writePart(out, part);
    }

    out.int32(int32_t(scene.materials.size()));
    for (const SceneMaterial& material : scene.materials)
        writeMaterial(out, material, scene.materials.size());

    out.int32(int32_t(scene.objects.size()));
    for (const SceneObject& object : scene.objects) {
        checkIndex(object.meshIndex, scene.meshes.size(), "object mesh");
        checkIndex(object.materialIndex, scene.materials.size(), "object material");
        out.int32(object.meshIndex);
        out.int32(object.materialIndex);
        writePlacement(out, object.placement);
    }

    out.int32(int32_t(scene.lights.size()));
    for (const SceneLight& light : scene.lights) {
        writeVector(out, light.position);
        writeVector(out, light.colour);
        out.float32(light.range);
    }

    out.int32(int32_t(scene.entityRecords.size()));
    for (const SceneEntityRecord& entity : scene.entityRecords) {
        out.string(SceneFormat::protectQuotes(entity.typeName));
        writePlacement(out, entity.placement);
        writeProperties(out, entity.properties);
    }
    return out.take();
}

}  // namespace QEL::tools
