#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "collision/Camera.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderQueue.h"
#include "graphics/Renderable.h"
#include "graphics/RenderSystem.h"
#include "graphics/Technique.h"
#include "graphics/Texture2D.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::test {
namespace {

constexpr int Width = 640;
constexpr int Height = 480;

const VertexElement Position{UsagePosition, 0, Float3};
const VertexElement Normal{UsageNormal, 0, Float3};
const VertexElement TexCoord{UsageTexCoord, 0, Float2};

// The game's start-up path on the real OpenGL device in an SDL window: a quad facing the
// camera, textured red on its left half and green on its right, lit by a half-bright point
// light straight in front of it, drawn through a technique's lit sub-pass and a queue.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        device = RenderSystem::instance().createDevice();
        device->create(Width, Height, 1, 3, 0, 0);
    }

    void TearDown() override
    {
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }

    // Corners (-1, -1) .. (1, 1) in the plane z = 0, normal towards the camera at -z.
    std::unique_ptr<Renderable> quad()
    {
        std::unique_ptr<Renderable> mesh(device->createRenderable(0));
        mesh->setIndexCount(6);
        mesh->vertices.setVertexCount(4);
        for (const VertexElement& element : {Position, Normal, TexCoord})
            mesh->vertices.addStream(element);
        const float positions[] = {-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0};
        const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
        const float coordinates[] = {0, 0, 1, 0, 1, 1, 0, 1};
        std::memcpy(mesh->vertices.find(Position)->bytes(), positions, sizeof positions);
        std::memcpy(mesh->vertices.find(Normal)->bytes(), normals, sizeof normals);
        std::memcpy(mesh->vertices.find(TexCoord)->bytes(), coordinates, sizeof coordinates);
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        std::memcpy(mesh->indices.data(), indices, sizeof indices);
        mesh->build();
        return mesh;
    }

    std::unique_ptr<Texture2D> redGreenTexture()
    {
        std::unique_ptr<Texture2D> texture(device->createTexture2D());
        texture->create(PixelFormat::A8R8G8B8, TextureUsage::Static, 2, 1, false);
        texture->level(0).writePixel({1, 0, 0, 1}, 0, 0);
        texture->level(0).writePixel({0, 1, 0, 1}, 1, 0);
        texture->finish();
        return texture;
    }

    std::array<int, 3> pixel(const std::vector<uint8_t>& image, int x, int y)
    {
        const uint8_t* rgba = &image[static_cast<size_t>(y * Width + x) * 4];
        return {rgba[0], rgba[1], rgba[2]};
    }

    RenderDevice* device = nullptr;
};

void expectColour(const std::array<int, 3>& actual, const std::array<int, 3>& expected, const char* where)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 3) << where << " channel " << c;
}

TEST_F(EndToEndTest, TexturedLitMeshIsDrawnThroughTheGraphicsPasses)
{
    auto mesh = quad();
    auto texture = redGreenTexture();

    Technique technique;
    for (const VertexElement& element : {Position, Normal, TexCoord})
        technique.streamMap->addElement(element);
    technique.streamMap->build();
    SubPass& lit = technique.addSubPass();
    lit.lit = true;
    lit.useMaterialColors();
    lit.useRenderStates();
    RenderStateSet& states = *lit.getRenderStates();
    states.setState(RenderState::Lighting, 1);
    states.setState(RenderState::ColourVertex, 0);
    states.setState(RenderState::DepthTest, 1);
    lit.useTextureStages();
    TextureStage stage;
    stage.setTexture(texture.get());
    stage.setFilter(FilterPoint, 0);
    stage.setAddressModes(AddressClamp, AddressClamp, AddressClamp);
    stage.setColorOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    stage.setAlphaOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse);
    lit.getTextureStages()->addStage(stage);

    RenderInstance instance;
    instance.renderable = mesh.get();
    Light light;
    light.position = {0, 0, -10};
    light.colour = {0.5f, 0.5f, 0.5f, 1};
    instance.lights.push_back(light);
    RenderQueue queue;
    queue.add(instance, &technique);

    std::unique_ptr<Camera> camera(device->createCamera());
    camera->setPerspective(60, 4.0f / 3.0f, 1, 100);
    camera->lookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0);
    camera->applyProjection();
    camera->applyView();

    device->clear({1, 1, 1, {0, 0, 1, 1}});
    device->beginScene();
    queue.flush();
    device->endScene();
    const std::vector<uint8_t> image = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
    device->present();

    ASSERT_EQ(image.size(), static_cast<size_t>(Width * Height * 4));
    // The quad spans about 83 pixels either side of the centre at this distance and angle.
    expectColour(pixel(image, 290, 240), {128, 0, 0}, "left half");
    expectColour(pixel(image, 350, 240), {0, 128, 0}, "right half");
    expectColour(pixel(image, 320, 120), {0, 0, 255}, "above the quad");
    expectColour(pixel(image, 200, 240), {0, 0, 255}, "left of the quad");
}

}  // namespace
}  // namespace QEL::test
