// The backend on an OpenAL that offers no reverb, as the browser's does not: run with
// OpenAL Soft told to leave its reverb effects out (no-reverb.conf).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/ReverbPresets.h"
#include "tests/platform/audio/LoopbackMix.h"

namespace QEL::audio {
namespace {

using WithoutReverb = test::Loopback;

TEST_F(WithoutReverb, ThreeDimensionalSoundPlaysDryInItsPlaceAndTheReverbIsRefused)
{
    ASSERT_NE(std::getenv("ALSOFT_CONF"), nullptr) << "OpenAL Soft must be configured without reverb";
    EXPECT_FALSE(audio.setReverbProperties(REVERB_PRESET_CAVE));
    playAt(load(test::click(0.05f), HW3D | LOOP_OFF), {1, 0, 0});
    render(1.2);
    EXPECT_GT(channelLevel(1, 0.0, 0.005), 2.0 * channelLevel(0, 0.0, 0.005)) << "the click is on the right";
    EXPECT_LT(level(0.3, 1.0), 1e-5) << "and leaves no tail";
}

TEST_F(WithoutReverb, MusicStillStreams)
{
    const Channel channel =
        audio.streamPlay(FREE, audio.streamOpen(write(test::sine(441, 1.0f, 0.5f, 2)), LOOP_NORMAL));
    ASSERT_NE(channel, NO_CHANNEL);
    render(2.0);
    EXPECT_NEAR(level(1.2, 1.9), 0.5, 0.02);
}

}  // namespace
}  // namespace QEL::audio
