// A World frame at 640 x 480: 200 boxes under 8 lights in fog, in per-pixel lighting with
// glow (and, for comparison, in vertex lighting), drawn by the "d3d9" module on OpenGL.
// Run it with a display (scripts/headless.sh gives one). Reports frames per second and the
// draw calls of one frame, counted by running the same frame on the recording GPU backend.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "collision/Camera.h"
#include "scene/SceneFile.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "platform/gpu/Adapter.h"
#include "platform/gpu/recording/Recorder.h"
#include "platform/os/Window.h"
#include "render_d3d9/Module.h"

namespace {

using namespace QEL;

constexpr int Width = 640;
constexpr int Height = 480;
// Columns times Rows gives the 200 objects in the benchmark names, and LightCount the 8 lights;
// change them together.
constexpr int Columns = 20;
constexpr int Rows = 10;
constexpr int LightCount = 8;

// writeTextures() fills this folder and Frame passes it to the World as asset path, so both sides
// must use the same constant.
const std::filesystem::path Assets = std::filesystem::temp_directory_path() / "qel_world_bench";

void writeTexture(const std::string& name, uint8_t red, uint8_t green, uint8_t blue)
{
    constexpr int Size = 64;
    std::ofstream file(Assets / name, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, Size, 0, Size, 0, 24, 0};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    // Texels are stored blue first, as TGA expects, so the arguments are written in reverse: 4,096
    // texels of 3 bytes follow the header.
    for (int pixel = 0; pixel < Size * Size; ++pixel)
        file.put(static_cast<char>(blue)).put(static_cast<char>(green)).put(static_cast<char>(red));
}

// A box of half-size 1.5 with four vertices per face, each face wound counter-clockwise
// as seen from outside.
void addBox(SceneFile& scene, RenderDevice& device)
{
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<float> positions, faceNormals, uvs, tangents;
    std::vector<uint32_t> colours(24, 0xBF800000u), indices;
    for (const Vector3& n : normals) {
        // The up vector must not be parallel to the normal, or the cross product below would be
        // zero; faces along y therefore take z as up.
        Vector3 up = n.y != 0 ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        Vector3 right = cross(n, up);
        auto base = static_cast<uint32_t>(positions.size() / 3);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            // Normal, right and up are perpendicular unit vectors, so each coordinate comes out as
            // plus or minus 1.5.
            Vector3 p = (n + right * corner[0] + up * corner[1]) * 1.5f;
            positions.insert(positions.end(), {p.x, p.y, p.z});
            faceNormals.insert(faceNormals.end(), {n.x, n.y, n.z});
            // Corner (-1, -1) gets (0, 1) and corner (1, 1) gets (1, 0): v runs against up, while
            // u grows along right, the direction stored as the tangent.
            uvs.insert(uvs.end(), {(corner[0] + 1) / 2, (1 - corner[1]) / 2});
            tangents.insert(tangents.end(), {right.x, right.y, right.z, 1});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    MeshPart part;
    part.geometry.reset(device.createRenderable(0));
    Renderable& geometry = *part.geometry;
    // The counts must match the arrays built above, 6 faces with 6 indices and 4 vertices each,
    // because the copies below don't check the room available.
    geometry.setIndexCount(36);
    geometry.vertices.setVertexCount(24);
    // Adds a stream and copies one array into it. The element serves as the key for finding the
    // stream again, and bytes must cover 24 vertices of that element's type.
    auto fill = [&](const VertexElement& element, const void* data, size_t bytes) {
        geometry.vertices.addStream(element);
        std::memcpy(geometry.vertices.find(element)->bytes(), data, bytes);
    };
    fill({UsagePosition, 0, Float3}, positions.data(), positions.size() * 4);
    fill({UsageNormal, 0, Float3}, faceNormals.data(), faceNormals.size() * 4);
    fill({UsageTexCoord, 0, Float2}, uvs.data(), uvs.size() * 4);
    fill({UsageTangent, 0, Float4}, tangents.data(), tangents.size() * 4);
    fill({UsageColour, 0, PackedColour}, colours.data(), colours.size() * 4);
    std::memcpy(geometry.indices.data(), indices.data(), indices.size() * 4);
    // Comes after the vertex and index copies, so that the geometry is built from filled arrays.
    geometry.build();
    // Written by hand to fit the half-size of 1.5 used for the corners; a box of another size
    // needs new bounds here.
    part.boundsMin = {-1.5f, -1.5f, -1.5f};
    part.boundsMax = {1.5f, 1.5f, 1.5f};
    scene.meshes.emplace_back().push_back(std::move(part));
}

// The names must match the maps listed in makeScene(), and the files must exist before a Frame
// instantiates the scene.
void writeTextures()
{
    std::filesystem::create_directories(Assets);
    writeTexture("rock_d.tga", 150, 140, 120);
    writeTexture("metal_d.tga", 120, 130, 140);
    writeTexture("flat_n.tga", 128, 128, 255);
    writeTexture("spec.tga", 90, 90, 90);
    writeTexture("glow_e.tga", 255, 120, 20);
}

std::unique_ptr<SceneFile> makeScene(RenderDevice& device)
{
    auto scene = std::make_unique<SceneFile>();
    addBox(*scene, device);
    // Three different feature sets: normal and specular maps, the same plus an emissive map, and a
    // plain diffuse map with a tint.
    const PropertySet materials[] = {
        {{"diffusemap", "rock_d.tga"},
         {"normalmap", "flat_n.tga"},
         {"specularmap", "spec.tga"},
         {"shininess", "0.2"},
         {"diffusecolor", "255 255 255"}},
        {{"diffusemap", "metal_d.tga"},
         {"normalmap", "flat_n.tga"},
         {"specularmap", "spec.tga"},
         {"emissivemap", "glow_e.tga"},
         {"shininess", "0.6"},
         {"diffusecolor", "255 255 255"}},
        {{"diffusemap", "rock_d.tga"}, {"diffusecolor", "200 180 160"}},
    };
    for (const PropertySet& properties : materials)
        scene->materials.push_back({{}, "material", properties});
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            // Columns run from x = -38 to 38 and rows from y = -18 to 18. Boxes 3 wide at a
            // spacing of 4 leave gaps of 1.
            Vector3 position{static_cast<float>(column * 4 - 38), static_cast<float>(row * 4 - 18), 0};
            // The material follows the diagonals, so direct neighbours differ: row 1, column 4
            // takes material 2 and column 5 takes material 0.
            scene->objects.push_back({0, (row + column) % 3, {position, {}, 1}});
        }
    for (int i = 0; i < LightCount; ++i) {
        // Two rows of four lights, on the camera's side of the boxes. Light 5, for example, is at
        // x = -12, y = -10, with a green value of 0.55.
        float x = static_cast<float>(i % 4) * 24 - 36;
        float y = i < 4 ? 10.0f : -10.0f;
        scene->lights.push_back({{x, y, -6}, {0.9f, 0.8f - 0.05f * static_cast<float>(i), 0.6f}, 25});
    }
    return scene;
}

// The module's device on the chosen backend, with a World and the scene instanced in it.
class Frame {
public:
    Frame(d3d9::Platform platform, bool pixelLighting)
    {
        // Module and render system are shared by the whole process, so what an earlier Frame
        // registered is cleared first. The platform supplies the GPU adapter and is therefore set
        // before a device is created.
        d3d9::resetModule();
        d3d9::setPlatform(std::move(platform));
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        device = RenderSystem::instance().createDevice();
        device->create(Width, Height, 1, 3, 0, 0);
        RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
        // Overrides the value in the initialiser above; glow and specular stay requested in both
        // variants, so the flag is the only setting that differs.
        settings.pixelLighting = pixelLighting;
        world = std::make_unique<World>();
        world->clearColour = {0.15f, 0.1f, 0.025f, 1};
        world->fogDensity = 0.0025f;
        world->setUp(device, settings);
        // The slash is needed if texture names are to be appended directly to the path.
        world->setAssetPath(Assets.string() + "/");
        world->camera->setPerspective(60, 1.333f, 1, 1000);
        world->camera->lookAt({0, 0, -60}, {0, 0, 0}, {0, 1, 0}, 0);
        scene = makeScene(*device);
        instance.reset(world->instantiate(*scene));
    }

