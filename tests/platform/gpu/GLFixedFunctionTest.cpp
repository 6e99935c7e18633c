// The generated fixed-function programs against values worked out by hand: lighting,
// fog and the texture-stage operations.
#include "tests/platform/gpu/GLTestDevice.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace QEL::gpu::test {
namespace {

using RS = RenderState;
using TSS = TextureStageState;

// The helpers set device state that stays in force, so a test calls them before drawing and has to
// undo what a later draw must not see.
class GLFixedFunctionTest : public GLDeviceTest {
protected:
    // A quad of half-size `half` in the plane z = `z`, facing the camera (normal -z).
    void drawFacingQuad(float half, float z, Color diffuse = 0xFFFFFFFF)
    {
        const float n[] = {0, 0, -1};
        // The corners run from the top left clockwise on the screen, with texture coordinate (0,
        // 0) at the top left.
        drawQuad({LitVertex{-half, half, z, n[0], n[1], n[2], diffuse, 0, 0},
                  LitVertex{half, half, z, n[0], n[1], n[2], diffuse, 1, 0},
                  LitVertex{half, -half, z, n[0], n[1], n[2], diffuse, 1, 1},
                  LitVertex{-half, -half, z, n[0], n[1], n[2], diffuse, 0, 1}});
    }

    void whiteMaterial()
    {
        // With the diffuse source switched to the material, the vertex colour no longer feeds the
        // diffuse term. White then leaves the light's own contribution as the result.
        Material material;
        material.diffuse = {1, 1, 1, 1};
        device->setMaterial(material);
        device->setRenderState(RS::DiffuseMaterialSource, static_cast<uint32_t>(MaterialColorSource::Material));
    }

    void perspective()
    {
        // Left-handed perspective with 90 degrees of view, near 1, far 100: w is the view depth.
        Matrix projection;
        const float far = 100, near = 1;
        // Vectors are rows, so m[2][3] = 1 copies z into w and m[3][2] is the depth offset. Depth
        // becomes (z * 100 - 100) / 99 / z: 0 at z = 1 and 1 at z = 100. The x and y scales are
        // not set here; 90 degrees of view needs them to be 1.
        projection.m[2][2] = far / (far - near);
        projection.m[2][3] = 1;
        projection.m[3][2] = -near * far / (far - near);
        projection.m[3][3] = 0;
        device->setTransform(TransformType::Projection, projection);
    }
};

TEST_F(GLFixedFunctionTest, PointLightFadesWithDistanceAndStopsAtItsRange)
{
    // The orthographic projection maps z to z / 10, so the quad at 9.99 lands at depth 0.999, just
    // inside the far end.
    setOrthographic();
    whiteMaterial();
    device->setRenderState(RS::Lighting, 1);
    // The light sits on the quad's axis, so all four corners are exactly r = 10 away.
    const float r = 10, half = 0.6f, quadZ = 9.99f;
    // Pythagoras on the corner's offset from the axis: 100 - 2 * 0.36 = 99.28, whose root is about
    // 9.964. N.L at a corner is then 0.9964.
    const float axis = std::sqrt(r * r - 2 * half * half);
    Light light;
    light.type = LightType::Point;
    light.diffuse = {1, 1, 1, 1};
    light.position = {0, 0, quadZ - axis};
    light.attenuation0 = 1;
    // Attenuation divides by a0 + a2 * d * d. At d = 10 that is 1 + 3.98 = 4.98, so the light
    // keeps about 0.2008 of its strength; times N.L this gives 0.2001, or level 51.
    light.attenuation2 = 3.98f / (r * r);
    struct Case {
        float range;
        float expected;
    };
    // N.L is axis / r at every corner; beyond its range a light gives nothing.
    for (const Case c : {Case{100, (1 / (1 + 3.98f)) * (axis / r)}, Case{9.5f, 0}}) {
        // 100 reaches the corners at distance 10, while 9.5 falls short of them and must leave the
        // quad black.
        light.range = c.range;
        device->setLight(0, light);
        device->lightEnable(0, true);
        device->clear(clearFlags::Target, 0xFF000000, 1, 0);
        drawFacingQuad(half, quadZ);
        const int level = channel(c.expected);
        SCOPED_TRACE(c.range);
        EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{level, level, level, 255}), 1);
    }
    // Ties the chosen factors to the plain statement that a fifth of the light is left at distance
    // 10.
    EXPECT_NEAR(1 / (1 + 3.98f), 0.2f, 0.001f);
}

