/*
 * Prepares a World on a recording device and builds scenes in memory, so tests can check which
 * renderables were drawn without real graphics. The add functions append to a SceneFile, and the
 * indices returned for meshes and materials are what addObject takes. Each test gets an asset
 * folder that exists from construction to destruction.
 */
#include "tests/world/WorldFixture.h"

#include <fstream>

#include "collision/Camera.h"

namespace QEL::test {

// The folder is named after the running test, so the fixture can only be constructed while a test
// is current.
WorldFixture::WorldFixture()
    : assets(std::filesystem::path(::testing::TempDir()) /
             ("qel_world_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
{
    std::filesystem::create_directories(assets);
    world.setAssetPath(assets.string() + "/");
}

WorldFixture::~WorldFixture()
{
    std::filesystem::remove_all(assets);
}

void WorldFixture::setUpWorld(bool pixelLighting, bool glow, bool specular)
{
    RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
    settings.pixelLighting = pixelLighting;
    settings.glow = glow;
    settings.specular = specular;
    world.setUp(&device, settings);
}

void WorldFixture::lookAtOrigin()
{
    world.camera->lookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 0);
}

int WorldFixture::addMesh(SceneFile& scene, RecordingDevice& device, const std::string& name,
                          std::initializer_list<int> materialIds)
{
    // This reference holds only until scene.meshes grows again; the loop appends to the mesh
    // itself. An empty id list still adds a mesh, without parts.
    Mesh& mesh = scene.meshes.emplace_back();
    for (int materialId : materialIds) {
        MeshPart& part = mesh.emplace_back();
        part.materialId = materialId;
        auto* geometry = static_cast<RecordingRenderable*>(device.createRenderable(0));
        geometry->name = name;
        // The part takes ownership here; the name was set through the raw pointer first.
        part.geometry.reset(geometry);
        part.geometry->setIndexCount(3);
        part.boundsMin = {-1, -1, -1};
        part.boundsMax = {1, 1, 1};
    }
    return static_cast<int>(scene.meshes.size()) - 1;
}

int WorldFixture::addMaterial(SceneFile& scene, PropertySet properties)
{
    scene.materials.push_back({{}, "material", std::move(properties)});
    return static_cast<int>(scene.materials.size()) - 1;
}

void WorldFixture::addObject(SceneFile& scene, int mesh, int material, const Vector3& position)
{
    scene.objects.push_back({mesh, material, {position, {}, 1}});
}

void WorldFixture::writeTexture(const std::string& name, uint8_t blue, uint8_t green, uint8_t red)
{
    std::ofstream file(assets / name, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int pixel = 0; pixel < 4; ++pixel)
        file.put(static_cast<char>(blue)).put(static_cast<char>(green)).put(static_cast<char>(red));
}

Log WorldFixture::drawn() const
{
    Log names;
    // Cuts off the five characters of "draw " and everything from the last space, so names may
    // contain spaces: in "draw red box 12" the last space is at 12, and 12 - 5 = 7 characters give
    // "red box".
    for (const std::string& line : device.linesStartingWith("draw "))
        names.push_back(line.substr(5, line.rfind(' ') - 5));
    return names;
}

}  // namespace QEL::test