    ~Frame()
    {
        // The order is the reverse of construction: instance, World and scene go while the device
        // still exists, and the module and render system last. Left to the member destructors,
        // they would be released after the module was reset.
        instance.reset();
        world.reset();
        scene.reset();
        // The shared overlay quad belongs to this device.
        resetOverlayResources();
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }

    RenderDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneFile> scene;
    std::unique_ptr<SceneInstance> instance;
};

// Draw calls of one frame, as the recording backend logs them.
double drawCallsPerFrame(bool pixelLighting)
{
    auto recorder = std::make_shared<gpu::Recorder>();
    gpu::RecordingAdapterConfig config;
    // A recording adapter has no hardware to ask, so the limits and shader versions the renderer
    // sees are given by hand.
    config.caps.maxTextureWidth = config.caps.maxTextureHeight = config.caps.maxVolumeExtent = 4096;
    config.caps.vertexShaderVersion = gpu::vertexShaderVersion(3, 0);
    config.caps.pixelShaderVersion = gpu::pixelShaderVersion(3, 0);
    config.modes = {{Width, Height, 60, gpu::Format::X8R8G8B8}};
    Frame frame({[=] { return gpu::createRecordingAdapter(recorder, config); },
                 [](os::HWND window) -> void* { return window; }},
                pixelLighting);
    // The first frame may include one-time work. Clearing the log after it leaves only the second
    // frame's calls to be counted.
    frame.world->renderFrame();
    recorder->clearLog();
    frame.world->renderFrame();
    return static_cast<double>(recorder->callsNamed("drawIndexedPrimitive").size() +
                               recorder->callsNamed("drawPrimitive").size());
}

void renderFrames(benchmark::State& state, bool pixelLighting)
{
    writeTextures();
    // The counting Frame is destroyed inside this call, before the OpenGL one below is built; two
    // alive together would share the same module.
    double draws = drawCallsPerFrame(pixelLighting);
    Frame frame({[] { return gpu::createOpenGLAdapter(); }, os::nativeWindow}, pixelLighting);
    // Keeps the costs of a first frame out of the timed loop.
    frame.world->renderFrame();
    for (auto _ : state)
        frame.world->renderFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Comes from the recording run, so counting adds nothing to the timed frames.
    state.counters["draws/frame"] = draws;
}

void PerPixelGlowFrame200Objects8Lights(benchmark::State& state)
{
    renderFrames(state, true);
}
void VertexLitFrame200Objects8Lights(benchmark::State& state)
{
    renderFrames(state, false);
}

// The library may call the function several times while it settles the iteration count; each call
// builds its Frames again, outside the timed loop.
BENCHMARK(PerPixelGlowFrame200Objects8Lights)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VertexLitFrame200Objects8Lights)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
