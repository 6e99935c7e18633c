// A stream whose file is still being decoded, as music is in the browser, played on
// OpenAL Soft's loopback device.
#include "platform/audio/StreamPlayer.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AlOutput.h"
#include "tests/platform/audio/SoundFixtures.h"

namespace QEL::audio {
namespace {

constexpr int RATE = 44100;

// Stereo sound that can be read only once the test says it is decoded.
class LateFile : public SoundFile {
public:
    // Takes interleaved samples, so their number should be even; readFileFrames counts in pairs.
    explicit LateFile(std::vector<std::int16_t> stereo) : SoundFile(2, false, RATE), pcm(std::move(stereo)) {}

    bool decoded = false;

    bool decoding() const override { return !decoded; }
    bool rewind() override
    {
        position = 0;
        return true;
    }

protected:
    std::size_t readFileFrames(std::int16_t* out, std::size_t frames) override
    {
        // Before decoding ends this gives 0 frames, the same as at the end of the sound; only
        // decoding() tells the two apart. Position counts frames and pcm holds samples, hence the
        // factors of 2.
        const std::size_t count = decoded ? std::min(frames, pcm.size() / 2 - position) : 0;
        std::copy_n(pcm.begin() + 2 * position, 2 * count, out);
        position += count;
        return count;
    }

private:
    std::vector<std::int16_t> pcm;
    std::size_t position = 0;
};

// At 44100 Hz a 441 Hz wave repeats exactly each 100 frames. The peak of 0.5 becomes 16383.
std::vector<std::int16_t> tone(float seconds)
{
    std::vector<std::int16_t> pcm;
    for (float value : test::sine(441, seconds, 0.5f, 2).samples)
        pcm.push_back(static_cast<std::int16_t>(value * 32767));
    return pcm;
}

TEST(StreamPlayer, WaitsSilentlyWhileItsFileIsDecodedThenPlaysItOrEnds)
{
    struct Case {
        const char* name;
        std::vector<std::int16_t> decoded;
        bool plays;
    } cases[] = {{"sound", tone(1.0f), true}, {"nothing", {}, false}};
    std::string error;
    const auto output = AlOutput::openLoopback(RATE, 4, error);
    ASSERT_TRUE(output) << error;
    ALuint source = 0;
    alGenSources(1, &source);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = std::make_unique<LateFile>(std::move(c.decoded));
        // The player takes ownership of the file, so this reference is how the test declares it
        // decoded later on.
        LateFile& late = *file;
        StreamPlayer player(std::move(file), false);
        // Room for 8820 stereo frames, a fifth of a second.
        std::vector<float> mixed(2 * RATE / 5);
        ASSERT_TRUE(player.start(source));
        output->render(mixed.data(), RATE / 5);
        EXPECT_TRUE(player.service()) << "still waiting";
        // Neither level can be negative, so a sum of exactly 0 means both channels are silent.
        EXPECT_EQ(test::rms(mixed, 0, 0, RATE / 5) + test::rms(mixed, 1, 0, RATE / 5), 0.0);

        late.decoded = true;
        // With decoding over, an empty file has nothing more to come and service reports the end,
        // while the tone goes on.
        EXPECT_EQ(player.service(), c.plays);
        output->render(mixed.data(), RATE / 5);
        if (c.plays) {
            // The tone's own level is about 0.35, so 0.1 leaves room for gain and a late start but
            // not for silence.
            EXPECT_GT(test::rms(mixed, 0, 0, RATE / 5), 0.1);
            EXPECT_GT(test::rms(mixed, 1, 0, RATE / 5), 0.1);
        }
    }
    // The players are gone by now, each having ended with its round of the loop, so none still
    // uses the source.
    alDeleteSources(1, &source);
}

}  // namespace
}  // namespace QEL::audio
