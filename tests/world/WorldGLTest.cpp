// The World drawn for real: the "d3d9" module on OpenGL under Xvfb, scenes written as
// scene files byte by byte, and the back buffer read back and compared with colours
// derived from the lighting, fog and glow formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "collision/Camera.h"
#include "scene/SceneFile.h"
#include "world/FlipBook.h"
#include "graphics/RenderDevice.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "platform/gpu/opengl/GLStatistics.h"
#include "render_d3d9/ModuleState.h"
#include "tests/world/GridScene.h"
#include "tests/world/ModuleDevice.h"
#include "tests/graphics/ReportedVersionsDevice.h"

namespace QEL::test {
namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// Vertex lighting, and per-pixel lighting by either technique: one additive pass per light
// (what a device reporting pixel shader 2.0 gets) or one pass per object (this device).
enum class Lighting { Vertex, PerLight, Combined };

std::string lightingName(const ::testing::TestParamInfo<Lighting>& info)
{
    const char* const names[] = {"Vertex", "PerLight", "Combined"};
    return names[static_cast<int>(info.param)];
}

const auto AllLighting = ::testing::Values(Lighting::Vertex, Lighting::PerLight, Lighting::Combined);
const auto PixelLighting = ::testing::Values(Lighting::PerLight, Lighting::Combined);

class WorldGL : public ::testing::Test {
protected:
    WorldGL()
        : assets(std::filesystem::path(::testing::TempDir()) /
                 ("qel_world_gl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::create_directories(assets);
    }

    ~WorldGL() override
    {
        world.reset();
        std::filesystem::remove_all(assets);
    }

    void makeWorld(Lighting lighting, bool glow = false)
    {
        RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
        settings.pixelLighting = lighting != Lighting::Vertex;
        settings.glow = glow;
        world = std::make_unique<World>();
        world->clearColour = {0, 0, 0, 1};
        world->setUp(lighting == Lighting::PerLight ? pixelShader20.get() : device, settings);
        ASSERT_EQ(world->combinesLights(), lighting == Lighting::Combined);
        world->setAssetPath(assets.string() + "/");
        world->camera->setPerspective(60, 4.0f / 3.0f, 1, 1000);
        world->camera->lookAt({0, 0, -60}, {0, 0, 0}, {0, 1, 0}, 0);
    }

    void writeTexture(const std::string& name, const Colour& colour) { test::writeTexture(assets / name, colour); }

    std::unique_ptr<SceneInstance> instantiate(const std::string& name)
    {
        return std::unique_ptr<SceneInstance>(world->instantiate(*world->getScene(name)));
    }

    void renderFrame()
    {
        world->renderFrame();
        image = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
        ASSERT_EQ(image.size(), static_cast<size_t>(Width * Height * 4));
    }

    // The pixel showing world point p.
    std::array<int, 2> pixelOf(const Vector3& p) const
    {
        Vector4 clip = transform(toVector4(p, 1), world->camera->viewProjection());
        return {static_cast<int>((clip.x / clip.w + 1) / 2 * Width),
                static_cast<int>((1 - clip.y / clip.w) / 2 * Height)};
    }

    Colour colourAt(int x, int y) const
    {
        const uint8_t* rgba = &image[static_cast<size_t>(y * Width + x) * 4];
        return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f};
    }

    Colour colourAt(const Vector3& p) const
    {
        auto [x, y] = pixelOf(p);
        return colourAt(x, y);
    }

    void expectColour(const Colour& actual, const Colour& expected, const std::string& where, float tolerance = 4) const
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[c] * 255, expected[c] * 255, tolerance) << where << ", channel " << c;
    }

    ModuleDevice gl{Width, Height};
    RenderDevice* device = gl.device;
    std::unique_ptr<ReportedVersionsDevice>& pixelShader20 = gl.pixelShader20;
    std::filesystem::path assets;
    std::unique_ptr<World> world;
    std::vector<uint8_t> image;
};

// The wall of the lighting tests: 80 x 80 units at z = 0 in 16 x 16 cells, white, lit by
// grey lights 10 units in front of it that reach 30 units.
constexpr float LightHeight = 10;
constexpr float LightRadius = 30;
constexpr float LightGrey = 0.25f;