TEST_F(GLFixedFunctionTest, DirectionalLightWithVertexColourAndAmbient)
{
    setOrthographic();
    device->setRenderState(RS::Lighting, 1);
    device->setRenderState(RS::Ambient, 0xFF202020);
    Material material;
    // Ambient white passes the global ambient 0x20 through unchanged, and the emissive part adds
    // 0.25 to blue alone.
    material.ambient = {1, 1, 1, 1};
    material.emissive = {0, 0, 0.25f, 0};
    device->setMaterial(material);
    device->setRenderState(RS::AmbientMaterialSource, static_cast<uint32_t>(MaterialColorSource::Material));
    device->setRenderState(RS::DiffuseMaterialSource, static_cast<uint32_t>(MaterialColorSource::Color1));
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    // 60 degrees off the quad's normal: N.L = 0.5.
    light.direction = {std::sin(1.0471976f), 0, std::cos(1.0471976f)};
    // Slot 3 with no light set in slots 0 to 2 shows that the lights in use need not start at 0 or
    // be contiguous.
    device->setLight(3, light);
    device->lightEnable(3, true);
    drawFacingQuad(0.8f, 5, 0xFF804020);  // vertex colour (0.502, 0.251, 0.125) is the diffuse material
    const float ambient = 32 / 255.f;
    // In levels of 255: red is 32 + 128 / 2 = 96, green is 32 + 64 / 2 = 64, and blue is 64 + 32 +
    // 32 / 2 = 112.
    EXPECT_RGBA_NEAR(pixel(32, 32),
                     (Rgba{channel(ambient + 0.5f * 128 / 255.f), channel(ambient + 0.5f * 64 / 255.f),
                           channel(0.25f + ambient + 0.5f * 32 / 255.f), 255}),
                     1);
}

TEST_F(GLFixedFunctionTest, SpecularAndSpotLights)
{
    setOrthographic();
    device->setRenderState(RS::Lighting, 1);
    device->setRenderState(RS::SpecularEnable, 1);
    // Without a local viewer the direction to the eye is the same at every vertex, so the
    // highlight has one value over the whole quad.
    device->setRenderState(RS::LocalViewer, 0);
    Material material;
    // Both material colours are white, while the directional light sets just its specular colour
    // and the spot just its diffuse one. Each case therefore shows a single lighting term.
    material.diffuse = {1, 1, 1, 1};
    material.specular = {1, 1, 1, 1};
    material.power = 4;
    device->setMaterial(material);
    device->setRenderState(RS::DiffuseMaterialSource, static_cast<uint32_t>(MaterialColorSource::Material));
    device->setRenderState(RS::SpecularMaterialSource, static_cast<uint32_t>(MaterialColorSource::Material));
    const float angle = 1.0471976f;  // 60 degrees off the normal
    Light directional;
    directional.type = LightType::Directional;
    directional.specular = {1, 1, 1, 1};
    directional.direction = {std::sin(angle), 0, std::cos(angle)};
    // The half vector between the light and the viewer (0, 0, -1) is 30 degrees off the normal.
    const float highlight = std::pow(std::cos(angle / 2), 4.0f);

    // A spot on the quad's axis 10 away; the corners are 0.6 * sqrt(2) off the axis.
    Light spot;
    spot.type = LightType::Spot;
    spot.diffuse = {1, 1, 1, 1};
    spot.position = {0, 0, -5};
    spot.direction = {0, 0, 1};
    spot.range = 100;
    // Constant attenuation of 1 keeps distance out of the result, leaving the angle and the cone.
    spot.attenuation0 = 1;
    spot.falloff = 1;
    // The quad lies at z = 5 and the spot at z = -5, so a corner is atan(0.849 / 10), about 4.85
    // degrees, off the axis. The quad faces the spot, so the same angle gives N.L = 0.9964.
    const float cornerAngle = std::atan(0.6f * std::sqrt(2.0f) / 10);
    const float normalDot = std::cos(cornerAngle);
    struct Case {
        const char* name;
        Light light;
        // Full angles of the inner and outer cone; half of each is compared with the angle off the
        // axis. The directional light has no cone and passes 0.
        float theta, phi;
        float expected;
    };
    // The highlight is cos(30 degrees) to the 4th power, 0.5625, or level 143. Inside, half of
    // theta is twice the corner angle, so the spot is at full strength. Outside, half of phi is
    // 0.75 of the corner angle, so the corners get nothing. The centre pixel lies on the axis, yet
    // it is black too, because lighting is worked out at the vertices and interpolated between
    // them.
    const Case cases[] = {
        {"specular", directional, 0, 0, highlight},
        {"inside the inner cone", spot, 4 * cornerAngle, 6 * cornerAngle, normalDot},
        {"outside the outer cone", spot, cornerAngle, 1.5f * cornerAngle, 0},
    };
    for (const Case& c : cases) {
        Light light = c.light;
        light.theta = c.theta;
        light.phi = c.phi;
        device->setLight(0, light);
        device->lightEnable(0, true);
        device->clear(clearFlags::Target, 0xFF000000, 1, 0);
        drawFacingQuad(0.6f, 5);
        SCOPED_TRACE(c.name);
        const int level = channel(c.expected);
        EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{level, level, level, 255}), 1);
    }
}

