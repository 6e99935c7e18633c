// The sound system on OpenAL Soft's loopback device, measured as the game would use it.
#include "sound/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Backend.h"
#include "platform/audio/OpenALBackend.h"
#include "tests/platform/audio/SoundFixtures.h"

namespace QEL {
namespace {

constexpr int RATE = 44100;
// The sound system mixes at half level, leaving headroom for effects that overlap.
constexpr double MIX = 128.0 / 255.0;

class SoundOnLoopback : public testing::Test {
protected:
    void SetUp() override
    {
        // The backend goes in before instance(), because creating the sound system already calls
        // the backend to select its output.
        audio::setBackend(&loopback);
        system = SoundSystem::instance();
    }

    void TearDown() override
    {
        // Shutdown closes the device through the installed backend, so the backend is removed only
        // afterwards.
        SoundSystem::shutdown();
        audio::setBackend(nullptr);
    }

    void start(bool wantHardware)
    {
        system->init("", RATE, 16, wantHardware);
        system->setListener({}, {0, 0, 1}, {0, 1, 0});
        // Emptying the recording makes second 0 of channelLevel the moment of this start.
        mixed.clear();
    }

    // Appends to the recording, so that successive calls form one timeline. The samples are
    // interleaved stereo, two floats per frame: 0.5 s adds 22050 frames, or 44100 floats.
    void render(double seconds)
    {
        const std::size_t first = mixed.size();
        mixed.resize(first + 2 * static_cast<std::size_t>(seconds * RATE));
        loopback.render(mixed.data() + first, static_cast<int>((mixed.size() - first) / 2));
    }

    // Takes seconds since the last start and turns them into a first frame and a frame count; the
    // span must have been rendered already.
    double channelLevel(int channel, double from, double to) const
    {
        return audio::test::rms(mixed, channel, static_cast<std::size_t>(from * RATE),
                                static_cast<std::size_t>((to - from) * RATE));
    }

