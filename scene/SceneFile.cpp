/*
 * Reads one scene file front to back into the lists of a SceneFile. load() checks the header and
 * then walks the sections, while a single SceneReader carries the position, so the order of the
 * read calls must match the file's order exactly. Counts are measured against the bytes left
 * before storage is sized from them, and stored indices are checked once the list they refer to is
 * complete. Mesh parts need a render device, because their vertices are written into streams of
 * geometry that the device creates.
 */
#include "scene/SceneFile.h"

#include <cstring>

#include "core/Exception.h"
#include "core/File.h"
#include "graphics/RenderDevice.h"
#include "graphics/VertexBuffer.h"
#include "graphics/VertexElement.h"

namespace QEL {

using namespace SceneFormat;

namespace {

const char* const Module = "QELGame (SceneFile)";
// The float -1.0: the colour every scene vertex carries.
constexpr uint32_t SceneVertexColour = 0xBF800000u;

// These describe the streams twice: readPart() creates a stream from each, and storeVertices()
// finds it again by the same value, so both must use the same constants.
const VertexElement PositionElement{UsagePosition, 0, Float3};
const VertexElement NormalElement{UsageNormal, 0, Float3};
const VertexElement TexCoordElement{UsageTexCoord, 0, Float2};
const VertexElement TangentElement{UsageTangent, 0, Float4};
const VertexElement ColourElement{UsageColour, 0, PackedColour};

// The sequential reader of one file. Every count is checked against the bytes left
// before anything is allocated for it, so a corrupt file fails with a clear report.
class SceneReader {
public:
    explicit SceneReader(const std::string& path) : path(path) { input.open(path); }

    int32_t readInt() { return input.read<int32_t>(); }
    float readFloat() { return input.read<float>(); }
    // Elements of a braced list are evaluated left to right, so the reads happen in x, y, z order.
    // Arguments in ordinary parentheses would give no such guarantee.
    Vector3 readVector3() { return {readFloat(), readFloat(), readFloat()}; }

    // Position, then orientation stored w first; scale 1.
    EntityPlacement readPlacement()
    {
        EntityPlacement placement;
        placement.position = readVector3();
        placement.orientation = {readFloat(), readFloat(), readFloat(), readFloat()};
        return placement;
    }

    void readBytes(void* destination, int32_t count) { input.read(destination, count); }

    // A count of records that take at least recordBytes each.
    int32_t readCount(const char* what, int64_t recordBytes)
    {
        int32_t count = readInt();
        requireFits(std::string(what) + " count", count, recordBytes);
        return count;
    }

    // `count` records of at least recordBytes each must fit in the bytes left.
    void requireFits(const std::string& what, int64_t count, int64_t recordBytes) const
    {
        // The product is formed in 64 bits, so a large 32-bit count cannot wrap round and pass.
        // With 100 bytes left and records of 36, a count of 2 needs 72 and passes, 3 needs 108 and
        // fails; a count of 0 fits even at the end of the file.
        int64_t left = input.file().size() - input.position();
        if (count < 0 || count * recordBytes > left)
            fail(what + " " + std::to_string(count) + " does not fit in the " + std::to_string(left) + " bytes left");
    }

    std::string readString()
    {
        int32_t length = readInt();
        // Tested before the string is made, so a damaged length cannot ask for a huge allocation.
        // Length 0 gives an empty text.
        requireFits("string length", length, 1);
        std::string text(static_cast<size_t>(length), '\0');
        readBytes(text.data(), length);
        return text;
    }

    PropertySet readProperties(bool stripValueQuotes)
    {
        PropertySet properties;
        int32_t count = readCount("property", PropertyMinimumBytes);
        for (int32_t i = 0; i < count; ++i) {
            std::string key = readString();
            std::string value = readString();
            properties[key] = stripValueQuotes ? withoutQuotes(value) : value;
        }
        return properties;
    }

    [[noreturn]] void fail(const std::string& detail) const
    {
        throw Exception(Module, "Corrupt scene file", path + ": " + detail);
    }

