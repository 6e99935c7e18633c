// The attenuation volume each per-pixel way samples: the way of one pass per light has the
// volume's smaller levels to filter between; the one-pass way works the falloff out and
// samples no volume at all.
#include <gtest/gtest.h>

#include "world/Material.h"
#include "graphics/Texture3D.h"
#include "tests/world/WorldFixture.h"

namespace QEL::test {
namespace {

class AttenuationOfEachWay : public WorldFixture {
protected:
    // The volume bound as "attenuationMap" in the technique's pass.
    static const Texture3D* sampledVolume(Technique& technique)
    {
        SubPass& pass = technique.subPasses.front();
        for (ShaderConstant* constant : pass.pixelConstants)
            if (static_cast<RecordingConstant*>(constant)->name == "attenuationMap" && constant->value.texture &&
                constant->value.texture->kind() == Kind3D)
                return static_cast<const Texture3D*>(constant->value.texture);
        return nullptr;
    }
};

TEST_F(AttenuationOfEachWay, OnePassPerLightSamplesTheWholeChainAndOnePassForAllSamplesNone)
{
    const struct {
        const char* way;
        ShaderVersions versions;
        std::unique_ptr<Technique> Material::*technique;
        int levels;  // 8, 4, 2 and 1 texels a side; 0: no volume sampled
    } cases[] = {
        {"one pass per light", {11, 20}, &Material::lightingTechnique, 4},
        {"one pass for all lights", {30, 30}, &Material::combinedTechnique, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        device.versions = c.versions;
        World lit;
        lit.setAssetPath(assets.string() + "/");
        RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
        settings.glow = false;
        lit.setUp(&device, settings);
        Material material(lit, {});
        ASSERT_NE(material.*c.technique, nullptr);
        const Texture3D* volume = sampledVolume(*(material.*c.technique));
        if (c.levels == 0) {
            EXPECT_EQ(volume, nullptr);
            continue;
        }
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->mipmaps());
        ASSERT_EQ(volume->levelCount(), c.levels);
        for (int level = 0; level < c.levels; ++level) {
            EXPECT_EQ(volume->level(level).width(), 8 >> level) << level;
            EXPECT_EQ(volume->level(level).depth(), 8 >> level) << level;
        }
    }
}

}  // namespace
}  // namespace QEL::test