TEST_F(GLFixedFunctionTest, PointSizeAndSpriteCoordinates)
{
    // Two red texels form row 0 and two blue ones row 1, so the colour tells which way up the
    // sprite is.
    auto texture = solidTexture({0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}, 2, 2);
    device->setTexture(0, texture.get());
    device->setTextureStageState(0, TSS::ColorArg1, textureArg::Texture);
    // Render states carry 32-bit integers, so a float travels as its bit pattern; passing a plain
    // 16 would be read as a tiny float.
    device->setRenderState(RS::PointSize, floatBits(16));
    device->setRenderState(RS::PointSpriteEnable, 1);
    // The vertex's own texture coordinates are 0, which would give one colour all over. The two
    // colours expected below can come only from coordinates generated across the sprite.
    const ScreenVertex point{32, 32, 0, 1, 0xFFFFFFFF, 0, 0, 0};
    void* data = nullptr;
    // One vertex is written directly into the fixture's buffer, then drawn as a list of one point.
    ASSERT_EQ(vertexBuffer->lock(0, sizeof point, data, lock::Discard), Result::Ok);
    std::memcpy(data, &point, sizeof point);
    vertexBuffer->unlock();
    device->setVertexDeclaration(screenDeclaration.get());
    device->setStreamSource(0, vertexBuffer.get(), 0, sizeof(ScreenVertex));
    ASSERT_EQ(device->drawPrimitive(PrimitiveType::PointList, 0, 1), Result::Ok);
    // A 16-pixel sprite centred on (32, 32): texture row 0 at its top.
    EXPECT_RGBA_NEAR(pixel(32, 27), (Rgba{255, 0, 0, 255}), 0);
    // The sprite reaches 8 pixels from its centre, over 24 to 40. Row 27 is in its upper half and
    // row 37 in its lower half, while 45 is 13 pixels away and stays black in both directions.
    EXPECT_RGBA_NEAR(pixel(32, 37), (Rgba{0, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(32, 45), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(45, 32), (Rgba{0, 0, 0, 255}), 0);
}

TEST_F(GLFixedFunctionTest, FogModesAtAKnownDistance)
{
    // Here w equals the view depth, which is what lets table fog measure the true distance of 5
    // instead of the non-linear depth value.
    perspective();
    device->setRenderState(RS::FogEnable, 1);
    device->setRenderState(RS::FogColor, 0xFF0000FF);
    device->setRenderState(RS::FogDensity, floatBits(0.1f));
    device->setRenderState(RS::FogStart, floatBits(2));
    device->setRenderState(RS::FogEnd, floatBits(12));
    const float distance = 5;
    struct Case {
        RenderState modeState;
        FogMode mode;
        float factor;  // share of the object's own colour
    };
    // Worked factors at distance 5 with density 0.1: Exp2 gives exp(-0.25) = 0.779, Exp gives
    // exp(-0.5) = 0.607, and Linear from 2 to 12 gives 7 / 10 = 0.7.
    const Case cases[] = {
        {RS::FogTableMode, FogMode::Exp2, std::exp(-(distance * 0.1f) * (distance * 0.1f))},
        {RS::FogTableMode, FogMode::Exp, std::exp(-distance * 0.1f)},
        {RS::FogTableMode, FogMode::Linear, (12 - distance) / (12 - 2)},
        {RS::FogVertexMode, FogMode::Exp2, std::exp(-(distance * 0.1f) * (distance * 0.1f))},
        {RS::FogVertexMode, FogMode::Linear, (12 - distance) / (12 - 2)},
    };
    for (const Case& c : cases) {
        // Both modes are switched off first. Otherwise the table mode of the third case would
        // still be set when the vertex modes are tried, and the result could not be put down to
        // one of them.
        device->setRenderState(RS::FogTableMode, 0);
        device->setRenderState(RS::FogVertexMode, 0);
        device->setRenderState(c.modeState, static_cast<uint32_t>(c.mode));
        device->clear(clearFlags::Target, 0xFF000000, 1, 0);
        // With 90 degrees of view the visible half-width at distance 5 is also 5, so a half-size
        // of 4 covers 0.8 of it and the centre pixel is well inside.
        drawFacingQuad(4, distance, 0xFFFFFFFF);
        SCOPED_TRACE(static_cast<int>(c.modeState) * 10 + static_cast<int>(c.mode));
        // White mixes with blue fog: red and green fall to the factor, while blue is 1 on both
        // sides and stays full.
        EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{channel(c.factor), channel(c.factor), channel(1), 255}), 1);
    }

    // Without a perspective projection table fog measures the depth value (here 5 / 10).
    setOrthographic();
    // The last case above left vertex fog on.
    device->setRenderState(RS::FogVertexMode, 0);
    device->setRenderState(RS::FogTableMode, static_cast<uint32_t>(FogMode::Linear));
    // With fog running from 0 to 1, depth 0.5 gives (1 - 0.5) / 1 = 0.5. A view distance of 5
    // would lie past the end and give pure fog instead.
    device->setRenderState(RS::FogStart, floatBits(0));
    device->setRenderState(RS::FogEnd, floatBits(1));
    device->clear(clearFlags::Target, 0xFF000000, 1, 0);
    drawFacingQuad(1, distance, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{channel(0.5f), channel(0.5f), 255, 255}), 1);
}

