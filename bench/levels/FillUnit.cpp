#include "bench/levels/FillUnit.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace QEL::bench {

namespace {

using namespace gpu;

constexpr uint32_t TextureSize = 256;
// Texels a pixel steps over: the pass reads two levels of the chain at every pixel.
constexpr float TexelsPerPixel = 1.5f;
constexpr int FewPasses = 1, ManyPasses = 9;
constexpr int Runs = 9;

// What the passes change on the device, each with the value a new device has (Direct3D
// 9's start, which the game's start-up leaves as it is): set for the passes, then back.
struct RenderStateChange {
    RenderState state;
    uint32_t forPasses, start;
};
struct StageStateChange {
    TextureStageState state;
    uint32_t forPasses, start;
};
struct SamplerStateChange {
    SamplerState state;
    uint32_t forPasses, start;
};

const RenderStateChange RenderStates[] = {
    {RenderState::AlphaBlendEnable, 1, 0},
    {RenderState::SrcBlend, static_cast<uint32_t>(Blend::One), static_cast<uint32_t>(Blend::One)},
    {RenderState::DestBlend, static_cast<uint32_t>(Blend::One), static_cast<uint32_t>(Blend::Zero)},
};
const StageStateChange StageStates[] = {
    {TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1),
     static_cast<uint32_t>(TextureOp::Modulate)},
};
const SamplerStateChange SamplerStates[] = {
    {SamplerState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear),
     static_cast<uint32_t>(TextureFilter::Point)},
    {SamplerState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear),
     static_cast<uint32_t>(TextureFilter::Point)},
    {SamplerState::MipFilter, static_cast<uint32_t>(TextureFilter::Linear), static_cast<uint32_t>(TextureFilter::None)},
};

void setStates(Device& device, bool forPasses)
{
    for (const RenderStateChange& change : RenderStates)
        device.setRenderState(change.state, forPasses ? change.forPasses : change.start);
    for (const StageStateChange& change : StageStates)
        device.setTextureStageState(0, change.state, forPasses ? change.forPasses : change.start);
    for (const SamplerStateChange& change : SamplerStates)
        device.setSamplerState(0, change.state, forPasses ? change.forPasses : change.start);
}

void require(Result result, const char* what)
{
    if (failed(result))
        throw std::runtime_error(std::string("the fill unit's pass: ") + what);
}

// Every level of the chain filled with a pattern that differs from texel to texel, so that
// no filter gets away with reading fewer texels.
std::unique_ptr<Texture> patternTexture(Device& device)
{
    std::unique_ptr<Texture> texture;
    require(device.createTexture(TextureSize, TextureSize, 0, 0, Format::A8R8G8B8, Pool::Managed, texture), "texture");
    for (uint32_t level = 0; level < texture->levelCount(); ++level) {
        const uint32_t size = std::max(TextureSize >> level, 1u);
        LockedRect locked;
        require(texture->lockRect(level, locked, nullptr, 0), "texture level");
        for (uint32_t y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch);
            for (uint32_t x = 0; x < size; ++x)
                row[x] = argb(255, (x * 37 + y * 11) & 0x3F, (x * 5 + y * 23) & 0x3F, (x ^ y) & 0x3F);
        }
        texture->unlockRect(level);
    }
    return texture;
}

struct ScreenVertex {
    float x, y, z, rhw;
    float u, v;
};

class FullScreenPass {
public:
    FullScreenPass(Device& device, uint32_t width, uint32_t height) : device(device), texture(patternTexture(device))
    {
        const VertexElement elements[] = {
            {0, 0, DeclType::Float4, DeclMethod::Default, DeclUsage::PositionT, 0},
            {0, 16, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
            declEnd(),
        };
        require(device.createVertexDeclaration(elements, declaration), "declaration");
        // Two triangles over the whole screen, pixel centres on whole coordinates.
        const float right = static_cast<float>(width) - 0.5f, bottom = static_cast<float>(height) - 0.5f;
        const float u = static_cast<float>(width) * TexelsPerPixel / TextureSize;
        const float v = static_cast<float>(height) * TexelsPerPixel / TextureSize;
        const ScreenVertex a{-0.5f, -0.5f, 0, 1, 0, 0}, b{right, -0.5f, 0, 1, u, 0}, c{right, bottom, 0, 1, u, v},
            d{-0.5f, bottom, 0, 1, 0, v};
        const ScreenVertex corners[] = {a, b, c, a, c, d};
        require(device.createVertexBuffer(sizeof corners, usage::WriteOnly, Pool::Managed, vertices), "vertices");
        void* data = nullptr;
        require(vertices->lock(0, sizeof corners, data, 0), "vertices");
        std::memcpy(data, corners, sizeof corners);
        vertices->unlock();
        setStates(device, true);
        device.setTexture(0, texture.get());
        device.setVertexDeclaration(declaration.get());
        device.setStreamSource(0, vertices.get(), 0, sizeof(ScreenVertex));
    }

    ~FullScreenPass()
    {
        device.setStreamSource(0, nullptr, 0, 0);
        device.setVertexDeclaration(nullptr);
        device.setTexture(0, nullptr);
        setStates(device, false);
    }

    // Milliseconds from the clear to the end of the last pass.
    double frame(int passes)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        device.clear(clearFlags::Target, 0xFF000000, 1, 0);
        device.beginScene();
        for (int pass = 0; pass < passes; ++pass)
            device.drawPrimitive(PrimitiveType::TriangleList, 0, 2);
        device.endScene();
        // Reading the picture back waits for the passes, as glFinish does; it costs the
        // same whatever their number, so the slope leaves it out.
        device.readBackBuffer(PixelOrder::RGBA);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    Device& device;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<VertexDeclaration> declaration;
    std::unique_ptr<VertexBuffer> vertices;
};

}  // namespace

double measureFillUnit(Device& device, uint32_t width, uint32_t height)
{
    FullScreenPass pass(device, width, height);
    pass.frame(ManyPasses);  // readies the program and the texture
    std::vector<double> slopes;
    for (int run = 0; run < Runs; ++run) {
        const double few = pass.frame(FewPasses);
        const double many = pass.frame(ManyPasses);
        slopes.push_back((many - few) / (ManyPasses - FewPasses));
    }
    std::nth_element(slopes.begin(), slopes.begin() + Runs / 2, slopes.end());
    return slopes[Runs / 2];
}

}  // namespace QEL::bench
