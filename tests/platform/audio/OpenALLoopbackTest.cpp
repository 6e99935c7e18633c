// Sound rendered through OpenAL Soft's loopback device and measured.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ReverbPresets.h"
#include "tests/platform/audio/LoopbackMix.h"

namespace QEL::audio {
namespace {

using test::AHEAD;
using test::Loopback;
using test::UP;

TEST_F(Loopback, OffersOneDriverWithPositionalSoundAndReverb)
{
    EXPECT_EQ(audio.numDrivers(), 1);
    EXPECT_EQ(audio.driverName(0), OpenALBackend::LOOPBACK_DRIVER_NAME);
    EXPECT_EQ(audio.driverCaps(0), CAPS_HARDWARE | CAPS_REVERB_V3);
}

// The same position changes sides with the listener's facing. Looking along +z the right is +x,
// looking along -z it is -x, and looking along +x it is -z.
TEST_F(Loopback, ASoundOnTheListenersRightIsLouderOnTheRight)
{
    struct Case {
        Vec3 forward;
        Vec3 position;
        int louder;  // 0 left, 1 right
    } cases[] = {
        {AHEAD, {5, 0, 0}, 1},      {AHEAD, {-5, 0, 0}, 0},    {{0, 0, -1}, {5, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, -5}, 1}, {{1, 0, 0}, {0, 0, 5}, 0},
    };
    // The tone lasts 0.5 s, longer than the 0.3 s rendered, so its end can't fall inside a
    // measurement.
    const SampleHandle tone = load(test::sine(441, 0.5f, 0.5f), HW3D | LOOP_OFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source x " << c.position.x << " z " << c.position.z << ", facing x "
                                        << c.forward.x << " z " << c.forward.z);
        mixed.clear();
        audio.setListenerAttributes({}, {}, c.forward, UP);
        renderAndStop(playAt(tone, c.position), 0.3);
        // The first 0.05 s is left out, so the start of the sound doesn't count.
        EXPECT_GT(channelLevel(c.louder, 0.05, 0.3), 2.0 * channelLevel(1 - c.louder, 0.05, 0.3));
    }
}

TEST_F(Loopback, LevelFallsAsMinimumOverDistanceBetweenMinimumAndMaximum)
{
    struct Case {
        float minimum, maximum, distance, expected;
    } cases[] = {
        {1, 1000, 2, 0.5f},  {1, 1000, 4, 0.25f},     {1, 1000, 0.5f, 1.0f},
        {1, 3, 6, 1 / 3.0f}, {500, 2000, 1000, 0.5f}, {500, 2000, 4000, 0.25f},
    };
    const SampleHandle tone = load(test::sine(441, 0.5f, 0.5f), HW3D | LOOP_OFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minimum << " max " << c.maximum << " at " << c.distance);
        ASSERT_TRUE(audio.sampleSetMinMaxDistance(tone, c.minimum, c.maximum));
        mixed.clear();
        // The play at the minimum distance is the reference and fills 0 to 0.3 s; the play under
        // test follows at 0.3 to 0.6 s. Their ratio cancels the tone's own level.
        renderAndStop(playAt(tone, {0, 0, c.minimum}), 0.3);
        renderAndStop(playAt(tone, {0, 0, c.distance}), 0.3);
        EXPECT_NEAR(level(0.35, 0.6) / level(0.05, 0.3), c.expected, 0.02 * c.expected + 1e-3);
    }
}

