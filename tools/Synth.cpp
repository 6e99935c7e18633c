/*
 * Implements the oscillators, noise, filter and envelope that sounds are built from, plus note
 * names to frequencies. Waves, envelopes and notes are pure functions of their arguments, while
 * NoiseSource and Filter carry state from sample to sample, so each stream needs its own instance,
 * fed in time order.
 */
#include "tools/Synth.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <cmath>

namespace QEL::tools {

namespace {
constexpr float twoPi = 6.28318531f;
}

Wave parseWave(const std::string& name)
{
    if (name == "sine")
        return Wave::Sine;
    if (name == "square")
        return Wave::Square;
    if (name == "saw")
        return Wave::Saw;
    if (name == "triangle")
        return Wave::Triangle;
    throw ContentError("unknown wave '" + name + "'");
}

// Any phase is first wrapped, so -0.25 reads as 0.75. Sine starts at 0, saw and triangle at -1;
// the triangle peaks at phase 0.5.
float waveAt(Wave wave, float phase)
{
    phase -= std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(twoPi * phase);
    case Wave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw:
        return 2.0f * phase - 1.0f;
    case Wave::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    return 0.0f;
}

// Unsigned overflow is the generator's modulus. The upper 24 bits are used because the low ones
// repeat quickly; they fit a float exactly and map to -1 up to just below 1.
float NoiseSource::next()
{
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

FilterKind parseFilter(const std::string& name)
{
    if (name == "none")
        return FilterKind::None;
    if (name == "lowpass")
        return FilterKind::Lowpass;
    if (name == "highpass")
        return FilterKind::Highpass;
    if (name == "bandpass")
        return FilterKind::Bandpass;
    throw ContentError("unknown filter '" + name + "'");
}

float Filter::process(float input, float cutoff)
{
    if (kind_ == FilterKind::None)
        return input;
    // Recomputing the coefficients only on a noticeable change keeps sweeps cheap.
    if (std::fabs(cutoff - cutoff_) > cutoff_ * 0.002f)
        design(cutoff);
    // The history holds plain inputs and outputs, so it stays valid when the coefficients change.
    // The older value must be shifted before the newer one overwrites it.
    float y = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void Filter::design(float cutoff)
{
    // The usual audio-cookbook biquads.
    cutoff_ = cutoff;
    // The clamp keeps the frequency below half the sample rate; at 44100 Hz the upper limit is
    // 19845. cutoff_ keeps the unclamped request, since process compares against that.
    float w = twoPi * std::clamp(cutoff, 10.0f, rate_ * 0.45f) / rate_;
    float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q_);
    float a0 = 1 + alpha;
    switch (kind_) {
    case FilterKind::Lowpass:
        b0_ = (1 - cw) / 2;
        b1_ = 1 - cw;
        b2_ = b0_;
        break;
    case FilterKind::Highpass:
        b0_ = (1 + cw) / 2;
        b1_ = -(1 + cw);
        b2_ = b0_;
        break;
    default:
        b0_ = alpha;
        b1_ = 0;
        b2_ = -alpha;
        break;
    }
    // Dividing by a0 here spares process that division for each sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2 * cw / a0;
    a2_ = (1 - alpha) / a0;
}

float Envelope::at(float t) const
{
    if (t < 0.0f || t > length())
        return 0.0f;
    // With an attack of 0 this test fails for t = 0, so there is no division by zero.
    if (t < attack)
        return t / attack;
    if (t < attack + hold)
        return 1.0f;
    return std::exp(-5.0f * (t - attack - hold) / std::max(decay, 1e-4f));
}

float noteFrequency(const std::string& name)
{
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw ContentError("bad note '" + name + "'");
    int semitone = semitones[name[0] - 'A'];
    size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // The length test comes first and stops "A#" before name[pos] is read as a digit.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8')
        throw ContentError("bad note '" + name + "'");
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz. Cb4 gives 59, the same as B3, because the octave
    // digit is applied after the accidental.
    int midi = 12 * (name[pos] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

}  // namespace QEL::tools
