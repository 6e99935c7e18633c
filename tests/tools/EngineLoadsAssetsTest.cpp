// Loads every generated scene and texture through the engine's own readers, on the
// recording render device.

#include "scene/SceneFile.h"
#include "graphics/Texture2D.h"
#include "graphics/TextureObject.h"
#include "tests/graphics/RecordingDevice.h"
#include "tests/tools/SceneReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QEL::test {
namespace {

namespace fs = std::filesystem;

// Searches the assets folder below the working directory, without its subfolders and in no fixed
// order. Matching is case-sensitive and needs at least one character before the suffix. A name
// that fits two suffixes would be listed twice, so callers pass suffixes that exclude each other.
std::vector<std::string> assetsEndingWith(std::initializer_list<std::string> suffixes)
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator("assets"))
        for (const std::string& suffix : suffixes) {
            std::string name = entry.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                paths.push_back("assets/" + name);
        }
    return paths;
}

class EngineLoadsAssets : public DeviceTest {};

TEST_F(EngineLoadsAssets, EverySceneLoadsWithAllItsRecords)
{
    std::vector<std::string> scenes = assetsEndingWith({".qel3d", ".QEL3D"});
    // The count is exact, so adding or removing a scene means changing it here too.
    ASSERT_EQ(scenes.size(), 19u);
    for (const std::string& path : scenes) {
        SCOPED_TRACE(path);
        SceneFile scene;
        scene.load(&device, path);
        // The tools' own reader parses the same file a second time, and its counts are what the
        // engine's result is measured against.
        tools::SceneData written = tools::test::readSceneFile(path).data;
        ASSERT_EQ(scene.meshes.size(), written.meshes.size()) << "an empty scene means a rejected header";
        EXPECT_EQ(scene.materials.size(), written.materials.size());
        EXPECT_EQ(scene.objects.size(), written.objects.size());
        EXPECT_EQ(scene.lights.size(), written.lights.size());
        // Equal sizes are asserted, not just expected, because the loop below indexes both lists.
        ASSERT_EQ(scene.entityRecords.size(), written.entityRecords.size());
        for (size_t i = 0; i < scene.entityRecords.size(); ++i)
            EXPECT_EQ(scene.entityRecords[i].typeName, written.entityRecords[i].typeName);
    }
}

TEST_F(EngineLoadsAssets, EveryTextureDecodesIntoATexture)
{
    std::vector<std::string> textures = assetsEndingWith({".tga", ".qel.texture"});
    // Without a lower bound, an empty folder would pass the loop untested.
    ASSERT_GE(textures.size(), 40u);
    for (const std::string& path : textures) {
        TextureObject texture;
        texture.loadFile(path);
        // A failed load shows as a null texture, and the assertion stops the test before the width
        // is read through it.
        ASSERT_NE(texture.texture, nullptr) << path;
        EXPECT_GE(texture.texture->width(), 32) << path;
    }
}

}  // namespace
}  // namespace QEL::test
