/*
 * Checks that sound files open with the expected channels, rate and 16-bit samples, and that
 * unusable ones are refused with an error naming them. The TEST_P tests run once for each WAV
 * reader, through the open function carried in the parameter, while the MP3 test goes through
 * SoundFile::open alone. The files are written into a TempFolder first, so no test needs sound
 * files from outside.
 */
#include "platform/audio/SoundFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/WavSoundFile.h"
#include "tests/platform/audio/SoundFixtures.h"

namespace QEL::audio {
namespace {

using test::Pcm;

// One frame of constant values per channel, repeated.
Pcm constantFrames(std::vector<float> frame, std::size_t count)
{
    Pcm pcm{static_cast<int>(frame.size()), 22050, {}};
    for (std::size_t i = 0; i < count; ++i)
        pcm.samples.insert(pcm.samples.end(), frame.begin(), frame.end());
    return pcm;
}

// The desktop's libsndfile and our own reader, which the browser uses, read WAV alike.
struct WavReader {
    const char* name;
    std::unique_ptr<SoundFile> (*open)(const std::string& path, bool mono, std::string& error);
    friend void PrintTo(const WavReader& reader, std::ostream* out) { *out << reader.name; }
};

// A test of this suite reaches the reader only through GetParam().open, so another reader with the
// same open signature needs just one more value below.
class WavReaders : public testing::TestWithParam<WavReader> {};

INSTANTIATE_TEST_SUITE_P(, WavReaders,
                         testing::Values(WavReader{"libsndfile", SoundFile::open},
                                         WavReader{"own", WavSoundFile::open}),
                         [](const testing::TestParamInfo<WavReader>& info) { return info.param.name; });

TEST_P(WavReaders, DeliversMonoOrStereoAsAskedAndMixesDownTheRest)
{
    // Expected values are the mixed level × 32768: 0.5 gives 16384, and 0.5 with −0.25 in mono
    // gives 0.125, thus 4096. Three channels come out as one even when mono is not asked for, here
    // (0.5 + 0.25 − 0.75) / 3 = 0.
    struct Case {
        std::vector<float> frame;
        bool mono;
        std::vector<int> expected;  // one frame as 16-bit values
    } cases[] = {
        {{0.5f}, false, {16384}},           {{0.5f, -0.25f}, false, {16384, -8192}},
        {{0.5f, -0.25f}, true, {4096}},     {{0.5f, 0.25f, -0.75f}, false, {0}},
        {{0.5f, 0.25f, -0.75f}, true, {0}},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.size() << " channels, mono " << c.mono);
        const std::string path = folder.path("frames.wav");
        test::writeWav(path, constantFrames(c.frame, 3000));
        std::string error;
        const auto file = GetParam().open(path, c.mono, error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(file->sampleRate(), 22050);
        ASSERT_EQ(file->channels(), static_cast<int>(c.expected.size()));
        const std::vector<std::int16_t> samples = file->readAll();
        ASSERT_EQ(samples.size(), 3000 * c.expected.size());
        // Compares the first and the last frame, so a lost or shifted channel at either end shows.
        // For stereo the last frame starts at 6000 − 2 = 5998. The tolerance of 2 allows for
        // rounding in writing and mixing.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(samples[i], c.expected[i], 2);
            EXPECT_NEAR(samples[samples.size() - c.expected.size() + i], c.expected[i], 2);
        }
    }
}

TEST(SoundFile, ReadsMp3)
{
    test::TempFolder folder;
    const std::string path = folder.path("tone.mp3");
    test::writeMp3(path, test::sine(440.0f, 0.5f, 0.5f, 2));
    std::string error;
    const auto file = SoundFile::open(path, false, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->channels(), 2);
    // Half a second of stereo is 44100 samples. MP3 holds sound in blocks of 1152 samples per
    // channel, so the length may be off by one block in both channels.
    EXPECT_NEAR(static_cast<double>(file->readAll().size()), 0.5 * 44100 * 2, 2 * 1152);
    // readAll has used up the file, so the read below gets a frame only if rewinding works. It
    // counts frames, not samples: one frame fills both elements.
    ASSERT_TRUE(file->rewind());
    std::int16_t frame[2];
    EXPECT_EQ(file->read(frame, 1), 1u);
}

TEST_P(WavReaders, FilesThatAreNotSoundAreRefusedWithTheirName)
{
    test::TempFolder folder;
    test::writeBytes(folder.path("empty.wav"), "");
    test::writeBytes(folder.path("text.wav"), "This is not a sound file at all, only some words.");
    // The explicit length keeps the zero bytes, at which the literal would otherwise end. The file
    // stops right after the tag of its format chunk.
    test::writeBytes(folder.path("header.wav"), std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    for (const char* name : {"missing.wav", "empty.wav", "text.wav", "header.wav"}) {
        std::string error;
        EXPECT_FALSE(GetParam().open(folder.path(name), false, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_P(WavReaders, ATruncatedFileGivesTheFramesItHolds)
{
    test::TempFolder folder;
    const std::string whole = folder.path("whole.wav");
    test::writeWav(whole, constantFrames({0.5f}, 10000));
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string cut = folder.path("cut.wav");
    // Keeps the 44 header bytes, 4000 two-byte samples and one stray byte. The header still
    // promises 10000 samples, so the reader has to go by what is there and drop the half sample.
    test::writeBytes(cut, bytes.substr(0, 44 + 2 * 4000 + 1));

    std::string error;
    const auto file = GetParam().open(cut, false, error);
    ASSERT_TRUE(file) << error;
    const std::vector<std::int16_t> samples = file->readAll();
    EXPECT_EQ(samples.size(), 4000u);
    EXPECT_NEAR(samples.back(), 16384, 2);
}

}  // namespace
}  // namespace QEL::audio