    [[noreturn]] void failWithoutDevice() const
    {
        throw Exception(Module, "No render device", path + ": the scene's meshes need a render device");
    }

private:
    std::string path;
    InputFile input;
};

void requireIndex(const SceneReader& reader, int32_t index, size_t count, const std::string& what)
{
    // An empty list accepts no index. With 5 meshes, 4 is the last good index, and an object
    // naming 5 fails with a text ending in "mesh 5 of 5".
    if (index < 0 || static_cast<size_t>(index) >= count)
        reader.fail(what + " " + std::to_string(index) + " of " + std::to_string(count));
}

void growAxis(float value, float& low, float& high)
{
    if (value < low)
        low = value;
    // The negated test also takes a value equal to high, and a NaN, which is less than nothing.
    if (!(value < high))
        high = value;
}

void growBounds(MeshPart& part, const Vector3& p, bool first)
{
    // The first vertex sets both corners, since growing from the default corners could take in a
    // point that no vertex has. For x values 5, 3, 8 the range goes 5 to 5, 3 to 5, 3 to 8.
    if (first) {
        part.boundsMin = part.boundsMax = p;
        return;
    }
    growAxis(p.x, part.boundsMin.x, part.boundsMax.x);
    growAxis(p.y, part.boundsMin.y, part.boundsMax.y);
    growAxis(p.z, part.boundsMin.z, part.boundsMax.z);
}

// The streams come from the current render device; without one there are none.
template <typename T>
T* streamData(const SceneReader& reader, Renderable& geometry, const VertexElement& element)
{
    VertexBuffer* buffer = geometry.vertices.find(element);
    if (buffer == nullptr)
        reader.failWithoutDevice();
    return reinterpret_cast<T*>(buffer->bytes());
}

// Writes the vertices into the part's five streams: texture v is flipped, and every
// vertex gets the fixed scene colour.
void storeVertices(const SceneReader& reader, MeshPart& part, const std::vector<SceneFormat::Vertex>& vertices)
{
    Renderable& geometry = *part.geometry;
    auto* positions = streamData<float>(reader, geometry, PositionElement);
    auto* normals = streamData<float>(reader, geometry, NormalElement);
    auto* uvs = streamData<float>(reader, geometry, TexCoordElement);
    auto* tangents = streamData<float>(reader, geometry, TangentElement);
    auto* colours = streamData<uint32_t>(reader, geometry, ColourElement);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const SceneFormat::Vertex& vertex = vertices[i];
        // Each stream is tightly packed, so vertex 2 has its position at float 6, its uv at 4 and
        // its tangent at 8.
        std::memcpy(positions + 3 * i, vertex.position, sizeof vertex.position);
        std::memcpy(normals + 3 * i, vertex.normal, sizeof vertex.normal);
        uvs[2 * i] = vertex.uv[0];
        // The stored v grows upwards; 0.25 becomes -0.25, which a wrapping sampler reads as 0.75.
        uvs[2 * i + 1] = -vertex.uv[1];
        std::memcpy(tangents + 4 * i, vertex.tangent, sizeof vertex.tangent);
        colours[i] = SceneVertexColour;
        growBounds(part, {vertex.position[0], vertex.position[1], vertex.position[2]}, i == 0);
    }
}

MeshPart readPart(SceneReader& reader, RenderDevice* device, size_t meshIndex, int32_t partIndex)
{
    MeshPart part;
    part.materialId = reader.readInt();
    int32_t vertexCount = reader.readInt();
    int32_t indexCount = reader.readInt();
    reader.requireFits("vertex count", vertexCount, VertexBytes);
    // The file interleaves the attributes while the geometry keeps a stream for each, so the
    // vertices go through a temporary array that storeVertices() splits up.
    std::vector<SceneFormat::Vertex> vertices(static_cast<size_t>(vertexCount));
    reader.readBytes(vertices.data(), vertexCount * VertexBytes);
    // This test has to wait until the vertices are consumed, because the bytes left are counted
    // from the current position.
    reader.requireFits("index count", indexCount, IndexBytes);

    part.geometry.reset(device != nullptr ? device->createRenderable(0) : nullptr);
    if (!part.geometry)
        reader.failWithoutDevice();
    Renderable& geometry = *part.geometry;
    geometry.primitiveType = TriangleList;
    geometry.setIndexCount(indexCount);
    geometry.vertices.setVertexCount(vertexCount);
    for (const VertexElement& element :
         {PositionElement, NormalElement, TexCoordElement, TangentElement, ColourElement})
        geometry.vertices.addStream(element);
    storeVertices(reader, part, vertices);

    reader.readBytes(geometry.indices.data(), indexCount * IndexBytes);
    // Checked before build(), so that call sees only indices inside the part. With 4 vertices, 3
    // passes and 4 fails; a part without vertices can have no indices.
    for (uint32_t index : geometry.indices)
        if (index >= static_cast<uint32_t>(vertexCount))
            reader.fail("index " + std::to_string(index) + " of mesh " + std::to_string(meshIndex) + " part " +
                        std::to_string(partIndex) + " is outside its " + std::to_string(vertexCount) + " vertices");
    geometry.build();
    return part;
}

// The leading list length chooses the form: above 0, that many indices follow and the record ends,
// leaving name and properties empty; at 0, a name and properties follow. The indices may name
// materials further on in the file, so load() checks them after the whole section.
SceneMaterial readMaterial(SceneReader& reader)
{
    SceneMaterial material;
    int32_t listLength = reader.readCount("multi-material", 4);
    if (listLength != 0) {
        material.multiMaterial.resize(static_cast<size_t>(listLength));
        reader.readBytes(material.multiMaterial.data(), listLength * 4);
        return material;
    }
    material.name = reader.readString();
    material.properties = reader.readProperties(false);
    return material;
}

SceneObject readObject(SceneReader& reader)
{
    SceneObject object;
    object.meshIndex = reader.readInt();
    object.materialIndex = reader.readInt();
    object.placement = reader.readPlacement();
    return object;
}

SceneLight readLight(SceneReader& reader)
{
    SceneLight light;
    light.position = reader.readVector3();
    light.colour = reader.readVector3();
    light.range = reader.readFloat();
    return light;
}

SceneEntityRecord readEntity(SceneReader& reader)
{
    SceneEntityRecord record;
    record.typeName = withoutQuotes(reader.readString());
    record.placement = reader.readPlacement();
    record.properties = reader.readProperties(true);
    return record;
}

}  // namespace

