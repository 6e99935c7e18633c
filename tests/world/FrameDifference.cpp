/*
 * Compares two RGBA pictures channel by channel and reduces the differences to a mean, a 99.9th
 * percentile and a maximum. One pass over the pixels fills a histogram for each of red, green and
 * blue, and the figures are worked out from those alone. The verdict and the printed text both use
 * the same result.
 */
#include "tests/world/FrameDifference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace QEL::test {

namespace {

ChannelDifference figures(const std::array<size_t, 256>& histogram, size_t pixels)
{
    ChannelDifference channel;
    // For 307200 pixels the rank is 306893, so up to 307 pixels may differ by more than the
    // percentile. For 500 pixels it is 500, which makes the percentile equal the maximum.
    const auto rank = static_cast<size_t>(std::ceil(0.999 * static_cast<double>(pixels)));
    size_t below = 0;
    double sum = 0;
    bool rankFound = false;
    for (int step = 0; step < 256; ++step) {
        const size_t count = histogram[static_cast<size_t>(step)];
        sum += static_cast<double>(step) * static_cast<double>(count);
        below += count;
        // Only the first step that reaches the rank counts. With no pixels the rank is 0, so step
        // 0 is taken.
        if (!rankFound && below >= rank) {
            channel.percentile999 = step;
            rankFound = true;
        }
        if (count != 0)
            channel.maximum = step;
    }
    channel.mean = pixels != 0 ? sum / static_cast<double>(pixels) : 0;
    return channel;
}

}  // namespace

FrameDifference measureDifference(const std::vector<uint8_t>& rgba, const std::vector<uint8_t>& other)
{
    EXPECT_EQ(rgba.size(), other.size());
    std::array<std::array<size_t, 256>, 3> histograms{};
    // A size mismatch is reported above without stopping, so the shorter picture sets how far both
    // are read.
    const size_t pixels = std::min(rgba.size(), other.size()) / 4;
    for (size_t pixel = 0; pixel < pixels; ++pixel)
        for (size_t c = 0; c < 3; ++c)
            ++histograms[c][static_cast<size_t>(std::abs(rgba[pixel * 4 + c] - other[pixel * 4 + c]))];
    FrameDifference difference;
    for (size_t c = 0; c < 3; ++c)
        difference[c] = figures(histograms[c], pixels);
    return difference;
}

::testing::AssertionResult withinTolerance(const FrameDifference& difference)
{
    // A figure equal to its limit still passes, and one channel over a limit fails the whole
    // picture.
    for (const ChannelDifference& channel : difference)
        if (channel.mean > MeanTolerance || channel.percentile999 > PercentileTolerance ||
            channel.maximum > MaximumTolerance)
            return ::testing::AssertionFailure() << "beyond the tolerance: " << difference;
    return ::testing::AssertionSuccess() << difference;
}

std::ostream& operator<<(std::ostream& out, const FrameDifference& difference)
{
    const char names[] = {'r', 'g', 'b'};
    for (size_t c = 0; c < 3; ++c) {
        char text[64];
        std::snprintf(text, sizeof text, "%s%c mean %.3f p99.9 %d max %d", c == 0 ? "" : ", ", names[c],
                      difference[c].mean, difference[c].percentile999, difference[c].maximum);
        out << text;
    }
    return out;
}

}  // namespace QEL::test