// The fixed-function light: 1 / (1 + a2 d^2) with a2 = 3.1 / radius^2, cut at 0.9 radius;
// the diffuse stage takes texture x light as it is, as per-pixel lighting does.
float vertexLit(float lateral)
{
    float distance = std::hypot(lateral, LightHeight);
    if (distance > 0.9f * LightRadius)
        return 0;
    float attenuation2 = 3.1f / (LightRadius * LightRadius);
    float lambert = LightHeight / distance;
    return LightGrey * lambert / (1 + attenuation2 * distance * distance);
}

// One texel of the attenuation volume as stored (8 bits), and the volume sampled linearly
// at a light-space offset (the distance along each axis over the radius).
float attenuationTexel(int x, int y, int z)
{
    float base = 1 - std::sqrt(static_cast<float>(x * x + y * y + z * z)) / 7;
    return std::floor((base > 0 ? std::pow(base, 0.8f) : 0) * 255) / 255;
}

float sampleAttenuation(float u, float v, float w)
{
    auto axis = [](float coordinate, int& low, float& weight) {
        float texel = std::min(coordinate, 1.0f) * 8 - 0.5f;
        low = static_cast<int>(std::floor(texel));
        weight = texel - static_cast<float>(low);
    };
    int x0, y0, z0;
    float wx, wy, wz;
    axis(u, x0, wx);
    axis(v, y0, wy);
    axis(w, z0, wz);
    auto texel = [](int x, int y, int z) {
        auto clampAxis = [](int i) { return i < 0 ? -i - 1 : std::min(i, 7); };  // mirrored once, then clamped
        return attenuationTexel(clampAxis(x), clampAxis(y), clampAxis(z));
    };
    float sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        int dx = corner & 1, dy = (corner >> 1) & 1, dz = (corner >> 2) & 1;
        float weight = (dx ? wx : 1 - wx) * (dy ? wy : 1 - wy) * (dz ? wz : 1 - wz);
        sum += weight * texel(x0 + dx, y0 + dy, z0 + dz);
    }
    return sum;
}

// Texture x diffuse colour x light x attenuation x N.L.
float pixelLit(float lateral)
{
    float distance = std::hypot(lateral, LightHeight);
    float lambert = LightHeight / distance;
    return LightGrey * lambert * sampleAttenuation(std::abs(lateral) / LightRadius, 0, LightHeight / LightRadius);
}

// The wall's grey at x when lights stand in front of it at each of lightXs: the lights add
// up, and the sum saturates. Vertex lighting does so at the wall's vertices, every 5 units,
// and blends between them.
float wallGrey(Lighting lighting, const std::vector<float>& lightXs, float x)
{
    auto litAt = [&](float at) {
        float sum = 0;
        for (float lightX : lightXs)
            sum += lighting == Lighting::Vertex ? vertexLit(at - lightX) : pixelLit(at - lightX);
        return std::min(sum, 1.0f);
    };
    if (lighting != Lighting::Vertex)
        return litAt(x);
    const float cell = 5;
    const float left = std::floor(x / cell) * cell, share = (x - left) / cell;
    return (1 - share) * litAt(left) + share * litAt(left + cell);
}

class LitWall : public WorldGL, public ::testing::WithParamInterface<Lighting> {
protected:
    void drawWall(Lighting lighting, PropertySet material = {}, const std::vector<float>& lightXs = {0},
                  float lightGrey = LightGrey)
    {
        makeWorld(lighting);
        writeTexture("white.tga", {1, 1, 1});
        material.insert({{"diffusemap", "white.tga"}, {"diffusecolor", "255 255 255"}});
        std::vector<SceneLight> lights;
        for (float x : lightXs)
            lights.push_back({{x, 0, -LightHeight}, {lightGrey, lightGrey, lightGrey}, LightRadius});
        SceneWriter().write(assets / "wall.qel3d", {{40, 16, {0, 0, 0}, material}}, lights);
        world->clearColour = {0, 0, 1, 1};
        scene = instantiate("wall.qel3d");
        renderFrame();
    }

    std::unique_ptr<SceneInstance> scene;
};

