/*
 * Exercises the render device against a recording graphics layer and a simulated desktop,
 * comparing the logged calls, the module's state and the open windows with what each request
 * should cause. Tests that need a special adapter change a configuration and open the module again
 * before they use the device. Loops clear the log in each round, so that the first logged call
 * belongs to the case at hand. Failures are injected by call name, which lets the fallbacks and
 * error reports run without real hardware.
 */
#include <cmath>

#include "../graphics/ExpectException.h"
#include "ModuleFixture.h"
#include "platform/os/Os.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::test {
namespace {

using gpu::Call;
using gpu::Format;

// Positions of the present parameters in a logged createDevice or reset call.
namespace present {
// Indices into the 13 values that presentOf() returns; positions that no test reads singly have no
// name here.
constexpr int Width = 0, Height = 1, Format = 2, MultiSample = 4, Windowed = 7, AutoDepth = 8, DepthFormat = 9,
              Refresh = 11;
}

// Cuts the 13 present parameters out of a logged call. createDevice logs two values ahead of them,
// the device type and the behaviour flags, while reset starts with the parameters at once.
std::vector<int64_t> presentOf(const Call& call)
{
    const bool isCreate = call.name == "createDevice";
    auto begin = call.ints.begin() + (isCreate ? 2 : 0);
    return {begin, begin + 13};
}

const char* const DeviceModule = "QEL Renderer D3D9 (Device)";

class DeviceTest : public ModuleFixture {};

TEST_F(DeviceTest, CreateAsksForTheBackBufferAndDepthBufferOfItsArguments)
{
    device->create(640, 480, 1, 3, 0, 0);
    const std::vector<Call> created = calls("createDevice");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].ints[0], 1);     // hardware device
    EXPECT_EQ(created[0].ints[1], 0x50);  // hardware vertex processing, pure device
    // By the positions named above: 640 by 480, format 22, no multisampling at 4, windowed at 7,
    // an automatic depth buffer of format 75 at 8 and 9, and refresh rate 0 at 11.
    const std::vector<int64_t> expected = {640, 480, 22, 1, 0, 0, 1, 1, 1, 75, 0, 0, 0x80000000};
    EXPECT_EQ(presentOf(created[0]), expected);

    struct Case {
        int depthFormat;
        int64_t autoDepth;
        int64_t format;
    };
    // A depth format of 0 asks for no depth buffer, and 1 to 4 each pick a format. The unknown 7
    // still asks for a depth buffer but passes format 0. The third argument of create, 0 here,
    // gives the 16-bit back buffer.
    for (Case c : {Case{0, 0, 0}, Case{1, 1, 80}, Case{2, 1, 77}, Case{3, 1, 75}, Case{4, 1, 71}, Case{7, 1, 0}}) {
        recorder->clearLog();
        device->create(320, 240, 0, c.depthFormat, 0, 0);
        const std::vector<int64_t> parameters = presentOf(calls("createDevice").at(0));
        EXPECT_EQ(parameters[present::AutoDepth], c.autoDepth) << c.depthFormat;
        EXPECT_EQ(parameters[present::DepthFormat], c.format) << c.depthFormat;
        EXPECT_EQ(parameters[present::Format], int64_t(Format::R5G6B5));
    }
}

TEST_F(DeviceTest, FullscreenRefreshRateIsTheLastOfTheModesOfThatSize)
{
    struct Case {
        int width, height, fullscreen;
        int64_t refresh;
    };
    // A rate is looked up only for full screen: 640 x 480 gets 75 there but 0 in a window, and
    // 1024 x 768 gets 0 even in full screen.
    for (Case c : {Case{640, 480, 1, 75}, Case{1024, 768, 1, 0}, Case{640, 480, 0, 0}}) {
        recorder->clearLog();
        device->create(c.width, c.height, 1, 3, c.fullscreen, 0);
        const std::vector<int64_t> parameters = presentOf(calls("createDevice").at(0));
        EXPECT_EQ(parameters[present::Refresh], c.refresh) << c.width;
        EXPECT_EQ(parameters[present::Windowed], c.fullscreen == 0 ? 1 : 0);
    }
}

