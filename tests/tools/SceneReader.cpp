/*
 * Decodes a scene file held in memory into SceneData, in one forward pass. A cursor hands out
 * numbers and strings and throws when the bytes run out, while readScene fixes the order: magic,
 * version, meshes, materials, objects, lights, entities. Each section starts with its own count,
 * and nothing marks where a record ends, so one field read wrongly shifts everything after it. The
 * file functions at the end load the bytes and pass them through the same path.
 */
#include "tests/tools/SceneReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace QEL::tools::test {

namespace {

// Keeps a reference to the bytes, not a copy, so the vector has to outlive the cursor. Each read
// moves the position on, which makes the order of calls the order of the file.
class Cursor {
public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    uint32_t u32()
    {
        // Checked before the first byte is taken, so a short file throws instead of being indexed
        // past its end.
        need(4);
        uint32_t v = 0;
        // The lowest byte comes first whatever the host's own order: 46 33 44 46 in the file gives
        // 0x46443346.
        for (int k = 0; k < 4; ++k)
            v |= uint32_t(bytes_[pos_++]) << (8 * k);
        return v;
    }
    int32_t i32() { return int32_t(u32()); }
    float f32()
    {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    int32_t count()
    {
        int32_t n = i32();
        // Every counted item takes at least one byte, so a count above the file's size cannot be
        // true. Refusing it here also keeps a damaged count from driving a huge loop.
        if (n < 0 || size_t(n) > bytes_.size())
            throw std::runtime_error("implausible count");
        return n;
    }
    std::string string()
    {
        int32_t n = count();
        need(size_t(n));
        std::string s(bytes_.begin() + long(pos_), bytes_.begin() + long(pos_) + n);
        pos_ += size_t(n);
        return s;
    }
    Vector3 vec3()
    {
        // Declarators are evaluated left to right, which keeps the reads in file order; arguments
        // of a function call would have no such guarantee.
        float x = f32(), y = f32(), z = f32();
        return {x, y, z};
    }
    Quaternion quat()
    {
        float w = f32(), x = f32(), y = f32(), z = f32();
        return {w, x, y, z};
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    void need(size_t n)
    {
        // The position never passes the size, so the subtraction cannot wrap, whereas adding n to
        // the position could overflow.
        if (bytes_.size() - pos_ < n)
            throw std::runtime_error("scene file is truncated");
    }
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

}  // namespace

ReadScene readScene(const std::vector<uint8_t>& bytes)
{
    Cursor in(bytes);
    ReadScene scene;
    if (in.u32() != 0x46443346)
        throw std::runtime_error("bad magic");
    scene.version = in.i32();
    SceneData& data = scene.data;
    for (int32_t m = in.count(); m > 0; --m) {
        SceneMesh mesh;
        for (int32_t p = in.count(); p > 0; --p) {
            ScenePart part;
            part.materialId = in.i32();
            // Both counts stand ahead of the vertices, so the index count must be taken before the
            // vertex loop starts.
            int32_t vertexCount = in.count(), indexCount = in.count();
            for (int32_t v = 0; v < vertexCount; ++v) {
                SceneVertex vertex;
                vertex.position = in.vec3();
                vertex.normal = in.vec3();
                vertex.u = in.f32();
                vertex.v = in.f32();
                vertex.tangent = in.vec3();
                vertex.handedness = in.f32();
                part.vertices.push_back(vertex);
            }
            for (int32_t i = 0; i < indexCount; ++i)
                part.indices.push_back(in.u32());
            mesh.parts.push_back(std::move(part));
        }
        data.meshes.push_back(std::move(mesh));
    }
    for (int32_t m = in.count(); m > 0; --m) {
        SceneMaterial material;
        int32_t n = in.count();
        for (int32_t k = 0; k < n; ++k)
            material.multiMaterial.push_back(in.i32());
        // A material is either a list of other materials' indices or, when that list is empty, a
        // name with properties. Only the second kind has these fields in the file.
        if (n == 0) {
            material.name = in.string();
            for (int32_t p = in.count(); p > 0; --p) {
                // The key is read in a statement of its own because an assignment evaluates its
                // right side first, which would take the value before the key. A repeated key
                // keeps its last value.
                std::string key = in.string();
                material.properties[key] = in.string();
            }
        }
        data.materials.push_back(std::move(material));
    }
    for (int32_t o = in.count(); o > 0; --o) {
        SceneObject object;
        object.meshIndex = in.i32();
        object.materialIndex = in.i32();
        object.placement.position = in.vec3();
        object.placement.orientation = in.quat();
        data.objects.push_back(object);
    }
    for (int32_t l = in.count(); l > 0; --l) {
        SceneLight light;
        light.position = in.vec3();
        light.colour = in.vec3();
        light.range = in.f32();
        data.lights.push_back(light);
    }
    for (int32_t e = in.count(); e > 0; --e) {
        SceneEntityRecord entity;
        entity.typeName = SceneFormat::withoutQuotes(in.string());
        entity.placement.position = in.vec3();
        entity.placement.orientation = in.quat();
        for (int32_t p = in.count(); p > 0; --p) {
            std::string key = in.string();
            entity.properties[key] = SceneFormat::withoutQuotes(in.string());
        }
        data.entityRecords.push_back(std::move(entity));
    }
    // Leftover bytes mean that the sections were not laid out as read above, even if each read
    // succeeded.
    if (!in.atEnd())
        throw std::runtime_error("bytes after the last section");
    return scene;
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReadScene readSceneFile(const std::string& path)
{
    return readScene(readBytes(path));
}

}  // namespace QEL::tools::test
