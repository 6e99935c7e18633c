#include "tests/graphics/RecordingDevice.h"

#include "graphics/OverlayResources.h"
#include "graphics/RenderSystem.h"

namespace QEL::test {

bool RecordingBuffer::upload(Renderable*, VertexBufferArray*)
{
    ++uploads;
    return true;
}

void RecordingRenderable::build()
{
    // The base class still does the real build; the counter just shows how often it was asked for.
    Renderable::build();
    ++builds;
}

void RecordingRenderable::drawPrimitives(StreamMap* map, int count)
{
    lastMap = map;
    log.push_back("draw " + name + " " + std::to_string(count));
}

void RecordingTexture2D::upload()
{
    ++uploads;
    log.push_back("upload texture " + std::to_string(width()) + "x" + std::to_string(height()) + " levels " +
                  std::to_string(levelCount()));
}

void RecordingRenderStates::apply()
{
    std::string line = "states";
    // Values that were never set are left out, so a set with state 7 at 0 logs "states 7=0".
    for (int i = 0; i < StateCount; ++i)
        if (isSet(i))
            line += " " + std::to_string(i) + "=" + std::to_string(value(i));
    log.push_back(line);
}

void RecordingProgram::compile(const std::string& text, int profileNumber, const std::string& entryName)
{
    source = text;
    profile = profileNumber;
    entry = entryName;
}

ShaderConstant* RecordingProgram::getConstant(const std::string& name)
{
    // Counted before the map is consulted, so repeated requests for a known name show up too.
    ++lookUps;
    auto& constant = constants[name];
    if (!constant) {
        constant = std::make_unique<RecordingConstant>(name, log);
        // The back pointer is set once, on creation. The map owns the constant, so the returned
        // pointer stays valid as long as the program does.
        constant->program = this;
    }
    return constant.get();
}

VertexBuffer* RecordingDevice::createVertexBuffer(const VertexElement& element)
{
    created.push_back("VertexBuffer");
    return new RecordingBuffer(element, log);
}

void RecordingDevice::setWorldMatrix(const Matrix4& matrix, int)
{
    world = matrix;
    // Row 3 holds the translation, and its x is cut to a whole number: 5.9 would log as 5. The
    // full matrix is kept in the member.
    log.push_back("world " + std::to_string(static_cast<int>(matrix(3, 0))));
}

StreamMap* RecordingDevice::createStreamMap()
{
    created.push_back("StreamMap");
    return new RecordingStreamMap(log);
}

Renderable* RecordingDevice::createRenderable(int dynamic)
{
    created.push_back("Renderable");
    // The counter is read before it is raised, so the first renderable is "r0".
    return new RecordingRenderable(dynamic, log, "r" + std::to_string(renderablesMade++));
}

Camera* RecordingDevice::createCamera()
{
    created.push_back("Camera");
    ++camerasMade;
    return new RecordingCamera(log);
}

Texture2D* RecordingDevice::createTexture2D()
{
    created.push_back("Texture2D");
    return new RecordingTexture2D(log);
}

TextureStageSet* RecordingDevice::createTextureStageSet()
{
    created.push_back("TextureStageSet");
    return new RecordingTextureStages(log);
}

LightSet* RecordingDevice::createLightSet()
{
    created.push_back("LightSet");
    return new RecordingLightSet(log);
}

MaterialColors* RecordingDevice::createMaterialColors()
{
    created.push_back("MaterialColors");
    return new RecordingMaterial(log);
}

RenderStateSet* RecordingDevice::createRenderStateSet()
{
    created.push_back("RenderStateSet");
    return new RecordingRenderStates(log);
}

GpuProgram* RecordingDevice::createGpuProgram()
{
    created.push_back("GpuProgram");
    return new RecordingProgram(log, constantLookUps);
}

Log RecordingDevice::linesStartingWith(const std::string& prefix) const
{
    Log lines;
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

DeviceTest::DeviceTest()
{
    RenderSystem& system = RenderSystem::instance();
    // The factory hands out the fixture's own member, which is already built when this body runs.
    system.registerModule("test", {[] { return true; }, [this] { return &device; }});
    system.loadModule("test");
    system.createDevice();
}

DeviceTest::~DeviceTest()
{
    // Both calls run while the device still exists, because members are destroyed after this body.
    // The render system outlives the fixture, so it must not keep the module, whose factory points
    // into it.
    resetOverlayResources();
    RenderSystem::instance().reset();
}

}  // namespace QEL::test