TEST_F(DeviceTest, ModeListsHoldOneEntryPerRunOfOneSize)
{
    gpu::RecordingAdapterConfig config = defaultAdapter();
    // Neighbouring modes of one size merge and the later rate wins, so 640 x 480 at 60 and 75
    // becomes one entry at 75. The mode of size 0 is left out. 640 x 480 at 50 comes after another
    // size, so it forms a third entry instead of joining the first. The R5G6B5 mode goes into list
    // 0, apart from the others.
    config.modes = {{640, 480, 60, Format::X8R8G8B8}, {640, 480, 75, Format::X8R8G8B8},
                    {800, 600, 60, Format::X8R8G8B8}, {800, 600, 85, Format::X8R8G8B8},
                    {0, 0, 70, Format::X8R8G8B8},     {640, 480, 50, Format::X8R8G8B8},
                    {320, 240, 60, Format::R5G6B5}};
    openModule(config);
    ASSERT_EQ(device->getDisplayModeCount(1), 3);
    const DisplayMode expected[] = {{640, 480, 75}, {800, 600, 85}, {640, 480, 50}};
    for (int i = 0; i < 3; ++i) {
        const DisplayMode mode = device->getDisplayMode(1, i);
        EXPECT_EQ(mode.width, expected[i].width);
        EXPECT_EQ(mode.height, expected[i].height);
        EXPECT_EQ(mode.refreshRate, expected[i].refreshRate);
    }
    EXPECT_EQ(device->getDisplayModeCount(0), 1);
    EXPECT_EQ(device->getDisplayMode(0, 0).width, 320);
    EXPECT_EQ(device->getDisplayMode(0, 1).width, 0);  // outside the list
}

TEST_F(DeviceTest, CreateOpensAVisibleWindowAndSetsTheStartingStates)
{
    device->create(640, 480, 1, 3, 0, 0);
    ASSERT_EQ(device->windows().size(), 1u);
    os::HWND window = device->windows()[0];
    EXPECT_EQ(window->className, "rd3d9Window");
    EXPECT_EQ(window->title, "Qelwyns Engine 1.5 - Direct3D9 render module");
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->width, 640);

    // The whole list is compared, so an extra state, a missing one or a change of order fails the
    // test.
    const std::vector<Call> expected = {{"setRenderState", {22, 1}, {}},
                                        {"setRenderState", {137, 0}, {}},
                                        {"setRenderState", {7, 0}, {}},
                                        {"setRenderState", {23, 4}, {}}};
    EXPECT_EQ(calls("setRenderState"), expected);
    EXPECT_EQ(calls("getBackBuffer").size(), 1u);
    EXPECT_EQ(d3d9::module().screenWidth, 640.0f);
    EXPECT_EQ(d3d9::module().screenHeight, 480.0f);
    EXPECT_EQ(device->frameImage().width(), 640);
}

TEST_F(DeviceTest, UnsupportedMultisamplingFallsBackToNone)
{
    gpu::RecordingAdapterConfig config = defaultAdapter();
    config.multiSampleTypes = {gpu::samples(4)};
    openModule(config);
    // Only 4 samples are supported: a request for 4 is granted, while one for 2 drops to 0 and is
    // not raised to 4.
    for (auto [requested, granted] : {std::pair{4, 4}, std::pair{2, 0}}) {
        recorder->clearLog();
        device->create(640, 480, 1, 3, 0, requested);
        EXPECT_EQ(presentOf(calls("createDevice").at(0))[present::MultiSample], granted);
    }
}

