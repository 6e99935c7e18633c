#pragma once

// Building blocks of the sound and music tools: oscillators, a deterministic noise
// source, envelopes and a resonant filter. Everything works on float samples at a
// given sample rate and produces the same output on every machine.

#include <cstdint>
#include <string>

namespace QEL::tools {

enum class Wave { Sine, Square, Saw, Triangle };

Wave parseWave(const std::string& name);  // throws ContentError

// One cycle of the wave at phase 0..1, amplitude 1.
float waveAt(Wave wave, float phase);

// White noise in -1..1 from a fixed-seed generator.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next();

private:
    uint32_t state_;
};

enum class FilterKind { None, Lowpass, Highpass, Bandpass };

FilterKind parseFilter(const std::string& name);  // throws ContentError

// A biquad filter whose cutoff may change from sample to sample.
class Filter {
public:
    Filter(FilterKind kind, float sampleRate, float q) : kind_(kind), rate_(sampleRate), q_(q) {}
    float process(float input, float cutoff);

private:
    FilterKind kind_;
    float rate_, q_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    float cutoff_ = -1.0f;  // the cutoff the coefficients below were computed for
    float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    void design(float cutoff);
};

// Attack (linear rise), hold (full level) and decay (exponential fall to about -43 dB
// at its end). Zero before 0 and after attack + hold + decay.
struct Envelope {
    float attack = 0.005f, hold = 0.0f, decay = 0.2f;

    float length() const { return attack + hold + decay; }
    float at(float t) const;
};

// 440 · 2^((n − 69) / 12) for a note name such as "A4", "C#3" or "Bb2".
float noteFrequency(const std::string& name);  // throws ContentError

}  // namespace QEL::tools