TEST_P(LitWall, IsBrightNearTheLightDimmerAwayAndDarkBeyondItsReach)
{
    drawWall(GetParam());
    for (float lateral : {0.0f, 10.0f, 20.0f}) {
        float grey = wallGrey(GetParam(), {0}, lateral);
        expectColour(colourAt({lateral, 0, 0}), {grey, grey, grey}, "at " + std::to_string(lateral));
    }
    expectColour(colourAt({35, 0, 0}), {0, 0, 0}, "beyond the light's reach");
    expectColour(colourAt(10, 240), {0, 0, 1}, "beside the wall");
}

// Where both lights reach, the wall takes the sum of the two.
TEST_P(LitWall, TwoLightsAddUp)
{
    const std::vector<float> lightXs{-12, 12};
    drawWall(GetParam(), {}, lightXs);
    for (float x : {-12.0f, 0.0f, 6.0f, 20.0f}) {
        float grey = wallGrey(GetParam(), lightXs, x);
        expectColour(colourAt({x, 0, 0}), {grey, grey, grey}, "at " + std::to_string(x));
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, LitWall, AllLighting, lightingName);

// The light that vertex lighting spreads over the wall is the light that per-pixel lighting
// spreads: both pictures hold the same sum of grey (within 3 %), however each shapes it.
TEST_F(LitWall, VertexLightingLightsTheWallAsMuchAsPerPixelLighting)
{
    auto sumOfRed = [this](Lighting lighting) {
        scene.reset();
        drawWall(lighting, {}, {0}, 1);
        double sum = 0;
        for (size_t i = 0; i < image.size(); i += 4)
            sum += image[i];
        return sum;
    };
    const double perPixel = sumOfRed(Lighting::Combined);
    EXPECT_NEAR(sumOfRed(Lighting::Vertex) / perPixel, 1, 0.03);
}

using PixelLitWall = LitWall;

// A flat normal map (in tangent space) leaves the lighting as the vertex normals give it,
// and a half-grey specular map adds a Blinn-Phong highlight of exponent shininess x 100.
TEST_P(PixelLitWall, NormalAndSpecularMapsAddTheHighlight)
{
    const float specularGrey = 0.5f;
    const float exponent = 50;
    writeTexture("flat.tga", {0.5f, 0.5f, 1});
    writeTexture("shine.tga", {specularGrey, specularGrey, specularGrey});
    drawWall(GetParam(), {{"normalmap", "flat.tga"}, {"specularmap", "shine.tga"}, {"shininess", "0.5"}});
    const Vector3 light{0, 0, -LightHeight}, eye{0, 0, -60}, normal{0, 0, -1};
    for (float lateral : {0.0f, 3.0f, 10.0f}) {
        Vector3 point{lateral, 0, 0};
        Vector3 halfway = normalise(normalise(light - point) + normalise(eye - point));
        float highlight = specularGrey * std::pow(dot(normal, halfway), exponent);
        float lambert = LightHeight / std::hypot(lateral, LightHeight);
        float grey = pixelLit(lateral) * (lambert + highlight) / lambert;
        expectColour(colourAt(point), {grey, grey, grey}, "at " + std::to_string(lateral));
    }
}

INSTANTIATE_TEST_SUITE_P(BothTechniques, PixelLitWall, PixelLighting, lightingName);

// exp² fog: the share of the surface's own colour left at distance d.
float clearness(float distance, float density)
{
    return std::exp(-(distance * density) * (distance * density));
}

using FoggedGrids = LitWall;

// White, self-lit grids, one near, one far and one off to the side, fogged by their
// distance from the eye (not their depth). Per-pixel lighting fades them towards the clear
// colour; vertex lighting towards 1.8 times it, the colour that the per-pixel glow lifts
// fogged surfaces to.
TEST_P(FoggedGrids, FarSurfacesFadeTowardsTheFogColour)
{
    const float density = 0.006f;
    const Colour clear{0.2f, 0.3f, 0.4f};
    const Vector3 eye{0, 0, -60}, nearCentre{-10, 0, -45}, farCentre{30, 0, 100}, sideCentre{-40, 12, 0};
    makeWorld(GetParam());
    world->clearColour = {clear[0], clear[1], clear[2], 1};
    world->fogDensity = density;
    writeTexture("white.tga", {1, 1, 1});
    const PropertySet selfLit{{"emissivemap", "white.tga"}};
    SceneWriter().write(assets / "fog.qel3d",
                        {{2, 1, nearCentre, selfLit}, {20, 1, farCentre, selfLit}, {2, 1, sideCentre, selfLit}});
    scene = instantiate("fog.qel3d");
    renderFrame();

    const float fogLift = GetParam() == Lighting::Vertex ? 1.8f : 1;
    for (const Vector3& centre : {nearCentre, farCentre, sideCentre}) {
        float distance = length(centre - eye);
        float surface = clearness(distance, density);
        Colour expected;
        for (int c = 0; c < 3; ++c)
            expected[c] = surface + (1 - surface) * fogLift * clear[c];
        expectColour(colourAt(centre), expected, "at distance " + std::to_string(distance));
    }
    expectColour(colourAt(10, 10), clear, "background");
}

INSTANTIATE_TEST_SUITE_P(AllModes, FoggedGrids, AllLighting, lightingName);

using AdditiveSurface = LitWall;

// An additive material (the exit gate's kind) adds its texture to what lies behind it, and
// fades to black rather than to the fog colour, since it adds light.
TEST_P(AdditiveSurface, AddsItsTextureFadedByTheFog)
{
    const float density = 0.006f;
    const Colour clear{0.1f, 0.2f, 0.4f}, glow{0.5f, 0.25f, 0.125f};
    const Vector3 eye{0, 0, -60}, centre{15, 5, 40};
    makeWorld(GetParam());
    world->clearColour = {clear[0], clear[1], clear[2], 1};
    world->fogDensity = density;
    writeTexture("gate.tga", glow);
    SceneWriter().write(assets / "gate.qel3d", {{10, 1, centre, {{"additive", "true"}, {"diffusemap", "gate.tga"}}}});
    scene = instantiate("gate.qel3d");
    renderFrame();

    float surface = clearness(length(centre - eye), density);
    expectColour(colourAt(centre),
                 {clear[0] + glow[0] * surface, clear[1] + glow[1] * surface, clear[2] + glow[2] * surface},
                 "on the surface");
    expectColour(colourAt(10, 10), clear, "background");
}

INSTANTIATE_TEST_SUITE_P(AllModes, AdditiveSurface, AllLighting, lightingName);

// One scene drawn by both per-pixel techniques: coloured lights on a bumpy, shiny wall
// turned away from the camera, and a glowing panel before it, in fog. The one-pass
// technique must show the picture of the per-light passes.
class Techniques : public WorldGL, public ::testing::WithParamInterface<int> {
protected:
    std::vector<uint8_t> draw(Lighting lighting)
    {
        scene.reset();
        makeWorld(lighting);
        world->clearColour = {0.1f, 0.15f, 0.2f, 1};
        world->fogDensity = 0.004f;
        scene = instantiate("scene.qel3d");
        renderFrame();
        return image;
    }

    void writeScene(int lightCount)
    {
        writeTexture("stone.tga", {0.8f, 0.7f, 0.6f});
        // A normal tilted towards +x and +y, in tangent space.
        writeTexture("bumps.tga", {0.65f, 0.6f, 0.965f});
        writeTexture("shine.tga", {0.6f, 0.6f, 0.6f});
        writeTexture("ember.tga", {0.3f, 0.1f, 0});
        const PropertySet wall{{"diffusemap", "stone.tga"},
                               {"normalmap", "bumps.tga"},
                               {"specularmap", "shine.tga"},
                               {"shininess", "0.3"},
                               {"diffusecolor", "255 230 200"}};
        const PropertySet panel{
            {"diffusemap", "stone.tga"}, {"emissivemap", "ember.tga"}, {"diffusecolor", "255 255 255"}};
        // 25 degrees about y.
        const std::array<float, 4> turned{std::cos(0.2182f), 0, std::sin(0.2182f), 0};
        // Eight lights fill one draw of the one-pass technique; eleven need a second.
        const std::vector<SceneLight> lights{
            {{-15, 5, -15}, {0.6f, 0.3f, 0.2f}, 35},   {{15, -5, -15}, {0.2f, 0.5f, 0.3f}, 30},
            {{0, 15, -15}, {0.3f, 0.3f, 0.6f}, 40},    {{25, 10, -15}, {0.4f, 0.4f, 0.1f}, 25},
            {{-25, -10, -12}, {0.2f, 0.2f, 0.3f}, 30}, {{5, 5, -12}, {0.1f, 0.2f, 0.1f}, 30},
            {{-5, -15, -10}, {0.2f, 0.1f, 0.1f}, 30},  {{10, 15, -10}, {0.1f, 0.1f, 0.2f}, 30},
            {{-10, 0, -10}, {0.1f, 0.1f, 0.1f}, 30},   {{20, -15, -10}, {0.15f, 0.1f, 0.1f}, 30},
            {{0, -5, -10}, {0.1f, 0.15f, 0.1f}, 30}};
        SceneWriter().write(assets / "scene.qel3d", {{40, 16, {0, 0, 0}, wall, turned}, {8, 2, {-20, 10, -5}, panel}},
                            {lights.begin(), lights.begin() + lightCount});
    }

    std::unique_ptr<SceneInstance> scene;
};

// The one-pass technique works the falloff and the highlight out in cheaper ways; per
// channel its picture stays within a mean of 1/255 of the per-light passes, 6/255 at the
// 99.9th percentile and 16/255 at most.
TEST_P(Techniques, DrawTheSamePicture)
{
    writeScene(GetParam());
    const std::vector<uint8_t> perLight = draw(Lighting::PerLight);
    const std::vector<uint8_t> combined = draw(Lighting::Combined);
    std::vector<int> differences;
    size_t lit = 0;
    for (size_t i = 0; i < perLight.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            differences.push_back(std::abs(perLight[i + c] - combined[i + c]));
        lit += perLight[i] > 60 ? 1 : 0;
    }
    EXPECT_GT(lit, static_cast<size_t>(Width * Height / 20)) << "the lights reach a good part of the picture";
    std::sort(differences.begin(), differences.end());
    const double sum = std::accumulate(differences.begin(), differences.end(), 0.0);
    EXPECT_LE(sum / static_cast<double>(differences.size()), 1.0) << "mean";
    EXPECT_LE(differences[differences.size() * 999 / 1000], 6) << "99.9th percentile";
    EXPECT_LE(differences.back(), 16) << "most";
}

INSTANTIATE_TEST_SUITE_P(LightCounts, Techniques, ::testing::Values(1, 2, 4, 8, 11));

// A square that shines with 0.4 grey (an emissive map over a black diffuse map), 138
// pixels across in the middle of a black screen.
class Glow : public WorldGL {
protected:
    void drawSquare(bool glow)
    {
        makeWorld(Lighting::Combined, glow);
        writeTexture("black.tga", {0, 0, 0});
        writeTexture("grey.tga", {0.4f, 0.4f, 0.4f});
        SceneWriter().write(assets / "square.qel3d",
                            {{10, 1, {0, 0, 0}, {{"diffusemap", "black.tga"}, {"emissivemap", "grey.tga"}}}});
        scene = instantiate("square.qel3d");
        renderFrame();
        edge = pixelOf({10, 0, 0})[0];
    }

    std::unique_ptr<SceneInstance> scene;
    int edge = 0;
};

TEST_F(Glow, OffShowsTheEmissiveSurfaceAlone)
{
    drawSquare(false);
    expectColour(colourAt({0, 0, 0}), {0.4f, 0.4f, 0.4f}, "inside");
    expectColour(colourAt(edge + 10, 240), {0, 0, 0}, "just outside");
}

// On: the frame is dimmed to 0.8 and the blurred glow target (0.2 x frame + the emissive
// surface) is added, so the middle of the square shows 0.8 x 0.4 + 1.2 x 0.4, and the
// light bleeds past its edge.
TEST_F(Glow, OnBrightensTheSurfaceAndBleedsPastItsEdge)
{
    drawSquare(true);
    expectColour(colourAt({0, 0, 0}), {0.8f, 0.8f, 0.8f}, "inside", 8);
    Colour bleed = colourAt(edge + 10, 240);
    EXPECT_GT(bleed[0], 0.05f) << "just outside";
    EXPECT_LT(bleed[0], 0.4f) << "just outside";
    expectColour(colourAt(20, 240), {0, 0, 0}, "far from the square");
}

using WarmedUp = LitWall;

// A warm-up with nothing in view readies the programs of every surface: a frame that then
// shows them, with fewer lights than the scene has, links none.
TEST_P(WarmedUp, FramesLinkNoProgramAfterTheWarmUp)
{
    makeWorld(GetParam(), true);
    writeTexture("white.tga", {1, 1, 1});
    writeTexture("gate.tga", {0.5f, 0.25f, 0.125f});
    const PropertySet wall{{"diffusemap", "white.tga"}, {"emissivemap", "gate.tga"}, {"diffusecolor", "255 255 255"}};
    const Vector3 grey{LightGrey, LightGrey, LightGrey};
    SceneWriter().write(
        assets / "warm.qel3d",
        {{40, 4, {0, 0, 0}, wall}, {10, 1, {0, 0, -5}, {{"additive", "true"}, {"diffusemap", "gate.tga"}}}},
        {{{0, 0, -LightHeight}, grey, LightRadius}, {{5000, 0, -LightHeight}, grey, LightRadius}});
    world->fogDensity = 0.002f;
    scene = instantiate("warm.qel3d");
    world->camera->lookAt({0, 0, -60}, {0, 0, -200}, {0, 1, 0}, 0);
    world->warmUp();
    const uint64_t linked = gpu::glStatistics(*d3d9::module().d3dDevice)->programsLinked;

    world->camera->lookAt({0, 0, -60}, {0, 0, 0}, {0, 1, 0}, 0);
    renderFrame();
    EXPECT_EQ(gpu::glStatistics(*d3d9::module().d3dDevice)->programsLinked, linked);
}

INSTANTIATE_TEST_SUITE_P(AllModes, WarmedUp, AllLighting, lightingName);

// The glow worked through by hand along one row of a screen whose left side shines with
// 0.4 grey (emissive over black) and whose right side is black: every pass of the glow is
// followed in 8-bit steps from the frame drawn without glow, and the row drawn with glow
// must match it pixel by pixel near the edge, where both the 0.8 / 0.2 split and the shape
// of the blur show. Per-light lighting comes with the reference glow, the one-pass
// technique with the fast glow.
class GlowEdge : public Glow, public ::testing::WithParamInterface<Lighting> {
protected:
    static constexpr int TargetWidth = 128;  // the glow targets of a 640 x 480 screen: 128 x 64
    static constexpr int Row = 240;
    using Line = std::array<float, TargetWidth>;  // one row of a glow target, 0..255

    // The left side reaches 3.5 pixels past the middle of the screen: the glow target's
    // texel j then shows the frame's pixel 5j + 2 in the copy and in the emissive pass alike.
    void drawEdge(bool glow)
    {
        scene.reset();  // its objects are in the World made before
        makeWorld(GetParam(), glow);
        writeTexture("black.tga", {0, 0, 0});
        writeTexture("grey.tga", {0.4f, 0.4f, 0.4f});
        const float edge = 3.5f / (Width / 2.0f) * 60 * std::tan(3.14159265f / 6) * Width / Height;
        SceneWriter().write(assets / "edge.qel3d",
                            {{100, 1, {edge - 100, 0, 0}, {{"diffusemap", "black.tga"}, {"emissivemap", "grey.tga"}}}});
        scene = instantiate("edge.qel3d");
        renderFrame();
    }

    std::vector<float> row() const
    {
        std::vector<float> values;
        for (int x = 0; x < Width; ++x)
            values.push_back(colourAt(x, Row)[0] * 255);
        return values;
    }

    static float quantised(float value) { return std::round(std::clamp(value, 0.0f, 255.0f)); }

    // The filtered read at texel position t (texel centres at whole numbers), wrapping.
    static float sample(const Line& line, float t)
    {
        const float below = std::floor(t);
        const float f = t - below;
        const auto at = [&line](int i) {
            return line[static_cast<size_t>((i % TargetWidth + TargetWidth) % TargetWidth)];
        };
        return (1 - f) * at(static_cast<int>(below)) + f * at(static_cast<int>(below) + 1);
    }

    // A row blur centred on texel position t: eight taps 0.5, 1.5, 2.5 and 3.5 spacings
    // either side, a spacing being half of 0.019 in texture units, with the Gaussian
    // weights of the glow shader.
    static float blurAt(const Line& line, float t)
    {
        const float spacing = 0.019f * 0.5f * TargetWidth;
        const float weights[4] = {0.2020f, 0.1574f, 0.0955f, 0.0451f};
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            const float offset = (static_cast<float>(k) + 0.5f) * spacing;
            sum += weights[k] * (sample(line, t - offset) + sample(line, t + offset));
        }
        return sum;
    }

    // One row pass of the blur at the target's size, centred on each texel. A column pass
    // leaves a row that is the same all the way down as it is (the weights sum to one).
    static Line blurRow(const Line& line)
    {
        Line blurred{};
        for (int i = 0; i < TargetWidth; ++i)
            blurred[static_cast<size_t>(i)] = quantised(blurAt(line, static_cast<float>(i)));
        return blurred;
    }

    // The row with glow from the row without: target = 0.2 x frame + emissive, blurred by
    // columns and rows, by columns again, and by rows: either at the target's size and then
    // read once per pixel (fast), or over the whole frame (reference). Pixel x reaches the
    // target at x / 640, a full-screen quad's coordinate, and both read half a texel on from
    // there (texel position x / 5). The glow is added to 0.8 x frame: the blend's constant
    // factor (fast) or the frame dimmed by a quad beforehand (reference).
    std::vector<float> expectedGlow(const std::vector<float>& frame) const
    {
        Line target{};
        for (int j = 0; j < TargetWidth; ++j) {
            const float shown = frame[static_cast<size_t>(5 * j + 2)];
            target[static_cast<size_t>(j)] = quantised(quantised(shown * 51 / 255) + shown);
        }
        target = blurRow(target);
        const bool fast = GetParam() == Lighting::Combined;
        if (fast)
            target = blurRow(target);
        std::vector<float> expected;
        for (int x = 0; x < Width; ++x) {
            const float t = static_cast<float>(x) * TargetWidth / Width;
            const float shown = frame[static_cast<size_t>(x)];
            expected.push_back(fast ? quantised(sample(target, t) + shown * 204 / 255)
                                    : quantised(blurAt(target, t) + quantised(shown * 204 / 255)));
        }
        return expected;
    }
};