TEST_F(DeviceTest, DeviceCreationFallsBackToSoftwareThenFailsLeavingTheWindowOpenUntilTheNextTry)
{
    // Only the first attempt fails. The log keeps failed calls too, so both attempts can be read
    // from it, and the second shows the other behaviour flags, 0x20 in place of 0x50.
    recorder->failCall("createDevice", 1);
    device->create(640, 480, 1, 3, 0, 0);
    const std::vector<Call> attempts = calls("createDevice");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[1].ints[1], 0x20);
    EXPECT_NE(d3d9::device(), nullptr);

    device->destroy();
    // Now the fallback fails as well, which is what makes create throw.
    recorder->failEveryCall("createDevice");
    expectException([&] { device->create(640, 480, 1, 3, 0, 0); }, DeviceModule, "Failed to create device",
                    "There was an error trying to create a direct3D 9 device.");
    EXPECT_EQ(d3d9::device(), nullptr);
    EXPECT_EQ(desktop.openWindowCount(), 1);

    recorder->stopFailing("createDevice");  // trying again replaces the window left open
    device->create(640, 480, 1, 3, 0, 0);
    EXPECT_NE(d3d9::device(), nullptr);
    EXPECT_EQ(desktop.openWindowCount(), 1);
}

TEST_F(DeviceTest, CreateAgainReplacesTheDeviceAndWindowAndDestroyClosesEverything)
{
    device->create(640, 480, 1, 3, 0, 0);
    // The id is taken now because the next create releases this device; the release logged below
    // must name it.
    const uint64_t firstDevice = idOf(d3d9::device());
    device->create(800, 600, 1, 3, 0, 0);
    EXPECT_EQ(desktop.openWindowCount(), 1);
    ASSERT_EQ(device->windows().size(), 1u);
    EXPECT_EQ(device->windows()[0]->width, 800);
    EXPECT_EQ(calls("release").at(0).ints, std::vector<int64_t>{int64_t(firstDevice)});

    device->destroy();
    EXPECT_EQ(d3d9::device(), nullptr);
    EXPECT_TRUE(device->windows().empty());
    EXPECT_EQ(desktop.openWindowCount(), 0);
    EXPECT_TRUE(os::unregisterClass("rd3d9Window") == false);  // already unregistered
}

