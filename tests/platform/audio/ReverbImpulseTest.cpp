/*
 * Checks generated reverb impulse responses by measuring energy in stretches of their samples.
 * Records of reverb properties go through ReverbImpulse::make, and helpers turn delays in seconds
 * into frame positions for the measurements. The tests cover length and total energy, the rate at
 * which the tail and its highs decay, and the difference between the two sides. Expected values
 * are worked out from the record's own fields, so a changed preset changes the expectation with
 * it.
 */
#include "platform/audio/ReverbImpulse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ReverbPresets.h"

namespace QEL::audio {
namespace {

constexpr int RATE = 44100;

double energy(const std::vector<float>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    // A range that runs past the end is cut short, and one that starts there gives 0.
    for (std::size_t i = first; i < first + count && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return sum;
}

// The energy of the second difference: the highs, weighted steeply towards the top.
double highEnergy(const std::vector<float>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    // The first two samples of the range serve as neighbours for the difference, so the sum starts
    // at the third.
    for (std::size_t i = first + 2; i < first + count && i < samples.size(); ++i) {
        const double curve = double(samples[i]) - 2.0 * samples[i - 1] + samples[i - 2];
        sum += curve * curve;
    }
    return sum;
}

std::size_t frames(float seconds)
{
    // Rounds to the nearest frame: 1.508 s at 44100 Hz is 66502.8, which becomes 66503.
    return static_cast<std::size_t>(seconds * RATE + 0.5f);
}

TEST(ReverbImpulse, StartsWithTheReflectionsAndCarriesTheEnergyOfEachGain)
{
    ReverbProperties longDecay = REVERB_PRESET_CAVE;
    // Longer than the limit on a response, so this case is expected to have the length MAX_SECONDS
    // and not delays plus decay.
    longDecay.decayTime = 15.0f;
    const struct Case {
        const char* name;
        ReverbProperties properties;
        float seconds;
    } cases[] = {
        {"generic room", ReverbProperties{}, 0.007f + 0.011f + 1.49f},
        {"cave", REVERB_PRESET_CAVE,
         REVERB_PRESET_CAVE.reflectionsDelay + REVERB_PRESET_CAVE.reverbDelay + REVERB_PRESET_CAVE.decayTime},
        {"cut after six seconds", longDecay, ReverbImpulse::MAX_SECONDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReverbProperties& p = c.properties;
        const ImpulseResponse response = ReverbImpulse::make(p, RATE);
        EXPECT_EQ(response.rate, RATE);
        ASSERT_EQ(response.left.size(), frames(c.seconds) + 1);
        ASSERT_EQ(response.right.size(), response.left.size());
        const std::size_t first = frames(p.reflectionsDelay);
        // Exactly zero is required before the reflections' delay, and the next check wants sound
        // on that very frame.
        EXPECT_EQ(energy(response.left, 0, first) + energy(response.right, 0, first), 0.0);
        EXPECT_NE(response.left[first], 0.0f);

        // Levels in millibels add where gains multiply, and squaring the gain turns it into
        // energy. The two parts are expected to sum over both sides together, not per side.
        const double reflections = std::pow(millibelsToGain(static_cast<float>(p.room + p.reflections)), 2.0f);
        const double tail = std::pow(millibelsToGain(static_cast<float>(p.room + p.reverb)), 2.0f);
        const double total =
            energy(response.left, 0, response.left.size()) + energy(response.right, 0, response.right.size());
        EXPECT_NEAR(total, reflections + tail, 0.02 * (reflections + tail));
    }
}

// How far the tail, and its highs, have fallen half a decay time after it starts, in dB.
struct Fall {
    double all;
    double highs;
};

// Compares two 50 ms windows set half a decay time apart. With a decay time of 2 s they are 44100
// frames apart, and a fall of 30 dB means a thousandth of the energy.
Fall fallAtHalfDecay(float hfRatio)
{
    ReverbProperties p;
    p.roomHF = 0;
    p.decayTime = 2.0f;
    p.decayHFRatio = hfRatio;
    const ImpulseResponse response = ReverbImpulse::make(p, RATE);
    // Starts 10 ms into the tail, past its first frames.
    const std::size_t start = frames(p.reflectionsDelay + p.reverbDelay) + frames(0.01f);
    const std::size_t half = start + frames(p.decayTime / 2);
    const std::size_t window = frames(0.05f);
    return {10.0 * std::log10(energy(response.left, half, window) / energy(response.left, start, window)),
            10.0 * std::log10(highEnergy(response.left, half, window) / highEnergy(response.left, start, window))};
}

TEST(ReverbImpulse, TheTailFallsSixtyDecibelsInTheDecayTimeAndItsHighsFasterByTheRatio)
{
    const Fall even = fallAtHalfDecay(1.0f);
    EXPECT_NEAR(even.all, -30.0, 1.5) << "half the decay time: half of 60 dB";
    EXPECT_NEAR(even.highs, -30.0, 1.5);
    // Compared with the even case and not with a fixed figure, so the test asks for a clearly
    // faster fall without fixing its size.
    EXPECT_LT(fallAtHalfDecay(0.5f).highs, even.highs - 5.0) << "the highs fall faster";
}

TEST(ReverbImpulse, TheSidesAreDifferent)
{
    const ImpulseResponse response = ReverbImpulse::make(REVERB_PRESET_CAVE, RATE);
    double both = 0.0;
    for (std::size_t i = 0; i < response.left.size(); ++i)
        both += double(response.left[i]) * response.right[i];
    // Dividing by the energies puts the result between -1 and 1 whatever the loudness; identical
    // sides would give 1.
    const double correlation = both / std::sqrt(energy(response.left, 0, response.left.size()) *
                                                energy(response.right, 0, response.right.size()));
    EXPECT_LT(std::abs(correlation), 0.1);
}

}  // namespace
}  // namespace QEL::audio
