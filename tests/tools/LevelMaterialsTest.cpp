// Every content level is built from its own stone: no two levels share the texture of
// their walls (border and backdrop) or of anything the ninja stands on (every solid
// tile), each of those textures was generated, and the levels' main walls differ in
// colour, not only in name.
#include "tests/tools/AssetFiles.h"
#include "tools/LevelSource.h"
#include "tools/MaterialLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace QEL::tools {
namespace {

const std::string assetFolder = "assets/";

struct LevelTextures {
    std::string level;
    std::set<std::string> surfaces;  // diffuse maps of the walls and of every solid tile
    std::string mainWall;            // the border's diffuse map
    std::array<float, 3> mainWallTint{};
};

std::string diffuseMap(const MaterialLibrary& materials, const std::string& material)
{
    const Properties& properties = materials.properties(material);
    auto map = properties.find("diffusemap");
    return map == properties.end() ? std::string() : map->second;
}

std::array<float, 3> tintOf(const MaterialLibrary& materials, const std::string& material)
{
    const Properties& properties = materials.properties(material);
    auto colour = properties.find("diffusecolor");
    std::array<float, 3> tint{1, 1, 1};
    if (colour != properties.end()) {
        std::istringstream values(colour->second);
        for (float& channel : tint) {
            values >> channel;
            channel /= 255.0f;
        }
    }
    return tint;
}

std::vector<LevelTextures> contentLevels()
{
    const MaterialLibrary materials = MaterialLibrary::read("content/materials.txt");
    std::vector<LevelTextures> levels;
    for (int act = 1; act <= 6; ++act) {
        const std::string name = "level_act" + std::to_string(act);
        const LevelSource source = readLevel("content/levels/" + name + ".txt");
        LevelTextures level{name,
                            {diffuseMap(materials, source.border), diffuseMap(materials, source.backdrop)},
                            diffuseMap(materials, source.border),
                            tintOf(materials, source.border)};
        for (const auto& [character, declared] : source.cells)
            if (declared.kind == CellKind::Solid)
                level.surfaces.insert(diffuseMap(materials, declared.material));
        levels.push_back(level);
    }
    return levels;
}

// The mean colour of a texture as its material tints it, 0..1 per channel.
std::array<float, 3> meanColour(const std::string& texture, const std::array<float, 3>& tint)
{
    const test::DecodedTexture decoded = test::decodeTexture(assetFolder + texture);
    std::array<double, 3> sum{};
    for (uint32_t pixel : decoded.pixels)
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += (pixel >> (16 - 8 * channel)) & 0xff;
    std::array<float, 3> mean{};
    for (int channel = 0; channel < 3; ++channel)
        mean[channel] = float(sum[channel] / 255.0 / double(decoded.pixels.size())) * tint[channel];
    return mean;
}

TEST(LevelMaterials, NoTwoLevelsShareAWallOrFloorTexture)
{
    const std::vector<LevelTextures> levels = contentLevels();
    for (const LevelTextures& level : levels)
        for (const std::string& texture : level.surfaces) {
            EXPECT_FALSE(texture.empty()) << level.level << " has a surface without a diffuse map";
            EXPECT_TRUE(std::filesystem::is_regular_file(assetFolder + texture)) << level.level << ": " << texture;
        }
    for (size_t a = 0; a < levels.size(); ++a)
        for (size_t b = a + 1; b < levels.size(); ++b) {
            std::vector<std::string> shared;
            std::set_intersection(levels[a].surfaces.begin(), levels[a].surfaces.end(), levels[b].surfaces.begin(),
                                  levels[b].surfaces.end(), std::back_inserter(shared));
            EXPECT_TRUE(shared.empty()) << levels[a].level << " and " << levels[b].level << " share "
                                        << ::testing::PrintToString(shared);
        }
}

// Apart by a tenth of the colour cube's edge or more: a copy of a stone under a new name,
// or the same stone in a faintly different tint, does not make a place of its own.
TEST(LevelMaterials, MainWallsDifferInColour)
{
    const std::vector<LevelTextures> levels = contentLevels();
    std::vector<std::array<float, 3>> means;
    for (const LevelTextures& level : levels)
        means.push_back(meanColour(level.mainWall, level.mainWallTint));
    for (size_t a = 0; a < levels.size(); ++a)
        for (size_t b = a + 1; b < levels.size(); ++b) {
            float distance =
                std::hypot(means[a][0] - means[b][0], means[a][1] - means[b][1], means[a][2] - means[b][2]);
            EXPECT_GE(distance, 0.1f) << levels[a].level << " and " << levels[b].level;
        }
}

}  // namespace
}  // namespace QEL::tools
