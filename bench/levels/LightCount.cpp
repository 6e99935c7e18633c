/*
 * Draws the scene of the last frame again with a counting shader and reads the picture back, to
 * learn how many lights each drawn pixel was given and how many reach it. Each counted frame first
 * lays down the depth of the visible lit objects, then adds every object's counts in batches of
 * lights, blended one/one where the depth is equal. The colours read back go into running totals,
 * which become averages only when the figures are asked for.
 */
#include "bench/levels/LightCount.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "collision/Camera.h"
#include "collision/CollisionBody.h"
#include "graphics/GpuProgram.h"
#include "world/Material.h"
#include "graphics/PassStates.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderStates.h"
#include "graphics/ShaderConstant.h"
#include "graphics/ShaderOptions.h"
#include "world/World.h"
#include "platform/gpu/Device.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::bench {
namespace {

// Each draw adds, in steps of 1/255, how many lights the object was given (red, on its
// first draw only) and how many of the eight lights of this draw reach the pixel (green);
// blue marks the first draw of the object, so that every drawn pixel counts once.
const char* const CountingSource = R"(
float4x4 matViewProj;
float4x4 matWorld;
float4 light0;
float4 light1;
float4 light2;
float4 light3;
float4 light4;
float4 light5;
float4 light6;
float4 light7;
float given;
float first;

struct CountOutput {
    float4 position : POSITION;
    float3 world : TEXCOORD0;
};

CountOutput vs_count(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    CountOutput output;
    float4 world = mul(float4(position, 1), matWorld);
    output.position = mul(world, matViewProj);
    output.world = world.xyz;
    return output;
}

float reaches(float3 world, float4 light)
{
    return distance(world, light.xyz) < light.w ? 1 : 0;
}

float4 ps_count(float3 world : TEXCOORD0) : COLOR
{
    float reached = reaches(world, light0) + reaches(world, light1) + reaches(world, light2) +
                    reaches(world, light3) + reaches(world, light4) + reaches(world, light5) +
                    reaches(world, light6) + reaches(world, light7);
    return float4(given, reached, first, 0) / 255;
}
)";

// The two matrices name a source and are added to the pass. The lights, given and first are not,
// because drawBatch hands them over as overrides of each instance.
std::unique_ptr<Technique> countingTechnique(bool doubleSided)
{
    auto technique = std::make_unique<Technique>();
    SubPass& pass = technique->addSubPass();
    technique->streamMap->addElement({UsagePosition, 0, Float3});
    technique->streamMap->addElement({UsageTexCoord, 0, Float2});
    technique->streamMap->build();
    pass.useVertexProgram();
    pass.usePixelProgram();
    pass.getVertexProgram()->compileWithOptions(CountingSource, ProfileVS30, "vs_count", ShaderOptions{});
    pass.getPixelProgram()->compileWithOptions(CountingSource, ProfilePS30, "ps_count", ShaderOptions{});
    ShaderConstant* viewProjection = pass.getVertexProgram()->getConstant("matViewProj");
    viewProjection->source = ConstantSource::ViewProjectionMatrix;
    pass.addVertexConstant(viewProjection);
    ShaderConstant* worldMatrix = pass.getVertexProgram()->getConstant("matWorld");
    worldMatrix->source = ConstantSource::WorldMatrix;
    pass.addVertexConstant(worldMatrix);
    setPassStates(pass, {{RenderState::CullMode, doubleSided ? Cull::None : Cull::Clockwise},
                         {RenderState::FillMode, Fill::Solid}});
    return technique;
}

void setQueueStates(RenderQueue& queue, uint32_t depthFunction, uint32_t depthWrite, uint32_t blending)
{
    setPassStates(queue, {{RenderState::DepthTest, 1},
                          {RenderState::DepthFunction, depthFunction},
                          {RenderState::DepthWrite, depthWrite},
                          {RenderState::AlphaBlend, blending},
                          {RenderState::SourceBlend, Blend::One},
                          {RenderState::DestinationBlend, Blend::One},
                          {RenderState::AlphaReference, 128},
                          {RenderState::AlphaFunction, Compare::Greater}});
}

// Keeps the order of the world's lights and returns pointers into it, so the list must not outlive
// them. The box is coarser than the surface inside it: a light can be given to an object and still
// reach none of its pixels.
std::vector<const WorldLight*> lightsGivenTo(const WorldObject& object, const std::vector<WorldLight*>& lights)
{
    const Matrix4 placement = toMatrix(object.placement);
    std::vector<const WorldLight*> given;
    for (const WorldLight* light : lights)
        if (light->visible &&
            sphereTouchesBox(placement, object.boundsMin, object.boundsMax, light->position, light->radius))
            given.push_back(light);
    return given;
}

}  // namespace

LightCounter::LightCounter(World& world) : world(world)
{
    setQueueStates(depthQueue, Compare::LessEqual, 1, 0);
    // The equal test lets only the front surface add its counts. Depth is not written, and one/one
    // blending sums the batches of an object instead of replacing them.
    setQueueStates(countQueue, Compare::Equal, 0, 1);
    // The counts live in the colour; alpha tests stay with the depth technique.
    setPassStates(countQueue, {{RenderState::AlphaTest, 0}});
    // The order matters: drawBatch takes index 0 for single-sided materials and 1 for double-sided
    // ones.
    counting = {countingTechnique(false), countingTechnique(true)};
}

LightCounter::~LightCounter() = default;

