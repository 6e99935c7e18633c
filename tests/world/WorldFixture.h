// A World on the recording device with a temporary asset folder, and scenes built in code:
// named unit boxes placed by scene objects.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "scene/SceneFile.h"
#include "world/World.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {

class WorldFixture : public DeviceTest {
protected:
    WorldFixture();
    ~WorldFixture() override;

    // setUp with the start-up settings of the game, in the given lighting mode.
    void setUpWorld(bool pixelLighting, bool glow = false, bool specular = true);
    // Looks from (0, 0, -10) at the origin.
    void lookAtOrigin();

    // Appends a mesh of one unit box part per material id, drawn as `name`; returns its index.
    static int addMesh(SceneFile& scene, RecordingDevice& device, const std::string& name,
                       std::initializer_list<int> materialIds = {0});
    static int addMaterial(SceneFile& scene, PropertySet properties = {});
    static void addObject(SceneFile& scene, int mesh, int material, const Vector3& position);

    // Writes a 2 x 2 24-bit TGA of one colour (bytes blue, green, red) into the asset folder.
    void writeTexture(const std::string& name, uint8_t blue = 255, uint8_t green = 255, uint8_t red = 255);
    // The names of the renderables drawn, in order.
    Log drawn() const;

    std::filesystem::path assets;
    World world;
};

}  // namespace QEL::test
