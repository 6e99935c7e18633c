// The values the sound layer exchanges with its callers: output kinds, sample modes,
// driver capability bits, handles and the coordinates of 3-D sound.
#pragma once

#include <cstdint>

namespace QEL::audio {

// The system's sound output (the only kind this layer drives).
constexpr int OUTPUT_SYSTEM = 2;

// Mixer choice: the layer picks its own.
constexpr int MIXER_AUTODETECT = 0;

// Asks for any free sample slot or channel.
constexpr int FREE = -1;

// Sample and stream modes; a mode may combine one loop bit with HW3D.
constexpr unsigned LOOP_OFF = 0x1;
constexpr unsigned LOOP_NORMAL = 0x2;
constexpr unsigned HW3D = 0x1000;

// Driver capability bits.
constexpr unsigned CAPS_HARDWARE = 0x1;
constexpr unsigned CAPS_REVERB_V2 = 0x2;
constexpr unsigned CAPS_REVERB_V3 = 0x10;

// Channel volumes run from 0 (silent) to VOLUME_MAX (unchanged); larger values count
// as VOLUME_MAX, smaller as 0.
constexpr int VOLUME_MAX = 255;

// 0 is never a valid handle; a failed load or open returns it.
using SampleHandle = std::uint32_t;
using StreamHandle = std::uint32_t;
// -1 is never a valid channel; a failed play returns it.
using Channel = std::int32_t;
constexpr Channel NO_CHANNEL = -1;
constexpr Channel ALL_CHANNELS = -3;  // setPaused: every voice playing a sample

// Left-handed world coordinates: x right, y up, z forward.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vec3&) const = default;
};

}  // namespace QEL::audio