// At readings 1 and 2 no frame is finished yet, so counting begins with the third, on the first
// frame.
void LightCounter::countLastFrame()
{
    // The clock is read as the level loop starts and as each frame starts.
    if (++clockReadings <= 2)
        return;
    std::vector<WorldObject*> visible;
    for (WorldObject* object : world.objects)
        if (object->visible && object->material->lit())
            visible.push_back(object);
    RenderDevice& device = *world.device;
    // The colour has to start at zero: the counts are added to what is there, and readBack takes a
    // pixel with any blue for a drawn one.
    device.clear({1, 1, 0, {0, 0, 0, 0}});
    device.beginScene();
    // The overlay drew last, with a camera of its own.
    world.camera->applyView();
    world.camera->applyProjection();
    // The depth of all objects must be complete before the first count. Were the two interleaved,
    // a surface covered by a later object would already have added its lights.
    drawDepth(visible);
    for (WorldObject* object : visible)
        drawCounts(*object, lightsGivenTo(*object, world.lights));
    device.endScene();
    readBack();
}

void LightCounter::drawDepth(const std::vector<WorldObject*>& visible)
{
    // Each instance is a copy, so replacing its overrides leaves the world's object as it was.
    for (WorldObject* object : visible) {
        Technique* depth = object->material->depthTechnique.get();
        RenderInstance instance = *object;
        instance.vertexConstantOverrides = {depth->worldMatrix};
        instance.pixelConstantOverrides.clear();
        depthQueue.add(instance, depth);
    }
    depthQueue.flush();
    depthQueue.clear();
}

void LightCounter::drawCounts(WorldObject& object, const std::vector<const WorldLight*>& given)
{
    // Taken before drawing, so an object that turns out to be hidden still counts here.
    mostGiven = std::max(mostGiven, given.size());
    size_t start = 0;
    // The body runs at least once, so that an object without lights still marks its pixels as
    // drawn. With eight lights a draw, 19 lights make batches of 8, 8 and 3.
    do {
        const size_t count = std::min(LightsPerDraw, given.size() - start);
        drawBatch(object, given.size(), given.data() + start, count, start == 0);
        start += count;
    } while (start < given.size());
}

void LightCounter::drawBatch(WorldObject& object, size_t given, const WorldLight* const* lights, size_t count,
                             bool first)
{
    Technique& technique = *counting[object.material->doubleSided ? 1 : 0];
    GpuProgram& pixel = *technique.subPasses.front().getPixelProgram();
    RenderInstance instance = object;
    instance.vertexConstantOverrides.clear();
    instance.pixelConstantOverrides.clear();
    // Slots beyond count are written too, since the constants still hold the lights of the
    // previous draw.
    for (size_t i = 0; i < LightsPerDraw; ++i) {
        ShaderConstant* light = pixel.getConstant("light" + std::to_string(i));
        // A radius of zero reaches nothing.
        light->value.setFloat4(i < count ? toVector4(lights[i]->position, lights[i]->radius) : Vector4{0, 0, 0, 0});
        instance.pixelConstantOverrides.push_back(light);
    }
    ShaderConstant* givenHere = pixel.getConstant("given");
    // Red is summed over the batches like green, so only the first may carry the total: 19 lights
    // in three draws would otherwise read as 57.
    givenHere->value.setFloat(first ? static_cast<float>(given) : 0);
    ShaderConstant* firstDraw = pixel.getConstant("first");
    firstDraw->value.setFloat(first ? 1 : 0);
    instance.pixelConstantOverrides.insert(instance.pixelConstantOverrides.end(), {givenHere, firstDraw});
    countQueue.add(instance, &technique);
    // Flushed for each batch, because the constants belong to the shared technique and the next
    // batch overwrites them; instances left waiting would be drawn with the wrong lights.
    countQueue.flush();
    countQueue.clear();
}

void LightCounter::readBack()
{
    const std::vector<uint8_t> image = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
    // Four bytes a pixel, in the order red, green, blue, alpha. A pixel of 19, 5, 1 adds one drawn
    // pixel, 19 lights given and 5 reaching.
    for (size_t i = 0; i + 3 < image.size(); i += 4) {
        if (image[i + 2] == 0)
            continue;
        ++drawnPixels;
        given += image[i];
        reaching += image[i + 1];
    }
    ++frames;
}

LightFigures LightCounter::figures() const
{
    LightFigures figures;
    figures.frames = frames;
    figures.drawnPixels = drawnPixels;
    // The averages run over the pixels of all frames together, so a frame that covers more of the
    // screen weighs more. Without a drawn pixel there is no division and both keep their initial
    // values.
    if (drawnPixels != 0) {
        figures.givenPerPixel = static_cast<double>(given) / static_cast<double>(drawnPixels);
        figures.reachingPerPixel = static_cast<double>(reaching) / static_cast<double>(drawnPixels);
    }
    figures.mostGivenToAnObject = mostGiven;
    return figures;
}

void printLightHeader()
{
    std::printf("%5s %6s %12s %13s %14s %9s %4s\n", "level", "frames", "drawn Mpixel", "given/pixel", "reaching/pixel",
                "most given", "gate");
    std::fflush(stdout);
}

void printLightFigures(int level, const LightFigures& figures, bool reachedGate)
{
    // Pixels are printed in millions: 100 frames that fill 640 x 480 give 30.7.
    std::printf("%5d %6llu %12.1f %13.2f %14.2f %9zu %4s\n", level, static_cast<unsigned long long>(figures.frames),
                static_cast<double>(figures.drawnPixels) / 1e6, figures.givenPerPixel, figures.reachingPerPixel,
                figures.mostGivenToAnObject, reachedGate ? "yes" : "no");
    std::fflush(stdout);
}

}  // namespace QEL::bench
