/*
 * Draws one textured quad through the renderer module on a real window and compares single pixels
 * of the frame with the colours worked out by hand. Each test fills one sub-pass of the shared
 * technique, then calls drawFrame, which applies the camera, flushes a queue holding the one
 * instance and reads the back buffer. The instance points at the fixture's mesh and carries what
 * varies per object: lights, placement and constant overrides. The two tests reach the same half
 * brightness by different routes, one through lighting states and texture stages, the other
 * through compiled programs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "collision/Camera.h"
#include "graphics/GpuProgram.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderQueue.h"
#include "graphics/Renderable.h"
#include "graphics/ShaderConstant.h"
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
// camera, textured red on its left half and green on its right, drawn through a technique's
// sub-pass and a render queue at half brightness, by fixed-function light or by programs.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: a module has to be registered before it can be loaded by name, and
        // the device has to be created before the mesh, texture and camera are made from it.
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        device = RenderSystem::instance().createDevice();
        device->create(Width, Height, 1, 3, 0, 0);
        mesh = quad();
        texture = redGreenTexture();
        technique = std::make_unique<Technique>();
        // The technique asks for the same three elements that quad() stores, so each of its
        // streams finds a buffer in the mesh.
        for (const VertexElement& element : {Position, Normal, TexCoord})
            technique->streamMap->addElement(element);
        technique->streamMap->build();
        // The instance keeps a plain pointer; the fixture's unique_ptr stays the owner and must
        // hold the mesh until the last draw.
        instance.renderable = mesh.get();
        camera.reset(device->createCamera());
        camera->setPerspective(60, 4.0f / 3.0f, 1, 100);
        camera->lookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0);
    }

    void TearDown() override
    {
        // These go while the module state still exists, because destroying a renderable also
        // updates that state.
        technique.reset();
        texture.reset();
        mesh.reset();
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }

    // Corners (-1, -1) .. (1, 1) in the plane z = 0, normal towards the camera at -z.
    std::unique_ptr<Renderable> quad()
    {
        std::unique_ptr<Renderable> mesh(device->createRenderable(0));
        // The counts come first because they size the arrays filled below: 4 vertices of 12 bytes
        // make the 48 bytes of positions, and 6 indices of 4 bytes make 24.
        mesh->setIndexCount(6);
        mesh->vertices.setVertexCount(4);
        for (const VertexElement& element : {Position, Normal, TexCoord})
            mesh->vertices.addStream(element);
        const float positions[] = {-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0};
        const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
        // One pair per corner, in the order of the positions: u runs from 0 at the left edge to 1
        // at the right, v from 0 at the top to 1 at the bottom.
        const float coordinates[] = {0, 0, 1, 0, 1, 1, 0, 1};
        std::memcpy(mesh->vertices.find(Position)->bytes(), positions, sizeof positions);
        std::memcpy(mesh->vertices.find(Normal)->bytes(), normals, sizeof normals);
        std::memcpy(mesh->vertices.find(TexCoord)->bytes(), coordinates, sizeof coordinates);
        // Two triangles that share the diagonal from corner 0 (top left) to corner 2 (bottom
        // right), both wound the same way round.
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        std::memcpy(mesh->indices.data(), indices, sizeof indices);
        // The arrays have to be filled by now, since build copies them into the device buffers.
        mesh->build();
        return mesh;
    }

    std::unique_ptr<Texture2D> redGreenTexture()
    {
        std::unique_ptr<Texture2D> texture(device->createTexture2D());
        // Two texels in a single row: u below 0.5 picks the red one, u above 0.5 the green one.
        texture->create(PixelFormat::A8R8G8B8, TextureUsage::Static, 2, 1, false);
        texture->level(0).writePixel({1, 0, 0, 1}, 0, 0);
        texture->level(0).writePixel({0, 1, 0, 1}, 1, 0);
        texture->finish();
        return texture;
    }

    std::array<int, 3> pixel(const std::vector<uint8_t>& image, int x, int y)
    {
        // Rows are Width pixels long with 4 bytes each and start at the top, so (290, 240) begins
        // at byte (240 * 640 + 290) * 4 = 615560. Nothing checks the range, so x and y must lie
        // inside the frame.
        const uint8_t* rgba = &image[static_cast<size_t>(y * Width + x) * 4];
        return {rgba[0], rgba[1], rgba[2]};
    }

    // One frame of the instance with the technique on a blue background, read back as RGBA.
    std::vector<uint8_t> drawFrame()
    {
        camera->applyProjection();
        camera->applyView();
        RenderQueue queue;
        queue.add(instance, technique.get());
        device->clear({1, 1, 1, {0, 0, 1, 1}});
        device->beginScene();
        queue.flush();
        device->endScene();
        // The read comes before present, because the back buffer's contents are not dependable
        // once it has been presented.
        std::vector<uint8_t> image = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
        device->present();
        EXPECT_EQ(image.size(), static_cast<size_t>(Width * Height * 4));
        // The check above does not stop the test, so an image of the wrong size is brought to full
        // length here and pixel() cannot read past its end.
        image.resize(static_cast<size_t>(Width * Height * 4));
        return image;
    }

    RenderDevice* device = nullptr;
    std::unique_ptr<Renderable> mesh;
    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Technique> technique;
    std::unique_ptr<Camera> camera;
    RenderInstance instance;
};

void expectColour(const std::array<int, 3>& actual, const std::array<int, 3>& expected, const char* where)
{
    // A tolerance of 3 absorbs rounding: half of 255 is 127.5, and either 127 or 128 passes
    // against an expected 128.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 3) << where << " channel " << c;
}

// Vectors are rows here, so the world matrix is applied first and the view-projection matrix
// second. The uniform names are the keys the test passes to getConstant.
const char* const VertexProgram = R"(
float4x4 matWorld;
float4x4 matProjViewMatrix;
struct Output {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};
Output vs_main(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    Output result;
    result.position = mul(mul(float4(position, 1), matWorld), matProjViewMatrix);
    result.uv = uv;
    return result;
}
)";

const char* const PixelProgram = R"(
sampler2D diffuseMap;
float4 lightColor;
float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(diffuseMap, uv) * lightColor;
}
)";

TEST_F(EndToEndTest, TexturedLitMeshIsDrawnThroughTheGraphicsPasses)
{
    SubPass& lit = technique->addSubPass();
    lit.lit = true;
    lit.useMaterialColors();
    lit.useRenderStates();
    RenderStateSet& states = *lit.getRenderStates();
    states.setState(RenderState::Lighting, 1);
    // The mesh has no colour stream, so lighting has to take its colours from the material and not
    // from the vertices.
    states.setState(RenderState::ColourVertex, 0);
    states.setState(RenderState::DepthTest, 1);
    lit.useTextureStages();
    TextureStage stage;
    stage.setTexture(texture.get());
    // Point sampling keeps the halves pure. Pixel 290 lies at u of about 0.32, where blending
    // between the two texels would already mix in some green.
    stage.setFilter(FilterPoint, 0);
    stage.setAddressModes(AddressClamp, AddressClamp, AddressClamp);
    // Texture times lit colour gives the expected value: 255 * 0.5 is about 128 in the channel the
    // texel fills and 0 in the others.
    stage.setColorOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    stage.setAlphaOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse);
    lit.getTextureStages()->addStage(stage);
    Light light;
    // The light sits on the view axis behind the camera, so its rays meet the quad almost head-on
    // and nearly the full 0.5 arrives at the sampled pixels.
    light.position = {0, 0, -10};
    light.colour = {0.5f, 0.5f, 0.5f, 1};
    instance.lights.push_back(light);

    const std::vector<uint8_t> image = drawFrame();
    // The quad spans about 83 pixels either side of the centre at this distance and angle.
    expectColour(pixel(image, 290, 240), {128, 0, 0}, "left half");
    expectColour(pixel(image, 350, 240), {0, 128, 0}, "right half");
    // The quad's top edge is near row 240 - 83 = 157 and its left edge near column 320 - 83 = 237,
    // so rows above and columns left of these show the clear colour.
    expectColour(pixel(image, 320, 120), {0, 0, 255}, "above the quad");
    expectColour(pixel(image, 200, 240), {0, 0, 255}, "left of the quad");
}

TEST_F(EndToEndTest, CompiledProgramsReadTheAutomaticMatricesAndTheirSampler)
{
    SubPass& shaded = technique->addSubPass();
    shaded.useVertexProgram();
    shaded.usePixelProgram();
    GpuProgram& vertex = *shaded.getVertexProgram();
    // This name hides the fixture's pixel() for the rest of the test, which is why the checks
    // below write this->pixel.
    GpuProgram& pixel = *shaded.getPixelProgram();
    // Compiling has to come before getConstant, which finds a name only in a compiled program.
    vertex.compile(VertexProgram, ProfileVS11, "vs_main");
    pixel.compile(PixelProgram, ProfilePS20, "ps_main");
    ShaderConstant* viewProjection = vertex.getConstant("matProjViewMatrix");
    viewProjection->source = ConstantSource::ViewProjectionMatrix;
    shaded.addVertexConstant(viewProjection);
    ShaderConstant* colour = pixel.getConstant("lightColor");
    // The constant keeps its default source, its own value, and so plays the part the light has in
    // the other test.
    colour->value.setFloat4({0.5f, 0.5f, 0.5f, 1});
    shaded.addPixelConstant(colour);
    ShaderConstant* sampler = pixel.getConstant("diffuseMap");
    sampler->value.setSampler(texture.get(), AddressClamp, AddressClamp, AddressClamp, FilterPoint, 0);
    shaded.addPixelConstant(sampler);
    // The world matrix changes per instance, so its constant follows the instance's placement.
    ShaderConstant* world = vertex.getConstant("matWorld");
    world->source = ConstantSource::WorldMatrix;
    // The override hangs on the instance, while the view-projection constant above belongs to the
    // sub-pass and is the same for whatever it draws.
    instance.vertexConstantOverrides.push_back(world);
    instance.placement.position = {0.5f, 0, 0};

    const std::vector<uint8_t> image = drawFrame();
    // Moved half a unit right: the centre is a quarter across the red half.
    expectColour(this->pixel(image, 320, 240), {128, 0, 0}, "centre");
    // Half a unit is about 42 pixels, so the quad now covers columns 278 to 445 with the colour
    // change near 362. Column 390 is therefore green, and column 250, red before the move, shows
    // the background.
    expectColour(this->pixel(image, 390, 240), {0, 128, 0}, "right half");
    expectColour(this->pixel(image, 250, 240), {0, 0, 255}, "left of the moved quad");
}

}  // namespace
}  // namespace QEL::test