    audio::OpenALBackend loopback{audio::OpenALBackend::Target::loopback};
    SoundSystem* system = nullptr;
    audio::test::TempFolder folder;
    std::vector<float> mixed;
};

TEST_F(SoundOnLoopback, ASampleIsPlacedInSpaceOnlyWhenHardwareSoundIsOn)
{
    const std::string path = folder.path("step.wav");
    audio::test::writeWav(path, audio::test::sine(441, 0.5f, 0.5f));
    for (bool wantHardware : {true, false}) {
        SCOPED_TRACE(wantHardware);
        start(wantHardware);
        EXPECT_EQ(system->hasHardware(), wantHardware);
        SoundSample sample;
        sample.load(*system, path, true);
        sample.setDistances(1);
        sample.play().setPosition({5, 0, 0});
        render(0.3);
        const double left = channelLevel(0, 0.05, 0.3);
        const double right = channelLevel(1, 0.05, 0.3);
        if (wantHardware) {
            // The listener faces +z with +y up, and the source at +x is expected on the right.
            // hypot adds the power of both channels, so the level can be checked whatever the
            // panning: 0.502 * 0.354 / 4 is about 0.044.
            EXPECT_GT(right, 2.0 * left);
            // 5 units away is past the maximum distance, 4 × the minimum: a quarter of the level.
            EXPECT_NEAR(std::hypot(left, right), MIX * 0.5 / std::sqrt(2.0) / 4.0, 0.002);
        } else {
            // Unplaced, the sample reaches both channels alike. The bound of 0.1 is more than
            // twice the 0.044 of the placed case, so distance cannot have lowered it.
            EXPECT_NEAR(left, right, 1e-4);
            EXPECT_GT(left, 0.1);
        }
        // The next pass needs a system that has not been initialised, and the pointer must be
        // fetched again because shutdown ends the instance it named.
        SoundSystem::shutdown();
        system = SoundSystem::instance();
    }
}

TEST_F(SoundOnLoopback, LoopingMenuMusicPlaysOnForSecondsAtTheVolumeAsked)
{
    const std::string path = folder.path("menu.mp3");
    audio::test::writeMp3(path, audio::test::sine(441, 1.0f, 0.5f, 2));
    start(true);
    MusicStream music;
    music.open(path);
    music.setLoop(true);
    music.play().setVolume(0.6f);
    render(3.5);
    const double expected = MIX * 0.6 * 0.5 / std::sqrt(2.0);
    // Back-to-back windows of 50 ms would reveal a gap where the loop restarts: 5 ms of silence
    // lowers a window's level by about 5%, the whole tolerance.
    for (double at = 0.1; at + 0.05 <= 3.5; at += 0.05)
        ASSERT_NEAR(channelLevel(0, at, at + 0.05), expected, 0.05 * expected) << "at " << at << " s";
}

// The worst case of two effects at the peak level of the game's (0.9) over an ambience at
// its peak (0.7): steady levels, which add wherever the voices start, at the listener. The
// mix is linear: together they are 2.5 / 0.9 times one effect alone.
TEST_F(SoundOnLoopback, TwoFullEffectsAtOnceOverTheAmbienceStayBelowFullScale)
{
    const std::string effect = folder.path("effect.wav"), ambience = folder.path("ambience.wav");
    // Half a second of sound outlasts the 0.2 s that one measurement renders, so no voice ends
    // while it is being measured.
    const auto steady = [](float level) { return audio::test::Pcm{1, RATE, std::vector<float>(RATE / 2, level)}; };
    audio::test::writeWav(effect, steady(0.9f));
    audio::test::writeWav(ambience, steady(0.7f));
    start(true);
    SoundSample effectSample, ambienceSample;
    effectSample.load(*system, effect, true);
    ambienceSample.load(*system, ambience, true);
    const auto steadyPeak = [this] {
        render(0.2);
        float peak = 0;
        // RATE / 10 * 2 is 8820 floats, the last 4410 frames: the second half of what was just
        // rendered, past the onset of the voices.
        for (std::size_t i = mixed.size() - RATE / 10 * 2; i < mixed.size(); ++i)
            peak = std::max(peak, std::abs(mixed[i]));
        return peak;
    };
    SoundChannel alone = effectSample.play();
    const float one = steadyPeak();
    // Left playing, this voice would count as a third effect in the next measurement.
    alone.stop();
    // Listing the effect twice starts two voices of one sample: 0.9 + 0.9 + 0.7 = 2.5.
    for (SoundSample* sample : {&effectSample, &effectSample, &ambienceSample})
        sample->play();
    const float together = steadyPeak();
    EXPECT_NEAR(together, one * 2.5f / 0.9f, 0.01);
    EXPECT_LT(together, 1.0f);
}

TEST_F(SoundOnLoopback, AnUnreadableFileIsSilentAndNamedInTheDebugOutput)
{
    const std::string text = folder.path("choice1.wav");
    audio::test::writeBytes(text, "not a sound");
    start(true);
    testing::internal::CaptureStderr();
    SoundSample sample;
    sample.load(*system, text, true);
    MusicStream music;
    music.open(folder.path("missing.mp3"));
    // With nothing loaded, play still returns a channel, and calls on it must neither fail nor
    // make a sound.
    sample.play().setVolume(1.0f);
    music.play().stop();
    const std::string debugOutput = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sample.handle, 0u);
    EXPECT_EQ(music.handle, 0u);
    EXPECT_NE(debugOutput.find("QELSound: "), std::string::npos);
    EXPECT_NE(debugOutput.find(text), std::string::npos) << debugOutput;
    EXPECT_NE(debugOutput.find("missing.mp3"), std::string::npos) << debugOutput;
    render(0.2);
    // Levels cannot be negative, so a sum of exactly zero means that both channels were silent.
    EXPECT_EQ(channelLevel(0, 0.0, 0.2) + channelLevel(1, 0.0, 0.2), 0.0);
}

}  // namespace
}  // namespace QEL