SceneFile::~SceneFile() = default;

void SceneFile::load(RenderDevice* renderDevice, const std::string& path)
{
    device = renderDevice;
    SceneReader reader(path);
    char magic[4];
    reader.readBytes(magic, 4);
    int32_t version = reader.readInt();
    // The return comes before any section is read, so only the device pointer has been set.
    if (std::memcmp(magic, Magic, sizeof Magic) != 0 || version != Version)
        return;

    int32_t meshCount = reader.readCount("mesh", 4);
    meshes.resize(static_cast<size_t>(meshCount));
    for (size_t m = 0; m < meshes.size(); ++m) {
        int32_t partCount = reader.readCount("part", PartHeaderBytes);
        for (int32_t p = 0; p < partCount; ++p)
            meshes[m].push_back(readPart(reader, device, m, p));
    }

    int32_t materialCount = reader.readCount("material", 4);
    for (int32_t i = 0; i < materialCount; ++i)
        materials.push_back(readMaterial(reader));
    for (size_t i = 0; i < materials.size(); ++i)
        for (int32_t entry : materials[i].multiMaterial)
            requireIndex(reader, entry, materials.size(), "multi-material " + std::to_string(i) + " lists material");

    int32_t objectCount = reader.readCount("object", ObjectBytes);
    for (int32_t i = 0; i < objectCount; ++i) {
        objects.push_back(readObject(reader));
        requireIndex(reader, objects.back().meshIndex, meshes.size(), "object " + std::to_string(i) + " names mesh");
        requireIndex(reader, objects.back().materialIndex, materials.size(),
                     "object " + std::to_string(i) + " names material");
    }

    int32_t lightCount = reader.readCount("light", LightBytes);
    for (int32_t i = 0; i < lightCount; ++i)
        lights.push_back(readLight(reader));

    // Entity records vary in length, so the count test covers only the smallest form; each name
    // and property length is tested as it is read.
    int32_t entityCount = reader.readCount("entity", EntityMinimumBytes);
    for (int32_t i = 0; i < entityCount; ++i)
        entityRecords.push_back(readEntity(reader));
}

}  // namespace QEL
