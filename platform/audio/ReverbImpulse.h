// A room's impulse response made from the reverb record, for a convolution reverb where
// no reverb effect is offered (the browser): a few early reflections, then a late tail
// of noise, different on each side, that falls 60 dB in the decay time, its highs
// (above the HF reference) in the decay time × the HF ratio. Each part carries, over
// both sides, the energy of its gain (room + reflections, room + reverb), so a part of
// gain 1 is as loud as the dry sound.
#pragma once

#include <vector>

#include "platform/audio/ReverbProperties.h"

namespace QEL::audio {

struct ImpulseResponse {
    int rate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

class ReverbImpulse {
public:
    // The response is cut where the tail has fallen 60 dB, and after MAX_SECONDS.
    static constexpr float MAX_SECONDS = 6.0f;
    static constexpr int REFLECTION_TAPS = 4;
    static constexpr float REFLECTION_SPACING = 0.003f;  // seconds

    static ImpulseResponse make(const ReverbProperties& properties, int rate);

private:
    static void addReflections(const ReverbProperties& properties, ImpulseResponse& response);
    static void addTail(const ReverbProperties& properties, int rate, std::vector<float>& channel, unsigned seed);
};

}  // namespace QEL::audio
