// The environmental reverb record: thirty values describing a room's acoustic, with
// levels in millibels (hundredths of a decibel, 0 = unchanged) and times in seconds.
#pragma once

#include <cmath>
#include <cstdint>

namespace QEL::audio {

// Flag bits. The first five say which times and levels follow a change of the
// environment size; the layer never rescales a record, so they are carried as data.
constexpr std::uint32_t REVERB_FLAG_DECAY_TIME_SCALE = 0x01;
constexpr std::uint32_t REVERB_FLAG_REFLECTIONS_SCALE = 0x02;
constexpr std::uint32_t REVERB_FLAG_REFLECTIONS_DELAY_SCALE = 0x04;
constexpr std::uint32_t REVERB_FLAG_REVERB_SCALE = 0x08;
constexpr std::uint32_t REVERB_FLAG_REVERB_DELAY_SCALE = 0x10;
constexpr std::uint32_t REVERB_SCALE_FLAGS = REVERB_FLAG_DECAY_TIME_SCALE | REVERB_FLAG_REFLECTIONS_SCALE |
                                             REVERB_FLAG_REFLECTIONS_DELAY_SCALE | REVERB_FLAG_REVERB_SCALE |
                                             REVERB_FLAG_REVERB_DELAY_SCALE;
// Limits the high-frequency decay time to what air absorption allows.
constexpr std::uint32_t REVERB_FLAG_DECAY_HF_LIMIT = 0x20;

// The default values describe a generic room of moderate size.
struct ReverbProperties {
    std::uint32_t environment = 0;
    float environmentSize = 7.5f;       // metres
    float environmentDiffusion = 1.0f;  // 0..1
    std::int32_t room = -1000;          // millibels
    std::int32_t roomHF = -100;
    std::int32_t roomLF = 0;
    float decayTime = 1.49f;  // seconds
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    std::int32_t reflections = -2602;  // millibels
    float reflectionsDelay = 0.007f;   // seconds
    float reflectionsPan[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t reverb = 200;   // millibels
    float reverbDelay = 0.011f;  // seconds
    float reverbPan[3] = {0.0f, 0.0f, 0.0f};
    float echoTime = 0.25f;
    float echoDepth = 0.0f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float airAbsorptionHF = -5.0f;  // millibels per metre
    float hfReference = 5000.0f;    // Hz
    float lfReference = 250.0f;     // Hz
    float roomRolloffFactor = 0.0f;
    float diffusion = 100.0f;  // percent
    float density = 100.0f;    // percent
    std::uint32_t flags = REVERB_SCALE_FLAGS | REVERB_FLAG_DECAY_HF_LIMIT;

    bool operator==(const ReverbProperties&) const = default;
};

// Gain 10^(mB / 2000): -1000 mB is 0.3162, 0 mB is 1.
inline float millibelsToGain(float millibels)
{
    return std::pow(10.0f, millibels / 2000.0f);
}

}  // namespace QEL::audio
