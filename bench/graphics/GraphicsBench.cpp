// CPU cost of the per-frame and load-time work of the graphics core that needs no device:
// mip chains of a large texture, particle sorting and quad generation, shader preambles.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "collision/Camera.h"
#include "graphics/Billboard.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/ShaderOptions.h"
#include "graphics/Surface.h"

namespace {

using namespace QEL;

void MipChainOf1024Texture(benchmark::State& state)
{
    Surface top;
    top.setup(PixelFormat::A8R8G8B8, 1024, 1024);
    std::vector<Surface> levels(10);
    for (auto _ : state) {
        const Surface* source = &top;
        for (Surface& level : levels) {
            source->downsampleTo(level);
            source = &level;
        }
        benchmark::DoNotOptimize(levels.back().pixels());
    }
}
BENCHMARK(MipChainOf1024Texture)->Unit(benchmark::kMillisecond);

class FixedCamera : public Camera {
public:
    void applyProjection() override {}
    void applyView() override {}
};

// Without a device the renderer still sorts and builds every quad; only the upload and
// the draw calls are missing.
void ParticleFrame(benchmark::State& state)
{
    FixedCamera camera;
    camera.setPerspective(60, 1.333f, 1, 1000);
    camera.setFrame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ParticleRenderer renderer(500);
    std::vector<std::unique_ptr<Billboard>> billboards;
    for (int i = 0; i < state.range(0); ++i) {
        auto& billboard = billboards.emplace_back(std::make_unique<Billboard>());
        billboard->position = {static_cast<float>(std::rand() % 100), 0, static_cast<float>(std::rand() % 100)};
        billboard->size = 1;
        renderer.add(billboard.get());
    }
    for (auto _ : state) {
        for (auto& billboard : billboards)
            billboard->position.z = static_cast<float>(std::rand() % 100);
        renderer.draw(camera, nullptr, 0);
    }
}
BENCHMARK(ParticleFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void LightingPreamble(benchmark::State& state)
{
    ShaderOptions options;
    options.setBool("optSpecular", true);
    options.setBool("optBumpMap", true);
    options.setBool("optSpecMap", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(options.generatePreamble());
}
BENCHMARK(LightingPreamble);

}  // namespace
