// The World drawn for real: the "d3d9" module on OpenGL under Xvfb, scenes written as
// scene files byte by byte, and the back buffer read back and compared with colours
// derived from the lighting, fog and glow formulas.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "collision/Camera.h"
#include "game_framework/SceneFile.h"
#include "graphics/FlipBook.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/SceneInstance.h"
#include "graphics/World.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"
#include "tests/game_framework/SceneBytes.h"

namespace QEL::test {
namespace {

constexpr int Width = 640;
constexpr int Height = 480;

using Colour = std::array<float, 3>;

// A scene file of flat grids facing the camera (which looks along +z): each grid is a mesh
// of cells x cells quads in the plane z = 0 of its object, wound counter-clockwise as seen
// from -z, with one material of its own.
class SceneWriter {
public:
    struct Grid {
        float halfSize;
        int cells;
        Vector3 position;
        PropertySet material;
    };

    void write(const std::filesystem::path& path, const std::vector<Grid>& grids,
               const std::vector<SceneLight>& lights = {}) const
    {
        SceneBytes bytes;
        bytes.header().int32(static_cast<int32_t>(grids.size()));
        for (const Grid& grid : grids)
            appendMesh(bytes, grid);
        bytes.int32(static_cast<int32_t>(grids.size()));
        for (const Grid& grid : grids) {
            bytes.int32(0).string("material").int32(static_cast<int32_t>(grid.material.size()));
            for (const auto& [key, value] : grid.material)
                bytes.string(key).string(value);
        }
        bytes.int32(static_cast<int32_t>(grids.size()));
        for (size_t i = 0; i < grids.size(); ++i) {
            const Vector3& p = grids[i].position;
            bytes.int32(static_cast<int32_t>(i)).int32(static_cast<int32_t>(i)).floats({p.x, p.y, p.z, 1, 0, 0, 0});
        }
        bytes.int32(static_cast<int32_t>(lights.size()));
        for (const SceneLight& light : lights)
            bytes.floats({light.position.x, light.position.y, light.position.z, light.colour.x, light.colour.y,
                          light.colour.z, light.range});
        bytes.int32(0);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    static void appendMesh(SceneBytes& bytes, const Grid& grid)
    {
        int side = grid.cells + 1;
        bytes.int32(1).int32(0).int32(side * side).int32(grid.cells * grid.cells * 6);
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                float u = static_cast<float>(column) / static_cast<float>(grid.cells);
                float v = static_cast<float>(row) / static_cast<float>(grid.cells);
                bytes.floats({(2 * u - 1) * grid.halfSize, (2 * v - 1) * grid.halfSize, 0, 0, 0, -1, u, v, 1, 0, 0, 1});
            }
        for (int row = 0; row < grid.cells; ++row)
            for (int column = 0; column < grid.cells; ++column) {
                int corner = row * side + column;
                for (int index : {corner, corner + 1, corner + side + 1, corner, corner + side + 1, corner + side})
                    bytes.int32(index);
            }
    }
};

class WorldGL : public ::testing::Test {
protected:
    WorldGL()
        : assets(std::filesystem::path(::testing::TempDir()) /
                 ("qel_world_gl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::create_directories(assets);
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        device = RenderSystem::instance().createDevice();
        device->create(Width, Height, 1, 3, 0, 0);
    }

    ~WorldGL() override
    {
        world.reset();
        // The shared overlay quad belongs to this test's device.
        resetOverlayResources();
        d3d9::resetModule();
        RenderSystem::instance().reset();
        std::filesystem::remove_all(assets);
    }

    void makeWorld(bool pixelLighting, bool glow = false)
    {
        GameSettings settings = GameSettings::startUpValues();
        settings.pixelLighting = pixelLighting;
        settings.glow = glow;
        world = std::make_unique<World>();
        world->clearColour = {0, 0, 0, 1};
        world->setUp(device, settings);
        world->setAssetPath(assets.string() + "/");
        world->camera->setPerspective(60, 4.0f / 3.0f, 1, 1000);
        world->camera->lookAt({0, 0, -60}, {0, 0, 0}, {0, 1, 0}, 0);
    }

    // A 2 x 2 24-bit TGA of one colour (channels 0..1).
    void writeTexture(const std::string& name, const Colour& colour)
    {
        std::ofstream file(assets / name, std::ios::binary);
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
        file.write(reinterpret_cast<const char*>(header), sizeof header);
        for (int pixel = 0; pixel < 4; ++pixel)
            for (int channel : {2, 1, 0})
                file.put(static_cast<char>(std::lround(colour[channel] * 255)));
    }

    std::unique_ptr<SceneInstance> instantiate(const std::string& name)
    {
        return std::unique_ptr<SceneInstance>(world->getScene(name)->instantiate(*world));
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
        return {static_cast<int>((clip.x / clip.w + 1) / 2 * Width), static_cast<int>((1 - clip.y / clip.w) / 2 * Height)};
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

    std::filesystem::path assets;
    RenderDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::vector<uint8_t> image;
};

// The wall of the lighting tests: 80 x 80 units at z = 0 in 16 x 16 cells, white, lit by a
// grey light 10 units in front of its centre that reaches 30 units.
constexpr float LightHeight = 10;
constexpr float LightRadius = 30;
constexpr float LightGrey = 0.25f;


// The fixed-function light: 1 / (1 + a2 d^2) with a2 = 3.98 / radius^2, cut at the radius;
// the diffuse stage doubles texture x light.
float vertexLit(float lateral)
{
    float distance = std::hypot(lateral, LightHeight);
    if (distance > LightRadius)
        return 0;
    float attenuation2 = (0.995f / (LightRadius * LightRadius * 0.00390625f)) * 0.015625f;
    float lambert = LightHeight / distance;
    return std::min(1.0f, 2 * LightGrey * lambert / (1 + attenuation2 * distance * distance));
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

class LitWall : public WorldGL, public ::testing::WithParamInterface<bool> {
protected:
    void drawWall(bool pixelLighting, PropertySet material = {})
    {
        makeWorld(pixelLighting);
        writeTexture("white.tga", {1, 1, 1});
        material.insert({{"diffusemap", "white.tga"}, {"diffusecolor", "255 255 255"}});
        SceneWriter().write(assets / "wall.qel3d", {{40, 16, {0, 0, 0}, material}},
                            {{{0, 0, -LightHeight}, {LightGrey, LightGrey, LightGrey}, LightRadius}});
        world->clearColour = {0, 0, 1, 1};
        scene = instantiate("wall.qel3d");
        renderFrame();
    }

    std::unique_ptr<SceneInstance> scene;
};

TEST_P(LitWall, IsBrightNearTheLightDimmerAwayAndDarkBeyondItsReach)
{
    drawWall(GetParam());
    float (*expected)(float) = GetParam() ? pixelLit : vertexLit;
    for (float lateral : {0.0f, 10.0f, 20.0f}) {
        float grey = expected(lateral);
        expectColour(colourAt({lateral, 0, 0}), {grey, grey, grey}, "at " + std::to_string(lateral));
    }
    expectColour(colourAt({35, 0, 0}), {0, 0, 0}, "beyond the light's reach");
    expectColour(colourAt(10, 240), {0, 0, 1}, "beside the wall");
}

INSTANTIATE_TEST_SUITE_P(BothModes, LitWall, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PerPixel" : "Vertex"; });

// A flat normal map (in tangent space) leaves the lighting as the vertex normals give it,
// and a half-grey specular map adds a Blinn-Phong highlight of exponent shininess x 100.
TEST_F(LitWall, PerPixelNormalAndSpecularMapsAddTheHighlight)
{
    const float specularGrey = 0.5f;
    const float exponent = 50;
    writeTexture("flat.tga", {0.5f, 0.5f, 1});
    writeTexture("shine.tga", {specularGrey, specularGrey, specularGrey});
    drawWall(true, {{"normalmap", "flat.tga"}, {"specularmap", "shine.tga"}, {"shininess", "0.5"}});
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

// exp² fog: the share of the surface's own colour left at distance d.
float clearness(float distance, float density)
{
    return std::exp(-(distance * density) * (distance * density));
}

using FoggedGrids = LitWall;

// White, self-lit grids, one near and one far, in fog of the clear colour. Vertex lighting
// fogs by the depth along the view, per-pixel lighting by the distance from the eye.
TEST_P(FoggedGrids, FarSurfacesFadeTowardsTheClearColour)
{
    const bool pixelLighting = GetParam();
    const float density = 0.006f;
    const Colour clear{0.2f, 0.3f, 0.4f};
    const Vector3 eye{0, 0, -60}, nearCentre{-10, 0, -45}, farCentre{30, 0, 100};
    makeWorld(pixelLighting);
    world->clearColour = {clear[0], clear[1], clear[2], 1};
    world->fogDensity = density;
    writeTexture("white.tga", {1, 1, 1});
    const PropertySet selfLit{{"emissivemap", "white.tga"}};
    SceneWriter().write(assets / "fog.qel3d", {{2, 1, nearCentre, selfLit}, {20, 1, farCentre, selfLit}});
    scene = instantiate("fog.qel3d");
    renderFrame();

    for (const Vector3& centre : {nearCentre, farCentre}) {
        float distance = pixelLighting ? length(centre - eye) : centre.z - eye.z;
        float surface = clearness(distance, density);
        Colour expected;
        for (int c = 0; c < 3; ++c)
            expected[c] = surface + (1 - surface) * clear[c];
        expectColour(colourAt(centre), expected, "at distance " + std::to_string(distance));
    }
    expectColour(colourAt(10, 10), clear, "background");
}

INSTANTIATE_TEST_SUITE_P(BothModes, FoggedGrids, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PerPixel" : "Vertex"; });

// A square that shines with 0.4 grey (an emissive map over a black diffuse map), 138
// pixels across in the middle of a black screen.
class Glow : public WorldGL {
protected:
    void drawSquare(bool glow)
    {
        makeWorld(true, glow);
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

// Seven frames, each a self-lit square of its own red level, played as the player's run.
TEST_F(WorldGL, FlipBookShowsTheFrameOfItsClock)
{
    makeWorld(false);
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
