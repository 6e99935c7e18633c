// 1,000 textured, fixed-function-lit meshes per frame at 640x480 through the OpenGL device.
// Reports frames per second, the CPU time of one draw call (state setting and submission,
// without presenting), the GL state calls a frame sends and the programs generated in all.
// Run under scripts/headless.sh when there is no display.
#include "platform/gpu/Adapter.h"
#include "platform/gpu/opengl/GLStatistics.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using namespace QEL::gpu;

// The count also divides the cost per draw in FixedFunctionFrames. With the 40 columns used in
// build(), 1,000 meshes make 25 rows; another count would shift the grid off its vertical centre.
constexpr uint32_t meshesPerFrame = 1000;
constexpr uint32_t textureCount = 8;

// The order and size of these floats must agree with the byte offsets in build()'s vertex
// declaration and with the stride that setUpState() passes.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// Processor time of the calling thread only: time spent asleep, or work that a driver does on
// threads of its own, is not counted.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A unit cube: four vertices and two triangles per face.
void cube(std::vector<Vertex>& vertices, std::vector<uint16_t>& indices)
{
    const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // First edge direction of the face. The normal has a single non-zero component, so y + z
        // is zero just for the two x faces; those take the y axis and the other four take x.
        const float u[3] = {n[1] + n[2] != 0 ? 1.f : 0.f, n[0] != 0 ? 1.f : 0.f, 0};
        // The second edge is the cross product of normal and first edge, so it is perpendicular to
        // both and already of unit length.
        const float w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        // Taken before the four corners are pushed, so it is the index of the face's first vertex:
        // 0, 4, 8 and so on up to 20.
        const auto base = static_cast<uint16_t>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            // Corners 0 to 3 get (a, b) = (-0.5, 0.5), (0.5, 0.5), (0.5, -0.5), (-0.5, -0.5),
            // which the push below turns into texture coordinates (0,0), (1,0), (1,1), (0,1).
            const float a = corner == 1 || corner == 2 ? 0.5f : -0.5f, b = corner >= 2 ? -0.5f : 0.5f;
            vertices.push_back({n[0] * 0.5f + u[0] * a + w[0] * b, n[1] * 0.5f + u[1] * a + w[1] * b,
                                n[2] * 0.5f + u[2] * a + w[2] * b, n[0], n[1], n[2], a + 0.5f, 0.5f - b});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. Six faces give 36 indices,
        // the 12 triangles that drawFrame() asks for.
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// Calls must run in the order open(), build(), setUpState(), drawFrame(): the device makes the
// buffers and textures, setUpState() binds the buffers, and drawFrame() sets only what differs
// between meshes.
struct Scene {
    std::unique_ptr<Adapter> adapter;
    SDL_Window* window = nullptr;
    std::unique_ptr<Device> device;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    std::unique_ptr<VertexDeclaration> declaration;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<Matrix> worlds;
    uint32_t vertexCount = 0;

    // False when the adapter, the window or the device can't be had; the window is tested first,
    // so no device is requested for a null one.
    bool open()
    {
        adapter = createOpenGLAdapter();
        if (!adapter)
            return false;
        window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        PresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        parameters.backBufferFormat = Format::X8R8G8B8;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = Format::D24S8;
        // Presenting without waiting for the display's refresh; otherwise the frame rate would be
        // capped by the monitor instead of by the work.
        parameters.presentationInterval = presentInterval::Immediate;
        return window && succeeded(adapter->createDevice(DeviceType::Hal, window, 0, parameters, device));
    }

    void build()
    {
        std::vector<Vertex> cubeVertices;
        std::vector<uint16_t> cubeIndices;
        cube(cubeVertices, cubeIndices);
        vertexCount = static_cast<uint32_t>(cubeVertices.size());
        fill(vertices, cubeVertices);
        device->createIndexBuffer(static_cast<uint32_t>(cubeIndices.size() * 2), usage::WriteOnly, Format::Index16,
                                  Pool::Default, indices);
        void* data = nullptr;
        indices->lock(0, 0, data, 0);
        std::memcpy(data, cubeIndices.data(), cubeIndices.size() * 2);
        indices->unlock();
        // Three floats take 12 bytes, so the normal starts at 12 and the texture coordinates at
        // 24. The whole vertex is 32 bytes.
        const VertexElement elements[] = {{0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
                                          {0, 12, DeclType::Float3, DeclMethod::Default, DeclUsage::Normal, 0},
                                          {0, 24, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
                                          declEnd()};
        device->createVertexDeclaration(elements, declaration);
        for (uint32_t t = 0; t < textureCount; ++t)
            textures.push_back(checkerTexture(t));
        for (uint32_t i = 0; i < meshesPerFrame; ++i) {
            Matrix world;
            // Mesh 85 lands in column 5, row 2, hence at x = -14.5, y = -10. Columns span -19.5 to
            // 19.5 and rows -12 to 12, so the grid is centred on the view axis. Only the
            // translation row is written.
            const uint32_t column = i % 40, row = i / 40;
            world.m[3][0] = static_cast<float>(column) - 19.5f;
            world.m[3][1] = static_cast<float>(row) - 12.0f;
            world.m[3][2] = 40;
            worlds.push_back(world);
        }
    }

    void fill(std::unique_ptr<VertexBuffer>& buffer, const std::vector<Vertex>& data)
    {
        // For the cube this is 24 vertices of 32 bytes, 768 in total, and the copy below fills the
        // buffer exactly.
        const auto bytes = static_cast<uint32_t>(data.size() * sizeof(Vertex));
        device->createVertexBuffer(bytes, usage::WriteOnly, Pool::Default, buffer);
        void* memory = nullptr;
        buffer->lock(0, 0, memory, 0);
        std::memcpy(memory, data.data(), bytes);
        buffer->unlock();
    }

    std::unique_ptr<Texture> checkerTexture(uint32_t seed)
    {
        std::unique_ptr<Texture> texture;
        device->createTexture(64, 64, 0, 0, Format::X8R8G8B8, Pool::Managed, texture);
        // Each mip level is written separately, because setUpState() turns on linear filtering
        // between levels and an unwritten one would show up in the picture.
        for (uint32_t level = 0; level < texture->levelCount(); ++level) {
            SurfaceDesc desc;
            texture->getLevelDesc(level, desc);
            LockedRect locked;
            texture->lockRect(level, locked, nullptr, 0);
            for (uint32_t y = 0; y < desc.height; ++y)
                for (uint32_t x = 0; x < desc.width; ++x) {
                    // Squares stay 8 texels wide at each level, so levels of 8 x 8 and below have
                    // one colour. The seed swaps the two colours between neighbouring textures,
                    // and its largest product, 7 * 30 = 210, still fits a colour channel.
                    const Color c = ((x / 8 + y / 8 + seed) % 2) ? 0xFFFFFFFF : argb(255, seed * 30, 80, 200);
                    // Rows are found through the pitch, since a locked row may be longer than
                    // width * 4 bytes.
                    std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch + size_t(x) * 4, &c, 4);
                }
            texture->unlockRect(level);
        }
        return texture;
    }

    void setUpState()
    {
        Matrix projection;  // 90 degrees, near 1, far 100
        projection.m[0][0] = 0.75f;
        // With z copied into w by m[2][3], depth is (100z - 100) / 99z: 0 at z = 1, 1 at z = 100,
        // and about 0.985 at the meshes' distance of 40.
        projection.m[2][2] = 100.f / 99.f;
        projection.m[2][3] = 1;
        projection.m[3][2] = -100.f / 99.f;
        projection.m[3][3] = 0;
        device->setTransform(TransformType::Projection, projection);
        device->setRenderState(RenderState::Lighting, 1);
        device->setRenderState(RenderState::Ambient, 0xFF202020);
        Light sun;
        sun.type = LightType::Directional;
        sun.diffuse = {0.8f, 0.8f, 0.7f, 1};
        sun.direction = {0.3f, -0.5f, 1};
        Light lamp;
        lamp.type = LightType::Point;
        lamp.diffuse = {1, 0.6f, 0.2f, 1};
        lamp.position = {0, 0, 30};
        lamp.range = 50;
        lamp.attenuation0 = 1;
        // The two terms set here divide the light by 1 + 3.98 * d * d / 2500. At the range of 50
        // that is 4.98, leaving about a fifth of the brightness.
        lamp.attenuation2 = 3.98f / 2500;
        device->setLight(0, sun);
        device->setLight(1, lamp);
        device->lightEnable(0, true);
        device->lightEnable(1, true);
        Material material;
        material.diffuse = material.ambient = {1, 1, 1, 1};
        device->setMaterial(material);
        device->setSamplerState(0, SamplerState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
        device->setSamplerState(0, SamplerState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
        device->setSamplerState(0, SamplerState::MipFilter, static_cast<uint32_t>(TextureFilter::Linear));
        device->setVertexDeclaration(declaration.get());
        device->setStreamSource(0, vertices.get(), 0, sizeof(Vertex));
        device->setIndices(indices.get());
    }

    // Submits one frame; returns the thread CPU seconds spent in the draw calls.
    double drawFrame()
    {
        device->clear(clearFlags::Target | clearFlags::ZBuffer, 0xFF304050, 1, 0);
        device->beginScene();
        // The clock starts after the clear and stops before endScene(), so the figure holds just
        // the state changes and draws of the loop.
        const double start = threadSeconds();
        for (uint32_t i = 0; i < meshesPerFrame; ++i) {
            device->setTransform(TransformType::World, worlds[i]);
            // Consecutive meshes use different textures, so a draw never repeats the binding of
            // the one before it.
            device->setTexture(0, textures[i % textureCount].get());
            device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, vertexCount, 0, 12);
        }
        const double spent = threadSeconds() - start;
        device->endScene();
        return spent;
    }
};

void FixedFunctionFrames(benchmark::State& state)
{
    Scene scene;
    if (!scene.open()) {
        // SkipWithError() only marks the run as failed; the return is what keeps the code below
        // from using a missing device.
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    scene.build();
    scene.setUpState();
    // One untimed frame lets first-use work, such as generating programs, happen before the
    // counters are read and the loop starts.
    scene.drawFrame();
    scene.device->present();
    double drawSeconds = 0;
    const GLStatistics before = glStatistics(*scene.device).value();
    for (auto _ : state) {
        drawSeconds += scene.drawFrame();
        scene.device->present();
    }
    const GLStatistics after = glStatistics(*scene.device).value();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Half a second of draw time over 100 frames, for example, is 500,000 us / 100,000 draws = 5
    // us.
    state.counters["cpu_us_per_draw"] = drawSeconds * 1e6 / (frames * meshesPerFrame);
    state.counters["gl_state_calls_per_frame"] = static_cast<double>(after.stateCalls - before.stateCalls) / frames;
    // The running total, not a difference: programs generated by the untimed first frame would
    // vanish from after minus before.
    state.counters["programs_generated"] = static_cast<double>(after.programsCompiled);
    scene.device.reset();
    SDL_DestroyWindow(scene.window);
}

// Wall time is used for the rate, since thread time would miss the periods spent waiting for the
// GPU.
BENCHMARK(FixedFunctionFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
