// Counters of the OpenGL device, for tests and benchmarks that check that state changes
// which change nothing are not sent and that generated programs are made once per key.
#pragma once

#include "platform/gpu/Device.h"

#include <cstdint>
#include <optional>

namespace QEL::gpu {

struct GLStatistics {
    uint64_t stateCalls = 0;        // GL state calls sent through the state shadow
    uint64_t programsCompiled = 0;  // generated fixed-function halves compiled
    uint64_t programsLinked = 0;    // program pairs linked
    uint64_t draws = 0;
    uint64_t sharedMemoryPresents = 0;  // pictures shown through X shared memory
};

// The counters of a device made by the OpenGL adapter; nothing for other devices.
std::optional<GLStatistics> glStatistics(const Device& device);

}  // namespace QEL::gpu