// Listens long after a short click has ended, when a reverb tail is the one thing that could still
// sound.
TEST_F(Loopback, OnlyThreeDimensionalVoicesCarryTheReverbTail)
{
    struct Case {
        const char* name;
        unsigned mode;
        bool reverb;
        bool tail;
    } cases[] = {
        {"3-D dry", HW3D | LOOP_OFF, false, false},
        {"3-D in the cave", HW3D | LOOP_OFF, true, true},
        {"2-D in the cave", LOOP_OFF, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start empties the mix and sets the listener again before the case asks for its
        // reverb.
        start(16);
        if (c.reverb) {
            ASSERT_TRUE(audio.setReverbProperties(REVERB_PRESET_CAVE));
        }
        playAt(load(test::click(0.05f), c.mode), {0, 0, 1});
        render(1.2);
        // Proves that the click was heard, so that silence later means a missing tail and not a
        // missing sound.
        EXPECT_GT(level(0.0, 0.005), 0.1);
        if (c.tail) {
            EXPECT_GT(level(0.3, 1.0), 1e-3);
        } else {
            EXPECT_LT(level(0.3, 1.0), 1e-5);
        }
    }
}

TEST_F(Loopback, ALoopingSampleKeepsPlayingAndAPlainOneEnds)
{
    for (const unsigned loop : {LOOP_NORMAL, LOOP_OFF}) {
        SCOPED_TRACE(loop);
        mixed.clear();
        const SampleHandle tone = load(test::sine(441, 0.1f, 0.5f), LOOP_OFF);
        // Loaded as a plain sample and changed afterwards, so the looping case depends on
        // sampleSetMode and not on the mode given at load.
        ASSERT_TRUE(audio.sampleSetMode(tone, loop));
        renderAndStop(audio.playSound(FREE, tone), 2.0);
        const double start = level(0.0, 0.1);
        EXPECT_GT(start, 0.1);
        if (loop == LOOP_NORMAL) {
            // The tone is 0.1 s long, so sound at 1.5 to 2 s can come from repeats alone.
            EXPECT_NEAR(level(1.5, 2.0), start, 0.05 * start);
        } else {
            EXPECT_LT(level(0.15, 2.0), 1e-5);
        }
    }
}

// The scale is linear, volume over 255: 153 gives 0.6 and 51 gives 0.2. Values outside the range
// act as its nearest end, so 256 is full and -5 is silent.
TEST_F(Loopback, VolumeScalesTheLevelFrom0To255)
{
    struct Case {
        int volume;
        double expected;
    } cases[] = {{255, 1.0}, {153, 0.6}, {51, 0.2}, {0, 0.0}, {256, 1.0}, {-5, 0.0}};
    const SampleHandle tone = load(test::sine(441, 1.0f, 0.5f), LOOP_OFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        mixed.clear();
        // A channel whose volume was never set is the reference, which also pins the default to
        // full volume.
        renderAndStop(audio.playSound(FREE, tone), 0.2);
        const Channel scaled = audio.playSound(FREE, tone);
        ASSERT_TRUE(audio.setVolume(scaled, c.volume));
        renderAndStop(scaled, 0.2);
        EXPECT_NEAR(level(0.25, 0.4) / level(0.05, 0.2), c.expected, 0.01);
    }
}

// The tone has 0.3 s to play: 0.1 s sounds before the pause, which lasts from 0.1 to 0.6 s, and
// the remaining 0.2 s sounds until 0.8 s. A restart from the beginning would run on to 0.9 s and
// break the last of the four checks.
TEST_F(Loopback, PauseHoldsASoundAndAnEndedSoundIsNotRestarted)
{
    const Channel channel = audio.playSound(FREE, load(test::sine(441, 0.3f, 0.5f), LOOP_OFF));
    render(0.1);
    ASSERT_TRUE(audio.setPaused(channel, true));
    render(0.5);
    ASSERT_TRUE(audio.setPaused(channel, false));
    render(0.5);
    EXPECT_GT(level(0.02, 0.1), 0.1);
    EXPECT_LT(level(0.12, 0.6), 1e-5);
    EXPECT_GT(level(0.6, 0.78), 0.1);
    EXPECT_LT(level(0.82, 1.1), 1e-5);

    // The channel has ended by now. Its return value is left open; what counts is that 1.1 to 1.3
    // s stays silent.
    audio.setPaused(channel, false);
    render(0.2);
    EXPECT_LT(level(1.1, 1.3), 1e-5);
}

// While the game's window is in the background its sound effects wait; the music goes on.
TEST_F(Loopback, PausingAllChannelsHoldsTheSamplesButNotTheMusic)
{
    // Timeline of the mix: effect alone to 0.2 s, paused to 0.5 s, music alone to 1.0 s, second
    // pause to 1.3 s, then both to 1.6 s.
    const SampleHandle tone = load(test::sine(441, 1.0f, 0.5f), LOOP_NORMAL);
    const Channel effect = audio.playSound(FREE, tone);
    render(0.2);
    const double effectAlone = level(0.05, 0.2);
    ASSERT_GT(effectAlone, 0.1);
    ASSERT_TRUE(audio.setPaused(ALL_CHANNELS, true));
    render(0.3);
    EXPECT_LT(level(0.22, 0.5), 1e-5) << "the sample waits";
    const Channel music =
        audio.streamPlay(FREE, audio.streamOpen(write(test::sine(882, 1.0f, 0.5f, 2), ".wav"), LOOP_NORMAL));
    ASSERT_NE(music, NO_CHANNEL);
    render(0.5);
    const double musicAlone = level(0.6, 1.0);
    EXPECT_GT(musicAlone, 0.1) << "the music plays";
    // The music began after the first pause, so a second one is needed to show that a playing
    // stream is spared.
    ASSERT_TRUE(audio.setPaused(ALL_CHANNELS, true));
    render(0.3);
    EXPECT_NEAR(level(1.05, 1.3), musicAlone, 0.05 * musicAlone) << "pausing again leaves the music playing";
    ASSERT_TRUE(audio.setPaused(ALL_CHANNELS, false));
    render(0.3);
    // Two tones of different pitch: their levels add as squares.
    EXPECT_NEAR(level(1.35, 1.6), std::hypot(musicAlone, effectAlone), 0.05 * musicAlone)
        << "the sample plays again beside the music";
    audio.stopSound(effect);
    audio.stopSound(music);
}

TEST_F(Loopback, TwoDimensionalSamplesIgnoreTheListenerAndKeepTheirChannels)
{
    test::Pcm leftOnly = test::sine(441, 0.5f, 0.5f, 2);
    // Samples are interleaved, so the odd indices are the right channel.
    for (std::size_t i = 1; i < leftOnly.samples.size(); i += 2)
        leftOnly.samples[i] = 0.0f;
    const SampleHandle stereo = load(leftOnly, LOOP_OFF);
    const Channel channel = audio.playSound(FREE, stereo);
    EXPECT_FALSE(audio.set3DAttributes(channel, {100, 0, 0}, {}));
    // The listener is moved away and turned round, which would weaken or swap the sides if the
    // sound had a place in space.
    audio.setListenerAttributes({-50, 0, 0}, {}, {0, 0, -1}, UP);
    renderAndStop(channel, 0.3);
    // The RMS of a sine of amplitude 0.5 is about 0.354, so the left side comes through unscaled.
    EXPECT_NEAR(channelLevel(0, 0.05, 0.3), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_LT(channelLevel(1, 0.05, 0.3), 1e-4);
}

TEST_F(Loopback, AStereoFileLoadedForThreeDimensionsIsMixedDownAndPlacedInSpace)
{
    test::Pcm leftOnly = test::sine(441, 0.5f, 0.5f, 2);
    for (std::size_t i = 1; i < leftOnly.samples.size(); i += 2)
        leftOnly.samples[i] = 0.0f;
    renderAndStop(playAt(load(leftOnly, HW3D | LOOP_OFF), {5, 0, 0}), 0.3);
    // The file has sound on its left side alone, so a louder right side must come from the
    // position.
    EXPECT_GT(channelLevel(1, 0.05, 0.3), 2.0 * channelLevel(0, 0.05, 0.3));
}

// Two voices make the choice visible. The looping sound is the oldest of all but is spared, and
// the older plain one loses its voice.
TEST_F(Loopback, WhenEveryVoiceIsBusyTheOldestPlainSoundGivesWay)
{
    start(2);
    const SampleHandle loop = load(test::sine(441, 1.0f, 0.5f), LOOP_NORMAL);
    const SampleHandle plain = load(test::sine(441, 1.0f, 0.5f), LOOP_OFF);
    const Channel looping = audio.playSound(FREE, loop);
    const Channel older = audio.playSound(FREE, plain);
    render(0.05);
    const Channel newer = audio.playSound(FREE, plain);
    ASSERT_NE(newer, NO_CHANNEL);
    EXPECT_FALSE(audio.setVolume(older, 100)) << "a stale channel does nothing";
    EXPECT_TRUE(audio.setVolume(looping, 100));

    // The change applies to the sample, but newer was started as plain and can still be displaced,
    // so the next play succeeds. After that both voices hold loops and there is nothing left to
    // take.
    ASSERT_TRUE(audio.sampleSetMode(plain, LOOP_NORMAL));
    ASSERT_NE(audio.playSound(FREE, plain), NO_CHANNEL);
    EXPECT_EQ(audio.playSound(FREE, plain), NO_CHANNEL) << "both voices loop";
    EXPECT_FALSE(diagnostics.empty());
}

TEST_F(Loopback, AFreedSampleStopsItsVoicesAndClosingMakesEveryHandleStale)
{
    const SampleHandle tone = load(test::sine(441, 1.0f, 0.5f), LOOP_NORMAL);
    const Channel channel = audio.playSound(FREE, tone);
    ASSERT_TRUE(audio.sampleFree(tone));
    // False shows that the voice went with the sample, so its channel no longer names anything.
    EXPECT_FALSE(audio.stopSound(channel));
    render(0.1);
    EXPECT_LT(level(0.0, 0.1), 1e-5);

    const SampleHandle kept = load(test::sine(441, 1.0f, 0.5f), LOOP_OFF);
    const Channel playing = audio.playSound(FREE, kept);
    audio.close();
    EXPECT_EQ(audio.playSound(FREE, kept), NO_CHANNEL);
    EXPECT_FALSE(audio.setVolume(playing, 1));
    // Handles from before the close must stay stale after a new start too, and not come to mean
    // something in the new session.
    start(16);
    EXPECT_EQ(audio.playSound(FREE, kept), NO_CHANNEL);
    EXPECT_FALSE(audio.sampleFree(kept));
}

TEST_F(Loopback, UnreadableFilesGiveEmptyHandlesAndSilence)
{
    const std::string empty = folder.path("empty.wav");
    const std::string text = folder.path("notes.mp3");
    const std::string truncated = folder.path("truncated.wav");
    test::writeBytes(empty, "");
    test::writeBytes(text, "ID3 but not really a sound");
    // The explicit length keeps all 22 bytes; without it the string would end at the first zero
    // byte.
    test::writeBytes(truncated, std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22));
    for (const std::string& path : {folder.path("missing.wav"), empty, text, truncated}) {
        SCOPED_TRACE(path);
        diagnostics.clear();
        EXPECT_EQ(audio.sampleLoad(path, HW3D | LOOP_OFF), 0u);
        EXPECT_EQ(audio.streamOpen(path, LOOP_OFF), 0u);
        // One message for each of the two failed calls. The list is cleared per path, so messages
        // from an earlier file can't make up the count.
        ASSERT_EQ(diagnostics.size(), 2u);
        EXPECT_NE(diagnostics[0].find(path), std::string::npos) << diagnostics[0];
    }
    EXPECT_EQ(audio.playSound(FREE, 0), NO_CHANNEL);
    EXPECT_EQ(audio.streamPlay(FREE, 0), NO_CHANNEL);
    for (bool paused : {true, false})
        EXPECT_FALSE(audio.setPaused(NO_CHANNEL, paused));
    EXPECT_FALSE(audio.stopSound(NO_CHANNEL));
    render(0.1);
    // Exactly zero, not merely quiet: no voice may have been started by the failed calls.
    EXPECT_EQ(level(0.0, 0.1), 0.0);
}

// The file lasts 1 s and the mix 4 s, so a looping stream passes its seam three times.
TEST_F(Loopback, MusicStreamsPlayWithoutGapsAndLoopOrEnd)
{
    struct Case {
        const char* extension;
        unsigned mode;
    } cases[] = {{".mp3", LOOP_NORMAL}, {".wav", LOOP_NORMAL}, {".mp3", LOOP_OFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extension << " mode " << c.mode);
        mixed.clear();
        const StreamHandle music = audio.streamOpen(write(test::sine(441, 1.0f, 0.5f, 2), c.extension), c.mode);
        ASSERT_NE(music, 0u);
        const Channel channel = audio.streamPlay(FREE, music);
        ASSERT_NE(channel, NO_CHANNEL);
        render(4.0);
        const double full = level(0.1, 0.9);
        EXPECT_NEAR(full, 0.5, 0.02);
        // The plain case is checked to just short of its end at 1 s, so that the last window
        // doesn't reach into the silence.
        const double playedFor = c.mode == LOOP_NORMAL ? 4.0 : 0.98;
        // Short windows expose gaps that a long average would hide. A silence of 8 ms inside one
        // 20 ms window leaves a level of about 0.77 of the full one, below the limit of 0.8.
        for (double at = 0.05; at + 0.02 <= playedFor; at += 0.02)
            ASSERT_GT(level(at, at + 0.02), 0.8 * full) << "gap at " << at << " s";
        if (c.mode == LOOP_OFF) {
            EXPECT_LT(level(1.05, 4.0), 1e-5);
            EXPECT_FALSE(audio.stopSound(channel)) << "the voice was given back when the music ended";
        }
        // In the looping cases nothing has stopped the voice before this, so closing the stream
        // has to silence it. Sound left over would join the next case's mix, whose level must be
        // 0.5.
        audio.streamClose(music);
    }
}

}  // namespace
}  // namespace QEL::audio