// Texture (0.8, 0.4, 0.2, 0.6), diffuse (0.5, 0.25, 0.75, 0.5), specular (0.1, 0.2, 0.3, 1),
// texture factor (0.2, 0.4, 0.6, 0.8); each stage result is clamped to 0..1.
constexpr float tex[] = {204 / 255.f, 102 / 255.f, 51 / 255.f, 153 / 255.f};
// Index 0 to 2 is red, green and blue, and 3 is alpha, whereas the packed colours put alpha first.
// These numbers must stay in step with the colours the test sets: texture 0x99CC6633, diffuse
// 0x808040BF, specular 0xFF19334C and factor 0xCC336699.
constexpr float dif[] = {128 / 255.f, 64 / 255.f, 191 / 255.f, 128 / 255.f};
constexpr float specularColour[] = {25 / 255.f, 51 / 255.f, 76 / 255.f, 1};
constexpr float factor[] = {51 / 255.f, 102 / 255.f, 153 / 255.f, 204 / 255.f};

// The arguments of one setTextureStageState call, kept as data so that a case can list as many as
// it needs.
struct StageSetting {
    uint32_t stage;
    TextureStageState state;
    uint32_t value;
};

// The expected function takes a channel, 3 being alpha, and returns the bare formula. The value
// may leave 0..1: "add" gives 0.8 + 0.502 = 1.302 for red, which has to be clamped when it is
// turned into a level.
struct StageCase {
    const char* name;
    std::vector<StageSetting> settings;  // colour and alpha together unless a case says otherwise
    std::function<float(int channel)> expected;
};

// Sets the operation and its three arguments alike for colour and alpha, which lets one formula
// per case predict all four channels. The third operand, arg0, matters to MultiplyAdd and Lerp;
// the other cases leave it at its default.
std::vector<StageSetting> both(uint32_t stage, TextureOp op, uint32_t arg1, uint32_t arg2, uint32_t arg0 = 1)
{
    const auto code = static_cast<uint32_t>(op);
    return {{stage, TextureStageState::ColorOp, code},   {stage, TextureStageState::ColorArg1, arg1},
            {stage, TextureStageState::ColorArg2, arg2}, {stage, TextureStageState::ColorArg0, arg0},
            {stage, TextureStageState::AlphaOp, code},   {stage, TextureStageState::AlphaArg1, arg1},
            {stage, TextureStageState::AlphaArg2, arg2}, {stage, TextureStageState::AlphaArg0, arg0}};
}

