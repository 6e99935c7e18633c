#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/RenderSystem.h"
#include "platform/gpu/recording/Recorder.h"
#include "platform/os/ScriptedBackend.h"
#include "render_d3d9/Device.h"

namespace QEL::test {

// The module on the recording backend, with scripted windows: each test starts from a fresh
// module whose device is the current device, and reads what reached the device from the log.
class ModuleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The module with this adapter; the device is made but not created.
    void openModule(gpu::RecordingAdapterConfig config);
    // create (640, 480, 32-bit, D24S8, windowed, no multisampling), then an empty log.
    void createDevice();

    std::vector<gpu::Call> calls(const std::string& name) const { return recorder->callsNamed(name); }
    // The names of every logged call, in order.
    std::vector<std::string> callNames() const;
    uint64_t idOf(const void* object) const { return recorder->idOf(object); }
    gpu::Device& d3dDevice() const;

    std::shared_ptr<gpu::Recorder> recorder = std::make_shared<gpu::Recorder>();
    os::ScriptedBackend desktop;
    d3d9::Device* device = nullptr;
};

gpu::RecordingAdapterConfig defaultAdapter();

}  // namespace QEL::test
