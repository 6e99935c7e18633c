// The program list of the table tool against the code that asks for programs: the World, its
// materials of every kind, the glow and the particle fog, in every per-pixel configuration,
// on the recording device. A program asked for here and missing from the list would be a
// compile error in a build that has only the prebuilt table.
#include "graphics/GpuProgram.h"
#include "graphics/ParticleRenderer.h"
#include "tests/world/WorldFixture.h"
#include "tools/shadertable/GamePrograms.h"
#include "world/GlowEffect.h"
#include "world/Material.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace QEL::test {
namespace {

using Request = std::tuple<std::string, std::string, std::string>;  // source, entry, profile

// Splits the pairs into single programs, so one that is shared by several pairs is kept once.
// Matching is by the exact text of source, entry and profile: a single different character in a
// generated source counts as another program.
std::set<Request> listedRequests()
{
    std::set<Request> requests;
    for (const shadertable::PairRequest& pair : shadertable::gameProgramPairs("."))
        for (const shadertable::ProgramRequest* request : {&pair.vertex, &pair.pixel})
            requests.emplace(request->source, request->entry, request->profile);
    return requests;
}

struct Configuration {
    int pixelShaderVersion;  // 30 combines lights and takes the fast glow
    bool specular;
};

class GameProgramRequests : public WorldFixture, public ::testing::WithParamInterface<Configuration> {
protected:
    // A null program passes without being counted, since a pass may lack one. The cast holds only
    // for programs made by the recording device.
    void expectListed(GpuProgram* program, const std::string& where)
    {
        if (!program)
            return;
        const auto& recorded = static_cast<const RecordingProgram&>(*program);
        // Leaves this function when the profile is unknown, which keeps the lookups below from
        // dereferencing null.
        ASSERT_NE(findShaderProfile(recorded.profile), nullptr) << where;
        ++checked;
        EXPECT_TRUE(listed.count({recorded.source, recorded.entry, findShaderProfile(recorded.profile)->text}))
            << where << ": " << recorded.entry << " " << findShaderProfile(recorded.profile)->text << " of\n"
            << recorded.source.substr(0, 300);
    }

    void expectListed(Pass& pass, const std::string& where)
    {
        expectListed(pass.getVertexProgram(), where);
        expectListed(pass.getPixelProgram(), where);
    }

    // A technique the material did not build is null and is skipped; the count at the end of the
    // test notices if too many are missing.
    void expectListed(const std::unique_ptr<Technique>& technique, const std::string& where)
    {
        if (technique)
            for (SubPass& pass : technique->subPasses)
                expectListed(pass, where);
    }

    // Built afresh for each configuration, because gtest makes a new fixture object for every test
    // instance.
    const std::set<Request> listed = listedRequests();
    int checked = 0;
};

// Material keys that choose programs or their options, each on or off.
const char* const switches[] = {"diffusemap", "normalmap", "specularmap", "emissivemap", "additive", "alphatested"};

// Bit i of `combination` turns on switches[i]. For example 5, binary 101, sets diffusemap to
// "diffusemap.tga" and specularmap to "specularmap.tga"; the two flags get "true" instead of a
// file name.
PropertySet materialOf(unsigned combination)
{
    PropertySet properties;
    for (size_t i = 0; i < std::size(switches); ++i) {
        if (!((combination >> i) & 1))
            continue;
        const std::string key = switches[i];
        properties[key] = key == "additive" || key == "alphatested" ? "true" : key + ".tga";
    }
    return properties;
}

TEST_P(GameProgramRequests, EveryProgramAskedForIsListed)
{
    // Set before setUpWorld, so the world is built under the version being tested.
    device.versions = {GetParam().pixelShaderVersion, GetParam().pixelShaderVersion};
    setUpWorld(true, true, GetParam().specular);
    // These file names must equal the values materialOf gives to the map keys.
    for (const char* key : {"diffusemap", "normalmap", "specularmap", "emissivemap"})
        writeTexture(std::string(key) + ".tga");
    ASSERT_NE(world.glowEffect(), nullptr);
    const GlowEffect& glow = *world.glowEffect();
    for (GpuProgram* program :
         {glow.blurVertexProgram.get(), glow.blurPixelProgram.get(), glow.quadVertexProgram.get(),
          glow.quadPixelProgram.get(), glow.compositeVertexProgram.get(), glow.compositePixelProgram.get()})
        expectListed(program, "glow");
    expectListed(*world.particles, "particle fog");

    // Six switches give 1 << 6 = 64 combinations, from no key at all to all of them.
    for (unsigned combination = 0; combination < 1u << std::size(switches); ++combination) {
        Material material(world, materialOf(combination));
        const std::string where = "material " + std::to_string(combination);
        // Pointers are listed because unique_ptr cannot be copied into an initializer list.
        for (const auto* technique : {&material.lightingTechnique, &material.combinedTechnique, &material.fogTechnique,
                                      &material.depthTechnique, &material.emissiveTechnique})
            expectListed(*technique, where);
    }
    // Guards against passing with nothing compared. The count includes repeats as well as the glow
    // and particle programs, and must exceed 192, three for each of the 64 materials.
    EXPECT_GT(checked, 64 * 3) << "the materials compiled fewer programs than they should";
}

INSTANTIATE_TEST_SUITE_P(Configurations, GameProgramRequests,
                         ::testing::Values(Configuration{20, false}, Configuration{20, true}, Configuration{30, false},
                                           Configuration{30, true}),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             // gtest needs unique names made of letters, digits and underscores;
                             // this yields "ps20Plain" or "ps30Specular".
                             return "ps" + std::to_string(info.param.pixelShaderVersion) +
                                    (info.param.specular ? "Specular" : "Plain");
                         });

}  // namespace
}  // namespace QEL::test
