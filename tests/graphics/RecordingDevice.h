// A RenderDevice that records what it is asked to create, apply and draw, as lines of a
// log, so the graphics core is tested without a graphics API.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collision/Camera.h"
#include "graphics/GpuProgram.h"
#include "graphics/LightSet.h"
#include "graphics/MaterialColors.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderStateSet.h"
#include "graphics/Renderable.h"
#include "graphics/ShaderConstant.h"
#include "graphics/StreamMap.h"
#include "graphics/Texture2D.h"
#include "graphics/Texture3D.h"
#include "graphics/TextureCube.h"
#include "graphics/TextureStageSet.h"

namespace QEL::test {

using Log = std::vector<std::string>;

// Takes the place of a real vertex buffer: an upload moves no data, reports success and is
// counted.
class RecordingBuffer : public VertexBuffer {
public:
    // Inside the initialiser the second name is the parameter, so the member reference is bound to
    // the caller's log.
    RecordingBuffer(const VertexElement& element, Log& log) : VertexBuffer(element), log(log) {}
    bool upload(Renderable*, VertexBufferArray*) override;
    Log& log;
    int uploads = 0;
};

// Counts its builds and writes no line for them, so expected logs don't depend on when a stream
// map is built.
class RecordingStreamMap : public StreamMap {
public:
    explicit RecordingStreamMap(Log& log) : log(log) {}
    void build() override { ++builds; }
    Log& log;
    int builds = 0;
};

// Draws are logged as "draw <name> <count>"; the name defaults to "r<creation number>".
class RecordingRenderable : public Renderable {
public:
    RecordingRenderable(int dynamic, Log& log, std::string name) : Renderable(dynamic), name(std::move(name)), log(log)
    {}
    // Runs the base class build as well, so the renderable's own data is prepared as usual.
    void build() override;
    void drawPrimitives(StreamMap* map, int count) override;
    std::string name;
    Log& log;
    int builds = 0;
    // The map given to the latest draw, which the log line doesn't show; null until something is
    // drawn.
    StreamMap* lastMap = nullptr;
};

// Keeps the base class's matrices and frame, so depth and quad calculations in the tests use real
// values; just applying them is replaced by log lines.
class RecordingCamera : public Camera {
public:
    explicit RecordingCamera(Log& log) : log(log) {}
    void applyProjection() override { log.push_back("projection"); }
    void applyView() override { log.push_back("view"); }
    Log& log;
};

// Uploads are both counted and logged with size and level count, so a test can check how often as
// well as what.
class RecordingTexture2D : public Texture2D {
public:
    explicit RecordingTexture2D(Log& log) : log(log) {}
    void upload() override;
    void bind(int stage) override { log.push_back("bind texture " + std::to_string(stage)); }
    void setAsRenderTarget() override { log.push_back("render target"); }
    Log& log;
    int uploads = 0;
};

// Its upload line carries no size, unlike the one for flat textures.
class RecordingTexture3D : public Texture3D {
public:
    explicit RecordingTexture3D(Log& log) : log(log) {}
    void upload() override
    {
        ++uploads;
        log.push_back("upload volume");
    }
    void bind(int stage) override { log.push_back("bind volume " + std::to_string(stage)); }
    Log& log;
    int uploads = 0;
};

// Becoming a render target leaves no line here, whereas a flat texture logs it.
class RecordingTextureCube : public TextureCube {
public:
    explicit RecordingTextureCube(Log& log) : log(log) {}
    void upload() override { log.push_back("upload cube"); }
    void bind(int stage) override { log.push_back("bind cube " + std::to_string(stage)); }
    void setAsRenderTarget(int) override {}
    Log& log;
};

// "states i=v ..." with the flagged entries only.
class RecordingRenderStates : public RenderStateSet {
public:
    explicit RecordingRenderStates(Log& log) : log(log) {}
    void apply() override;
    Log& log;
};

// "stages n".
class RecordingTextureStages : public TextureStageSet {
public:
    explicit RecordingTextureStages(Log& log) : log(log) {}
    // Just the number of stages is logged, so two sets with equal counts look the same.
    void apply() override { log.push_back("stages " + std::to_string(stageCount)); }
    Log& log;
};

// "lights n".
class RecordingLightSet : public LightSet {
public:
    explicit RecordingLightSet(Log& log) : log(log) {}
    // Logging the count at the moment of applying lets one set be reused for several instances
    // with different numbers of lights.
    void apply() override { log.push_back("lights " + std::to_string(lightCount)); }
    Log& log;
};

// Logs a fixed word, so a test sees when colours are applied but not which ones.
class RecordingMaterial : public MaterialColors {
public:
    explicit RecordingMaterial(Log& log) : log(log) {}
    void apply() override { log.push_back("material"); }
    Log& log;
};

class RecordingConstant : public ShaderConstant {
public:
    // The parameter is moved into the member, and code after construction reads the member of the
    // same name.
    RecordingConstant(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void apply() override
    {
        log.push_back("constant " + name);
        // A copy of the value is stored, so later changes to it don't alter what was recorded.
        applied.push_back(value);
    }
    std::string name;
    Log& log;
    std::vector<ParameterValue> applied;  // the value at each apply, in order
};

// Every name is a constant of the program, made on first request; each request counts in
// `lookUps`.
class RecordingProgram : public GpuProgram {
public:
    RecordingProgram(Log& log, int& lookUps) : log(log), lookUps(lookUps) {}
    void compile(const std::string& text, int profileNumber, const std::string& entryName) override;
    ShaderConstant* getConstant(const std::string& name) override;
    void bind() override { log.push_back("bind " + entry); }
    Log& log;
    // Refers to the device's counter, so requests to different programs add up in one number. The
    // device must outlive its programs.
    int& lookUps;
    std::string source;
    // Stays -1 until a compile stores the profile it was given.
    int profile = -1;
    // Used in the bind line. A compile replaces it, and tests may set it directly to tell two
    // programs apart.
    std::string entry = "program";
    // Held by pointer, so a constant handed out earlier stays at its address when further names
    // are added.
    std::map<std::string, std::unique_ptr<RecordingConstant>> constants;
};

// Factory and log in one: each created object gets a reference to the log below, so the device
// must stay in place and outlive what it makes. Functions with nothing worth checking do nothing
// or return zero.
class RecordingDevice : public RenderDevice {
public:
    VertexBuffer* createVertexBuffer(const VertexElement& element) override;
    // No display modes are reported, so a caller looping over the count never asks for one.
    int getDisplayModeCount(int) override { return 0; }
    DisplayMode getDisplayMode(int, int) override { return {}; }
    // Creating, switching and destroying a device do nothing, so tests need neither a window nor
    // graphics hardware.
    void create(int, int, int, int, int, int) override {}
    void createForWindows() override {}
    void destroy() override {}
    int setWindowType(int) override { return 0; }
    int setResolution(int, int) override { return 0; }
    void reserved(int) override {}
    void beginScene() override { log.push_back("begin"); }
    void endScene() override { log.push_back("end"); }
    void clear(ClearRequest) override { log.push_back("clear"); }
    void present() override { log.push_back("present"); }
    void restoreDefaultTarget() override { log.push_back("back buffer target"); }
    void setWorldMatrix(const Matrix4& world, int) override;
    StreamMap* createStreamMap() override;
    Renderable* createRenderable(int dynamic) override;
    Camera* createCamera() override;
    Texture2D* createTexture2D() override;
    // Cube and volume textures are made without an entry in the list of created kinds, so that
    // list can't be used to count them.
    TextureCube* createTextureCube() override { return new RecordingTextureCube(log); }
    Texture3D* createTexture3D() override { return new RecordingTexture3D(log); }
    TextureStageSet* createTextureStageSet() override;
    LightSet* createLightSet() override;
    MaterialColors* createMaterialColors() override;
    RenderStateSet* createRenderStateSet() override;
    GpuProgram* createGpuProgram() override;
    // Objects come from plain new in the factories and end here. Nothing is logged, so the
    // expected lines don't depend on when objects are destroyed.
    void destroyObject(DeviceObject* object) override { delete object; }
    void copyToRenderTarget() override { log.push_back("copy frame"); }
    int presentFrameImage(int) override { return 0; }
    void unbindVertexShader() override {}
    void unbindPixelShader() override {}
    ShaderVersions getShaderVersions() override { return versions; }

    // Log lines that start with `prefix`.
    Log linesStartingWith(const std::string& prefix) const;

    // Tests may empty this between steps: objects made earlier refer to the vector itself and go
    // on writing to it.
    Log log;
    // Returned whenever shader versions are asked for; a test can change it to present other
    // hardware.
    ShaderVersions versions{11, 20};
    // The latest world matrix in full, since its log line shows just the x translation as a whole
    // number.
    Matrix4 world;
    // Also the number in the next renderable's name, so the names follow the order of creation.
    int renderablesMade = 0;
    int constantLookUps = 0;  // by name, in any of the device's programs
    int camerasMade = 0;
    std::vector<std::string> created;  // kinds of the objects made, in order
};

// Registers the recording device as module "test", loads it and makes it current before
// the members of a derived fixture are made.
class DeviceTest : public ::testing::Test {
protected:
    // Runs before a derived fixture's members are built, so those members can already create
    // device objects. Doing this in SetUp would be too late for them.
    DeviceTest();
    ~DeviceTest() override;

    // As a base class member it is destroyed after the members of a derived fixture, which may
    // therefore hold references to its log until they are gone.
    RecordingDevice device;
};

}  // namespace QEL::test
