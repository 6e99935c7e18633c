// The backend on the system's own output: with a device or, on machines without one,
// the silent output that stands in for it.
#include "platform/audio/OpenALBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/ReverbPresets.h"
#include "tests/platform/audio/SoundFixtures.h"

namespace QEL::audio {
namespace {

TEST(SystemOutput, DriversAreNamedAndOutOfRangeIndicesAreRefused)
{
    OpenALBackend audio(OpenALBackend::Target::systemDevice);
    EXPECT_TRUE(audio.setOutput(OUTPUT_SYSTEM));
    const int count = audio.numDrivers();
    for (int driver = 0; driver < count; ++driver) {
        EXPECT_FALSE(audio.driverName(driver).empty());
        EXPECT_EQ(audio.driverCaps(driver), CAPS_HARDWARE | CAPS_REVERB_V3) << "OpenAL Soft has EFX everywhere";
    }
    for (int outside : {-1, count}) {
        EXPECT_EQ(audio.driverName(outside), "");
        EXPECT_EQ(audio.driverCaps(outside), 0u);
        EXPECT_FALSE(audio.setDriver(outside));
    }
}

TEST(SystemOutput, MusicPlaysOutInRealTimeWithOrWithoutADevice)
{
    test::TempFolder folder;
    const std::string path = folder.path("short.wav");
    test::writeWav(path, test::sine(441, 0.2f, 0.5f, 2));

    OpenALBackend audio(OpenALBackend::Target::systemDevice);
    ASSERT_TRUE(audio.init(44100, 16, 0));
    const Channel channel = audio.streamPlay(FREE, audio.streamOpen(path, LOOP_OFF));
    ASSERT_NE(channel, NO_CHANNEL);
    const auto started = std::chrono::steady_clock::now();
    while (audio.setVolume(channel, VOLUME_MAX) && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto played = std::chrono::steady_clock::now() - started;
    EXPECT_GE(played, std::chrono::milliseconds(150));
    EXPECT_LT(played, std::chrono::seconds(5)) << "the music never ended";
}

// The game sets its reverb the moment sound starts, while the mix is already running and
// the rest of start-up allocates heavily. The mix must not write into memory it no longer
// owns; a fault shows as a crash in one start of several.
TEST(SystemOutput, SurvivesReverbSetAtStartWhileTheProgramAllocates)
{
    for (int start = 0; start < 20; ++start) {
        OpenALBackend audio(OpenALBackend::Target::systemDevice);
        ASSERT_TRUE(audio.init(44100, 16, 0));
        audio.setReverbProperties(REVERB_PRESET_CAVE);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < until) {
            std::vector<std::string> churn;
            for (int i = 0; i < 2000; ++i)
                churn.emplace_back(20 + i % 97, 'x');
        }
        audio.close();
    }
}

}  // namespace
}  // namespace QEL::audio