TEST_F(DeviceTest, ClosingTheWindowPostsQuit)
{
    createDevice();
    os::HWND window = device->windows()[0];
    // The close request is answered with 0 and leaves the window in place. It only puts a quit
    // message in the queue, so it is up to the message loop to end the program.
    EXPECT_EQ(os::sendMessage(window, os::WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(os::isWindow(window));
    os::Message message;
    ASSERT_TRUE(os::peekMessage(message, os::PM_REMOVE));
    EXPECT_EQ(message.message, os::WM_QUIT);
}

TEST_F(DeviceTest, ChangesOfWindowTypeAndResolutionNeedACreatedDevice)
{
    expectException([&] { device->setResolution(800, 600); }, DeviceModule, "Invalid call",
                    "The device must be created before you can change it's resolution.");
    expectException([&] { device->setWindowType(1); }, DeviceModule, "Invalid call",
                    "The device must be created before you can change it's window type.");
    createDevice();
    recorder->failCall("reset", 1);
    expectException([&] { device->setResolution(800, 600); }, DeviceModule, "Failed reset device",
                    "There was a problem while reseting the device for the new resolution.");
    // The injected failure covers a single reset and the call above has used it up, so it is set
    // again.
    recorder->failCall("reset", 1);
    expectException([&] { device->setWindowType(1); }, DeviceModule, "Failed reset device",
                    "There was a problem while reseting the device for the new window type.");
}

TEST_F(DeviceTest, WindowTypeAndResolutionResetTheDevice)
{
    // The steps build on each other, since each change keeps what the earlier ones set: the switch
    // to full screen happens at 800 x 600, and the later change of size happens in full screen.
    createDevice();
    EXPECT_EQ(device->setResolution(800, 600), 0);
    std::vector<int64_t> parameters = presentOf(calls("reset").at(0));
    EXPECT_EQ(parameters[present::Width], 800);
    EXPECT_EQ(parameters[present::Height], 600);
    EXPECT_EQ(device->windows()[0]->width, 800);

    recorder->clearLog();
    EXPECT_EQ(device->setWindowType(1), 0);  // fullscreen at 800 x 600: no such mode
    parameters = presentOf(calls("reset").at(0));
    EXPECT_EQ(parameters[present::Windowed], 0);
    EXPECT_EQ(parameters[present::Refresh], 0);

    recorder->clearLog();
    device->setResolution(640, 480);  // fullscreen now, so the mode list gives the rate
    EXPECT_EQ(presentOf(calls("reset").at(0))[present::Refresh], 75);

    recorder->clearLog();
    device->setWindowType(0);
    parameters = presentOf(calls("reset").at(0));
    EXPECT_EQ(parameters[present::Windowed], 1);
    EXPECT_EQ(parameters[present::Refresh], 0);
}

TEST_F(DeviceTest, ClearSendsTheFlagsWhoseLowByteIsSetAndThePackedColour)
{
    createDevice();
    device->clear({1, 0, 0, {0, 0, 1, 1}});
    // Only the low byte of each flag counts: 0x100 has a low byte of 0 and drops the colour, while
    // 0x201 has 1 and keeps the stencil, so depth and stencil give 6. The colour is packed as
    // alpha, red, green, blue, and 0.5 times 255 is cut from 127.5 to 0x7F.
    device->clear({0x100, 1, 0x201, {1, 0.5f, 0, 1}});
    const std::vector<Call> expected = {{"clear", {1, 0xFF0000FF, 0}, {1.0f}}, {"clear", {6, 0xFFFF7F00, 0}, {1.0f}}};
    EXPECT_EQ(calls("clear"), expected);
}

TEST_F(DeviceTest, WorldMatrixIsSentAndKeptWithItsInverse)
{
    Matrix4 world;
    world(0, 0) = 2;
    world(3, 0) = 4;
    world(3, 2) = -1;
    device->setWorldMatrix(world, 0);  // no device yet: only the automatic values change
    EXPECT_TRUE(recorder->calls().empty());
    // A reference, so the checks after the second setWorldMatrix see the new values.
    const d3d9::AutomaticValues& values = d3d9::module().automatic;
    EXPECT_EQ(values.worldMatrix, world);
    // Undoing a scale of 2 followed by a move of 4 along x takes a scale of 0.5 and a move of -4 *
    // 0.5 = -2; z is unscaled, so its move of -1 becomes 1.
    EXPECT_FLOAT_EQ(values.worldInverseMatrix(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(values.worldInverseMatrix(3, 0), -2.0f);
    EXPECT_FLOAT_EQ(values.worldInverseMatrix(3, 2), 1.0f);

    createDevice();
    Matrix4 singular;
    singular(1, 1) = 0;
    device->setWorldMatrix(singular, 0);
    // A matrix without an inverse is stored in the inverse's place as it is, so the inverse of the
    // previous world matrix does not linger.
    EXPECT_EQ(values.worldInverseMatrix, singular);
    ASSERT_EQ(calls("setTransform").size(), 1u);
    EXPECT_EQ(calls("setTransform")[0].ints, std::vector<int64_t>{256});
    // Element 5 is row 1, column 1, the one set to 0: the singular matrix is still sent to the
    // device.
    EXPECT_EQ(calls("setTransform")[0].floats[5], 0.0f);
}

TEST_F(DeviceTest, FrameOperationsReachTheDeviceOnlyOnceItExists)
{
    device->beginScene();
    device->clear({1, 1, 1, {}});
    device->present();
    device->copyToRenderTarget();
    device->unbindVertexShader();
    EXPECT_TRUE(recorder->calls().empty());

    createDevice();
    device->beginScene();
    device->endScene();
    device->copyToRenderTarget();  // no texture is the target
    device->unbindVertexShader();
    device->unbindPixelShader();
    device->present();
    // copyToRenderTarget leaves no entry, and neither does the creation of the device, so the log
    // holds just the calls made since then.
    const std::vector<std::string> expected = {"beginScene", "endScene", "setVertexShader", "setPixelShader",
                                               "present"};
    EXPECT_EQ(callNames(), expected);
    EXPECT_EQ(calls("setVertexShader")[0].ints, std::vector<int64_t>{0});
}

TEST_F(DeviceTest, ShaderVersionsComeFromTheAdapterCaps)
{
    gpu::RecordingAdapterConfig config = defaultAdapter();
    config.caps.vertexShaderVersion = gpu::vertexShaderVersion(1, 1);
    config.caps.pixelShaderVersion = gpu::pixelShaderVersion(1, 4);
    openModule(config);
    // A version is reported as ten times the major number plus the minor one, so 1.1 reads 11 and
    // 1.4 reads 14.
    EXPECT_EQ(device->getShaderVersions().vertex, 11);
    EXPECT_EQ(device->getShaderVersions().pixel, 14);

    d3d9::resetModule();
    // Made directly after the reset, with no adapter opened for it, this device reports version 0
    // and an empty mode list.
    auto* fresh = static_cast<d3d9::Device*>(d3d9::createModuleDevice());
    EXPECT_EQ(fresh->getShaderVersions().pixel, 0);
    EXPECT_EQ(fresh->getDisplayModeCount(1), 0);
}

TEST_F(DeviceTest, FrameImageIsCopiedIntoTheBackBufferWithinBothSizes)
{
    device->create(4, 2, 1, 3, 0, 0);
    // The last logged value is the back buffer's id, by which the recorder finds its contents; it
    // still serves after the change of resolution below.
    const uint64_t backBuffer = calls("getBackBuffer").at(0).ints.back();
    Surface& image = device->frameImage();
    // Red varies with x and green with y, so all eight pixels differ and a swapped row or column
    // would show.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.writePixel({x / 4.0f, y / 2.0f, 1, 1}, x, y);
    EXPECT_EQ(device->presentFrameImage(0), 0);
    const std::vector<uint8_t>* contents = recorder->contents(backBuffer);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(*contents, std::vector<uint8_t>(image.pixels(), image.pixels() + image.size()));

    device->setResolution(2, 1);  // the image keeps its size; only what fits is copied
    EXPECT_EQ(device->presentFrameImage(0), 0);
    contents = recorder->contents(backBuffer);
    ASSERT_NE(contents, nullptr);
    // Two pixels of four bytes each, the start of the image's top row.
    ASSERT_EQ(contents->size(), 8u);
    EXPECT_EQ(*contents, std::vector<uint8_t>(image.pixels(), image.pixels() + 8));
}

TEST_F(DeviceTest, FrameImageIsConvertedForASixteenBitBackBuffer)
{
    device->create(2, 1, 0, 3, 0, 0);
    const uint64_t backBuffer = calls("getBackBuffer").at(0).ints.back();
    device->frameImage().writePixel({1, 1, 1, 1}, 0, 0);
    device->frameImage().writePixel({1, 0, 0, 1}, 1, 0);
    device->presentFrameImage(0);
    // In R5G6B5, white is 0xFFFF and pure red 0xF800; the low byte is stored first, so red reads
    // 0x00, 0xF8.
    const std::vector<uint8_t> expected = {0xFF, 0xFF, 0x00, 0xF8};
    EXPECT_EQ(*recorder->contents(backBuffer), expected);
}

TEST_F(DeviceTest, TakenWindowClassIsFatal)
{
    // Taking the class name first makes the device's own registration fail. The process then exits
    // with code 0, so it is the message that tells this exit from an ordinary one.
    ASSERT_TRUE(os::registerClass({"rd3d9Window", os::defWindowProc}));
    EXPECT_EXIT(device->create(640, 480, 1, 3, 0, 0), ::testing::ExitedWithCode(0),
                "Could not create window class. Bad error, aborting application.");
}

}  // namespace
}  // namespace QEL::test
