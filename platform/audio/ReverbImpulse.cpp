/*
 * Builds a stereo impulse response in the time domain. The length is fixed first, then each side
 * gets its own noise tail, and the sparse early taps are added last over both. Levels are set by
 * energy (the sum of squares), not by peak, and times and ratios are bounded before they are used
 * as divisors or lengths.
 */
#include "platform/audio/ReverbImpulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QEL::audio {

namespace {

// exp(-SIXTY_DB) is 0.001, so a tail multiplied by exp(-SIXTY_DB * t / decay) is 60 dB down at t =
// decay.
constexpr float SIXTY_DB = 6.907755f;  // ln(1000)
constexpr float MIN_DECAY = 0.1f;
constexpr float MAX_DECAY = 20.0f;

constexpr float MIN_HF_RATIO = 0.1f;
constexpr float MAX_HF_RATIO = 2.0f;
constexpr float MIN_HF = 1000.0f;
constexpr float MAX_HF = 20000.0f;

float decayOf(const ReverbProperties& p)
{
    return std::clamp(p.decayTime, MIN_DECAY, MAX_DECAY);
}

float tailStartOf(const ReverbProperties& p)
{
    return std::max(p.reflectionsDelay, 0.0f) + std::max(p.reverbDelay, 0.0f);
}

std::size_t frameAt(float seconds, int rate)
{
    // Rounds to the nearest frame: 0.003 s at 44100 Hz is 132.3, hence frame 132. Negative times
    // become frame 0.
    return static_cast<std::size_t>(std::max(seconds, 0.0f) * rate + 0.5f);
}

void scaleToEnergy(std::vector<float>& samples, std::size_t first, float gain)
{
    double energy = 0.0;
    for (std::size_t i = first; i < samples.size(); ++i)
        energy += double(samples[i]) * samples[i];
    // Samples 3 and 4 with gain 1 have energy 25, so the scale is 0.2 and they become 0.6 and 0.8.
    // Silence gets scale 0 instead of a division by zero.
    const float scale = energy > 0.0 ? static_cast<float>(gain / std::sqrt(energy)) : 0.0f;
    for (std::size_t i = first; i < samples.size(); ++i)
        samples[i] *= scale;
}

}  // namespace

ImpulseResponse ReverbImpulse::make(const ReverbProperties& p, int rate)
{
    ImpulseResponse response;
    response.rate = rate;
    // The extra frame keeps the end point itself inside the buffer. The default record at 48000 Hz
    // lasts 0.018 + 1.49 s, giving 72385 frames.
    const std::size_t frames = frameAt(std::min(tailStartOf(p) + decayOf(p), MAX_SECONDS), rate) + 1;
    response.left.assign(frames, 0.0f);
    response.right.assign(frames, 0.0f);
    // The tails must come before the reflections: addTail overwrites and rescales everything from
    // its start onwards, where taps may also fall when the reverb delay is short.
    addTail(p, rate, response.left, 0x2545F491u);
    addTail(p, rate, response.right, 0x9E3779B9u);
    addReflections(p, response);
    return response;
}

// Taps alternating between the sides, together with the reflections' energy.
void ReverbImpulse::addReflections(const ReverbProperties& p, ImpulseResponse& response)
{
    // Four taps of half the gain each add up to the energy of the whole gain.
    const float tap =
        millibelsToGain(static_cast<float>(p.room + p.reflections)) / std::sqrt(static_cast<float>(REFLECTION_TAPS));
    for (int i = 0; i < REFLECTION_TAPS; ++i) {
        const std::size_t at = frameAt(p.reflectionsDelay + i * REFLECTION_SPACING, response.rate);
        if (at >= response.left.size())
            break;
        std::vector<float>& side = i % 2 == 0 ? response.left : response.right;
        // The signs run +, +, -, -, so each side receives one positive and one negative tap, which
        // cancel in its sum.
        side[at] += i % 4 < 2 ? tap : -tap;
    }
}

// White noise split at the HF reference by a one-pole low-pass: the lows fall with the
// decay time, the highs (scaled by the room's HF level) with the decay time × HF ratio.
void ReverbImpulse::addTail(const ReverbProperties& p, int rate, std::vector<float>& channel, unsigned seed)
{
    const std::size_t first = frameAt(tailStartOf(p), rate);
    if (first >= channel.size())
        return;
    const float decay = decayOf(p);
    const float hfDecay = decay * std::clamp(p.decayHFRatio, MIN_HF_RATIO, MAX_HF_RATIO);
    const float hfGain = std::min(millibelsToGain(static_cast<float>(p.roomHF)), 1.0f);
    // Coefficient of the one-pole filter: 5000 Hz at 48000 Hz gives about 0.52, so each step keeps
    // 52% of the previous low and takes 48% of the new noise.
    const float pole = std::exp(-2.0f * std::numbers::pi_v<float> * std::clamp(p.hfReference, MIN_HF, MAX_HF) / rate);
    float low = 0.0f;
    unsigned noise = seed;
    for (std::size_t i = first; i < channel.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1; the low bits of
        // such a generator repeat too soon to be useful.
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        low = (1.0f - pole) * white + pole * low;
        const float t = static_cast<float>(i - first) / rate;
        channel[i] = low * std::exp(-SIXTY_DB * t / decay) + hfGain * (white - low) * std::exp(-SIXTY_DB * t / hfDecay);
    }
    // The two sides share the tail's energy.
    scaleToEnergy(channel, first,
                  millibelsToGain(static_cast<float>(p.room + p.reverb)) / std::numbers::sqrt2_v<float>);
}

}  // namespace QEL::audio