TEST_P(GlowEdge, FollowsTheSplitAndTheBlurAcrossAnEdge)
{
    drawEdge(false);
    const std::vector<float> frame = row();
    ASSERT_NEAR(frame[300], 102, 1) << "the shining side";
    ASSERT_NEAR(frame[340], 0, 1) << "the dark side";
    const std::vector<float> expected = expectedGlow(frame);

    drawEdge(true);
    const std::vector<float> shown = row();
    for (int x = 270; x < 380; ++x)
        EXPECT_NEAR(shown[static_cast<size_t>(x)], expected[static_cast<size_t>(x)], 1.5) << "pixel " << x;
    EXPECT_GT(expected[330], 20) << "the glow reaches past the edge";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, GlowEdge, PixelLighting, lightingName);

// Seven frames, each a self-lit square of its own red level, played as the player's run.
TEST_F(WorldGL, FlipBookShowsTheFrameOfItsClock)
{
    makeWorld(Lighting::Vertex);
    FlipBook book;
    for (int frame = 0; frame < 7; ++frame) {
        std::string name = "frame" + std::to_string(frame);
        writeTexture(name + ".tga", {static_cast<float>(frame + 1) * 30 / 255, 0, 0});
        SceneWriter().write(assets / (name + ".qel3d"), {{10, 1, {0, 0, 0}, {{"emissivemap", name + ".tga"}}}});
        book.addFrame(*world, name + ".qel3d");
    }
    book.framesPerSecond = 8;
    book.firstFrame = 3;
    book.lastFrame = 6;
    std::vector<int> shown;
    for (int step = 0; step < 10; ++step) {
        book.advance(1.0f / 16, {{0, 0, 0}, {}, 1});
        renderFrame();
        shown.push_back(static_cast<int>(std::lround(colourAt(320, 240)[0] * 255 / 30)) - 1);
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 4, 4, 5, 5, 6, 6, 3, 3, 4}));
}

}  // namespace
}  // namespace QEL::test
