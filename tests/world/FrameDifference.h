// How far a frame drawn the fast way is from the reference frame of the same view, channel
// by channel, and whether that is within the tolerance the fast ways are held to.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace QEL::test {

// Absolute differences of one channel over all pixels, in steps of 1/255.
struct ChannelDifference {
    double mean = 0;
    int percentile999 = 0;  // the 99.9th percentile (nearest rank)
    int maximum = 0;
};

// Red, green and blue.
using FrameDifference = std::array<ChannelDifference, 3>;

// The tolerance, per channel: mean <= 1, 99.9th percentile <= 6, maximum <= 16 steps.
constexpr double MeanTolerance = 1;
constexpr int PercentileTolerance = 6;
constexpr int MaximumTolerance = 16;

// Two pictures of the same size, 4 bytes a pixel in the order red, green, blue, (unused).
FrameDifference measureDifference(const std::vector<uint8_t>& rgba, const std::vector<uint8_t>& other);

::testing::AssertionResult withinTolerance(const FrameDifference& difference);

std::ostream& operator<<(std::ostream& out, const FrameDifference& difference);

}  // namespace QEL::test
