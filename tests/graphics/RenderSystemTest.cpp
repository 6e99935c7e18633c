/*
 * Checks how render modules are registered, loaded by name and turned into the current device, and
 * what fails when steps are skipped. The fixture works on the shared render system directly
 * instead of using the ready-made device fixture, because these tests need to start with a module
 * registered but not loaded.
 */
#include "graphics/RenderSystem.h"

#include <gtest/gtest.h>

#include "tests/graphics/ExpectException.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

const char* const Module = "QEL Graphics (RenderSystem)";

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The render system is shared by the whole test program, so anything left by an earlier
        // test is dropped first.
        system.reset();
        // The first function answers whether the hardware fits, the second supplies the device.
        // Both reach the fixture through its pointer, so a test can still change the answer after
        // registration.
        system.registerModule("d3d9", {[this] { return compatible; }, [this] { return &device; }});
    }
    void TearDown() override { system.reset(); }

    RenderSystem& system = RenderSystem::instance();
    RecordingDevice device;
    bool compatible = true;
};

TEST_F(RenderSystemTest, LoadsByExactNameAndCreatesTheCurrentDevice)
{
    system.loadModule("d3d9");
    EXPECT_EQ(system.createDevice(), &device);
    // Asking again is allowed and yields the same device.
    EXPECT_EQ(system.createDevice(), &device);
    EXPECT_EQ(currentDevice(), &device);
}

TEST_F(RenderSystemTest, UnknownNamesAreNotFound)
{
    // Differences in case or a trailing space are enough to miss the registered name.
    for (const char* name : {"D3D9", "d3d9 ", "", "opengl"})
        expectException([&] { system.loadModule(name); }, Module, "Render Module not found",
                        "The render module does not exist.");
}

TEST_F(RenderSystemTest, IncompatibleModuleIsRefusedAndLeavesNothingLoaded)
{
    compatible = false;
    expectException([&] { system.loadModule("d3d9"); }, Module, "Incompatible Render Module",
                    "The render module is not compatible with this hardware.");
    // The refused module doesn't count as loaded, so creating a device fails as if no load had
    // been tried.
    expectException([&] { system.createDevice(); }, Module, "No loaded module");
}

TEST_F(RenderSystemTest, CreatingADeviceBeforeLoadingFailsAndLeavesNoDevice)
{
    expectException([&] { system.createDevice(); }, Module, "No loaded module",
                    "Trying to create a device while no render module was loaded.");
    EXPECT_EQ(currentDevice(), nullptr);
}

TEST_F(RenderSystemTest, FailedLoadKeepsTheModuleLoadedBefore)
{
    system.loadModule("d3d9");
    // The wrong case makes this load fail, and the module loaded before it still supplies the
    // device.
    EXPECT_THROW(system.loadModule("D3D9"), Exception);
    EXPECT_EQ(system.createDevice(), &device);
}

}  // namespace
}  // namespace QEL::test