// Takes the left side by value and appends to that copy, so chains keep their order and a later
// setting of the same state wins.
std::vector<StageSetting> operator+(std::vector<StageSetting> a, const std::vector<StageSetting>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(GLFixedFunctionTest, EveryStageOperationOnKnownColours)
{
    // A single texel gives the same colour at every texture coordinate, so the sampled position
    // does not matter.
    auto texture = solidTexture({0x99CC6633}, 1, 1);
    device->setTexture(0, texture.get());
    device->setRenderState(RS::TextureFactor, 0xCC336699);
    namespace ta = textureArg;
    // Turns a formula on (texture, diffuse) into a function of the channel. The formula is
    // captured by value because the wrapper outlives this call; tex and dif are namespace
    // constants and need no capture.
    auto binary = [](auto f) { return [f](int c) { return f(tex[c], dif[c]); }; };
    // The last case checks that the two registers are separate: stage 0 writes the texture to
    // Temp, so Current still holds the diffuse colour when stage 1 multiplies the two.
    const std::vector<StageCase> cases = {
        {"select 1", both(0, TextureOp::SelectArg1, ta::Texture, ta::Diffuse),
         binary([](float t, float) { return t; })},
        {"select 2", both(0, TextureOp::SelectArg2, ta::Texture, ta::Diffuse),
         binary([](float, float d) { return d; })},
        {"modulate", both(0, TextureOp::Modulate, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return t * d; })},
        {"modulate 2x", both(0, TextureOp::Modulate2x, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return 2 * t * d; })},
        {"modulate 4x", both(0, TextureOp::Modulate4x, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return 4 * t * d; })},
        {"add", both(0, TextureOp::Add, ta::Texture, ta::Diffuse), binary([](float t, float d) { return t + d; })},
        {"add signed", both(0, TextureOp::AddSigned, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return t + d - 0.5f; })},
        {"add signed 2x", both(0, TextureOp::AddSigned2x, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return 2 * (t + d - 0.5f); })},
        {"subtract", both(0, TextureOp::Subtract, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return t - d; })},
        {"add smooth", both(0, TextureOp::AddSmooth, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return t + d - t * d; })},
        {"blend diffuse alpha", both(0, TextureOp::BlendDiffuseAlpha, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return t * dif[3] + d * (1 - dif[3]); })},
        {"blend factor alpha", both(0, TextureOp::BlendFactorAlpha, ta::Texture, ta::Diffuse),
         binary([](float t, float d) { return t * factor[3] + d * (1 - factor[3]); })},
        {"multiply add", both(0, TextureOp::MultiplyAdd, ta::Texture, ta::Diffuse, ta::TFactor),
         [](int c) { return factor[c] + tex[c] * dif[c]; }},
        {"lerp", both(0, TextureOp::Lerp, ta::Texture, ta::Diffuse, ta::TFactor),
         [](int c) { return factor[c] * tex[c] + (1 - factor[c]) * dif[c]; }},
        {"dot product", both(0, TextureOp::DotProduct3, ta::Texture, ta::Diffuse),
         [](int) {
             // The three products are about 0.0006, 0.0249 and -0.0747. Their sum times 4 is
             // -0.197, which clamps to 0, so black is expected here.
             float sum = 0;
             for (int c = 0; c < 3; ++c)
                 sum += (tex[c] - 0.5f) * (dif[c] - 0.5f);
             return 4 * sum;
         }},
        {"complement", both(0, TextureOp::Modulate, ta::Texture | ta::Complement, ta::Diffuse),
         binary([](float t, float d) { return (1 - t) * d; })},
        {"alpha replicate", both(0, TextureOp::SelectArg1, ta::Texture | ta::AlphaReplicate, ta::Diffuse),
         [](int) { return tex[3]; }},
        {"specular and factor", both(0, TextureOp::Add, ta::Specular, ta::TFactor),
         [](int c) { return specularColour[c] + factor[c]; }},
        {"current then temporary",
         both(0, TextureOp::SelectArg1, ta::Texture, ta::Diffuse) +
             std::vector<StageSetting>{{0, TSS::ResultArg, ta::Temp}} +
             both(1, TextureOp::Modulate, ta::Temp, ta::Current),
         binary([](float t, float d) { return t * d; })},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is drawn twice, because what is read back shows the colour result directly but
        // the alpha result only after it has been copied into the colour.
        for (bool alpha : {false, true}) {
            // Undoes what the previous pass left behind: a result sent to Temp, and stages 1 and 2
            // switched on by a two-stage case or by the stage that shows alpha. Two is the highest
            // stage in use, as the longest case ends at stage 1.
            device->setTextureStageState(0, TSS::ResultArg, ta::Current);
            for (uint32_t stage = 1; stage < 3; ++stage) {
                device->setTextureStageState(stage, TSS::ColorOp, static_cast<uint32_t>(TextureOp::Disable));
                device->setTextureStageState(stage, TSS::AlphaOp, static_cast<uint32_t>(TextureOp::Disable));
            }
            uint32_t lastStage = 0;
            // Finds the last stage the case uses, so the extra stage can follow directly after it.
            // Stages run in order and end at the first disabled one, so a gap would cut it off.
            for (const StageSetting& setting : c.settings) {
                device->setTextureStageState(setting.stage, setting.state, setting.value);
                lastStage = std::max(lastStage, setting.stage);
            }
            if (alpha) {
                // One more stage shows the alpha in the colour channels.
                const uint32_t show = lastStage + 1;
                device->setTextureStageState(show, TSS::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
                device->setTextureStageState(show, TSS::ColorArg1, ta::Current | ta::AlphaReplicate);
                device->setTextureStageState(show, TSS::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
                device->setTextureStageState(show, TSS::AlphaArg1, ta::Current);
            }
            // Covers the whole target with the diffuse and specular colours that dif and
            // specularColour describe.
            drawScreenQuad(0, 0, 64, 64, 0, 0x808040BF, 0xFF19334C);
            // A dot product yields one value for all channels. The name is compared as a string
            // because comparing the pointers would not compare the text.
            const bool dot = std::string(c.name) == "dot product";
            const int a = channel(dot ? c.expected(0) : c.expected(3));
            const Rgba expected =
                alpha ? Rgba{a, a, a, 255}
                      : Rgba{channel(c.expected(0)), channel(c.expected(1)), channel(c.expected(2)), 255};
            SCOPED_TRACE(alpha ? "alpha" : "colour");
            EXPECT_RGBA_NEAR(pixel(32, 32), expected, 2);
        }
    }
}

}  // namespace
// A stage that reads the texture of a stage without one passes the current colour on,
// whatever its operation.
TEST_F(GLFixedFunctionTest, StageReadingAMissingTexturePassesTheCurrentColour)
{
    // The factor differs from the diffuse colour in every channel, so a stage that used it would
    // show.
    device->setRenderState(RS::TextureFactor, 0xCC336699);
    namespace ta = textureArg;
    // No texture is set in this test. In the first case stage 0 itself reads the missing texture;
    // in the second, stage 0 selects the diffuse colour and stage 1 has the missing texture as its
    // second argument. If stage 1 still added the factor, red would be at least 128 + 51 = 179.
    const std::vector<StageSetting> cases[] = {
        both(0, TextureOp::Modulate, ta::Texture, ta::TFactor),
        both(0, TextureOp::SelectArg1, ta::Diffuse, ta::TFactor) + both(1, TextureOp::Add, ta::TFactor, ta::Texture),
    };
    for (const auto& settings : cases) {
        // The number of settings names the case: 8 for the first, 16 for the second.
        SCOPED_TRACE(settings.size());
        // Nothing is reset between the cases, which works because the second one sets all eight
        // states of stage 0 again.
        for (const StageSetting& setting : settings)
            device->setTextureStageState(setting.stage, setting.state, setting.value);
        drawScreenQuad(0, 0, 64, 64, 0, 0x808040BF);
        // The diffuse colour 0x80, 0x40, 0xBF comes through untouched.
        EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{128, 64, 191, 255}), 1);
    }
}

}  // namespace QEL::gpu::test
