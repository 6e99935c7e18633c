// The recording render device of the graphics tests as the current device of a fuzz
// target, emptied of what it recorded after every input so that a long run stays small.
#pragma once

#include "graphics/RenderSystem.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::fuzz {

inline test::RecordingDevice& currentRecordingDevice()
{
    static test::RecordingDevice device;
    static const bool registered = [] {
        RenderSystem& system = RenderSystem::instance();
        system.registerModule("fuzz", {[] { return true; }, [] { return &device; }});
        system.loadModule("fuzz");
        system.createDevice();
        return true;
    }();
    (void)registered;
    device.log.clear();
    device.created.clear();
    return device;
}

}  // namespace QEL::fuzz
