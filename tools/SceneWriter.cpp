#include "tools/SceneWriter.h"

#include "tools/ByteWriter.h"
#include "tools/ContentError.h"

namespace QEL::tools {

namespace {

void checkIndex(int32_t index, size_t count, const char* what)
{
    if (index < 0 || size_t(index) >= count)
        throw ContentError(std::string("scene ") + what + " index " + std::to_string(index) +
                           " is out of range (" + std::to_string(count) + " available)");
}

void writeVector(ByteWriter& out, const Vector3& v)
{
    out.float32(v.x);
    out.float32(v.y);
    out.float32(v.z);
}

void writeOrientation(ByteWriter& out, const Quaternion& q)
{
    out.float32(q.w);
    out.float32(q.x);
    out.float32(q.y);
    out.float32(q.z);
}

void writePart(ByteWriter& out, const ScenePart& part)
{
    if (part.indices.size() % 3 != 0) throw ContentError("scene part index count is not a multiple of 3");
    out.int32(part.materialId);
    out.int32(int32_t(part.vertices.size()));
    out.int32(int32_t(part.indices.size()));
    for (const SceneVertex& v : part.vertices) {
        writeVector(out, v.position);
        writeVector(out, v.normal);
        out.float32(v.u);
        out.float32(v.v);
        writeVector(out, v.tangent);
        out.float32(v.handedness);
    }
    for (uint32_t index : part.indices) {
        if (index >= part.vertices.size()) throw ContentError("scene part index past its vertices");
        out.uint32(index);
    }
}

void writeProperties(ByteWriter& out, const Properties& properties)
{
    out.int32(int32_t(properties.size()));
    for (const auto& [key, value] : properties) {
        out.string(key);
        out.string(protectQuotes(value));
    }
}

void writeMaterial(ByteWriter& out, const SceneMaterialRecord& material, size_t materialCount)
{
    out.int32(int32_t(material.multiMaterial.size()));
    if (!material.multiMaterial.empty()) {
        for (int32_t index : material.multiMaterial) {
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

} // namespace

std::string protectQuotes(const std::string& text)
{
    return !text.empty() && text.front() == '"' ? '"' + text + '"' : text;
}

std::vector<uint8_t> encodeScene(const SceneData& scene)
{
    ByteWriter out;
    out.raw("F3DF", 4);
    out.int32(sceneVersion);

    out.int32(int32_t(scene.meshes.size()));
    for (const SceneMesh& mesh : scene.meshes) {
        out.int32(int32_t(mesh.parts.size()));
        for (const ScenePart& part : mesh.parts) writePart(out, part);
    }

    out.int32(int32_t(scene.materials.size()));
    for (const SceneMaterialRecord& material : scene.materials)
        writeMaterial(out, material, scene.materials.size());

    out.int32(int32_t(scene.objects.size()));
    for (const SceneObjectRecord& object : scene.objects) {
        checkIndex(object.mesh, scene.meshes.size(), "object mesh");
        checkIndex(object.material, scene.materials.size(), "object material");
        out.int32(object.mesh);
        out.int32(object.material);
        writeVector(out, object.position);
        writeOrientation(out, object.orientation);
    }

    out.int32(int32_t(scene.lights.size()));
    for (const SceneLightRecord& light : scene.lights) {
        writeVector(out, light.position);
        writeVector(out, light.colour);
        out.float32(light.range);
    }

    out.int32(int32_t(scene.entities.size()));
    for (const SceneEntityRecord& entity : scene.entities) {
        out.string(protectQuotes(entity.type));
        writeVector(out, entity.position);
        writeOrientation(out, entity.orientation);
        writeProperties(out, entity.properties);
    }
    return out.take();
}

} // namespace QEL::tools
