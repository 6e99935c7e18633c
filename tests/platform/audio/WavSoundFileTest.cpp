// Our own WAV reader on the game's sounds and on headers built byte by byte.
#include "platform/audio/WavSoundFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/SndfileSoundFile.h"
#include "tests/platform/audio/SoundFixtures.h"

namespace QEL::audio {
namespace {

// Low byte first, as WAV stores numbers: 8000 is 0x1F40 and becomes 40 1F. The shift binds tighter
// than the mask.
std::string le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string le32(unsigned value)
{
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// The size counts the body alone, not the 8 bytes of tag and size. No padding is added after an
// odd body; a caller that needs it appends the byte.
std::string chunk(const std::string& tag, const std::string& body)
{
    return tag + le32(static_cast<unsigned>(body.size())) + body;
}

// Builds the 16-byte body of a format chunk. Only the byte rate is derived, 8000 × 2 = 16000 for
// 16-bit mono; the other values go in unchecked, so a test can make them contradict each other.
std::string format(unsigned encoding, unsigned channels, unsigned rate, unsigned blockAlign, unsigned bits)
{
    return le16(encoding) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
}

// Sample i of a file is 1000 × i − 3000, whatever its channel.
std::string samples(int count)
{
    std::string data;
    // The cast and mask keep the low 16 bits of a negative value: −3000 becomes 0xF448, stored as
    // 48 F4.
    for (int i = 0; i < count; ++i)
        data += le16(static_cast<unsigned>(1000 * i - 3000) & 0xFFFF);
    return data;
}

std::string riff(const std::string& chunks)
{
    // The size covers the WAVE tag and the chunks but not the first 8 bytes, hence the 4.
    return "RIFF" + le32(static_cast<unsigned>(4 + chunks.size())) + "WAVE" + chunks;
}

const std::string MONO_FORMAT = chunk("fmt ", format(1, 1, 8000, 2, 16));

class OwnWav : public testing::Test {
protected:
    std::unique_ptr<SoundFile> open(const std::string& bytes, std::string& error)
    {
        // A new name for each call keeps a file that is still open from being overwritten by the
        // next one.
        const std::string path = folder.path("sound" + std::to_string(files++) + ".wav");
        test::writeBytes(path, bytes);
        // Emptied so that any text found afterwards comes from this opening.
        error.clear();
        return WavSoundFile::open(path, false, error);
    }

    test::TempFolder folder;
    int files = 0;
};

TEST_F(OwnWav, ReadsEveryGameSoundAsLibsndfileDoes)
{
    int sounds = 0;
    // The path is relative, so the tests must run from the folder that holds assets; the iterator
    // throws when there is none.
    for (const auto& entry : std::filesystem::directory_iterator("assets")) {
        if (entry.path().extension() != ".wav")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++sounds;
        for (bool mono : {false, true}) {
            std::string error;
            const auto own = WavSoundFile::open(entry.path().string(), mono, error);
            ASSERT_TRUE(own) << error;
            const auto reference = SndfileSoundFile::open(entry.path().string(), mono, error);
            ASSERT_TRUE(reference) << error;
            EXPECT_EQ(own->channels(), reference->channels());
            EXPECT_EQ(own->sampleRate(), reference->sampleRate());
            const std::vector<std::int16_t> samples = own->readAll();
            EXPECT_EQ(samples, reference->readAll());
            // Both readers have been read to the end, so equal samples after this show that
            // rewinding returns to the first frame of sound and not to the header.
            ASSERT_TRUE(own->rewind());
            EXPECT_EQ(own->readAll(), samples);
        }
    }
    // Without this count the test would pass having compared nothing.
    EXPECT_GE(sounds, 16) << "the build generates the game's sounds into assets/";
}

TEST_F(OwnWav, DamagedHeadersAreRefusedWithTheirReason)
{
    const std::string data = chunk("data", samples(4));
    // Apart from the fault each case is named for, its header agrees with itself, so the reason
    // can be told: the 24-bit case has matching 3-byte frames and fails on its depth alone. The
    // oversized LIST chunk begins its body at byte 44; adding 0xFFFFFFF0 to that in 32 bits would
    // wrap round to 28, back inside the format chunk, instead of passing the end.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"too short", "RIFF\x04\x00\x00\x00WAV", "is not a WAV file"},
        {"not RIFF", "RIFX" + riff(MONO_FORMAT + data).substr(4), "is not a WAV file"},
        {"not WAVE", riff(MONO_FORMAT + data).replace(8, 4, "AVI "), "is not a WAV file"},
        {"format chunk too small", riff(chunk("fmt ", format(1, 1, 8000, 2, 16).substr(0, 14)) + data),
         "has a damaged format chunk"},
        {"format chunk past the end", riff("fmt " + le32(0xFFFFFFFF) + format(1, 1, 8000, 2, 16) + data),
         "has a damaged format chunk"},
        {"no channels", riff(chunk("fmt ", format(1, 0, 8000, 0, 16)) + data), "has a damaged format chunk"},
        {"17 channels", riff(chunk("fmt ", format(1, 17, 8000, 34, 16)) + data), "has a damaged format chunk"},
        {"rate 0", riff(chunk("fmt ", format(1, 1, 0, 2, 16)) + data), "has a damaged format chunk"},
        {"rate 1 MHz", riff(chunk("fmt ", format(1, 1, 1000000, 2, 16)) + data), "has a damaged format chunk"},
        {"frame size unlike the channels", riff(chunk("fmt ", format(1, 1, 8000, 4, 16)) + data),
         "has a damaged format chunk"},
        {"24-bit", riff(chunk("fmt ", format(1, 1, 8000, 3, 24)) + data), "is not 16-bit PCM"},
        {"float", riff(chunk("fmt ", format(3, 1, 8000, 4, 32)) + data), "is not 16-bit PCM"},
        {"extensible without its extension", riff(chunk("fmt ", format(0xFFFE, 1, 8000, 2, 16)) + data),
         "has a damaged format chunk"},
        {"sound before format", riff(data + MONO_FORMAT), "has its sound before its format"},
        {"no sound chunk", riff(MONO_FORMAT), "holds no sound"},
        {"empty sound chunk", riff(MONO_FORMAT + chunk("data", "")), "holds no sound"},
        {"half a frame", riff(MONO_FORMAT + chunk("data", "\x01")), "holds no sound"},
        {"a chunk larger than the file", riff(MONO_FORMAT + "LIST" + le32(0xFFFFFFF0) + data), "holds no sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(open(c.bytes, error));
        // The search text starts with the end of the quoted file name, so the reason must follow
        // the name directly.
        EXPECT_NE(error.find(".wav\" " + std::string(c.reason)), std::string::npos) << error;
    }
}

TEST_F(OwnWav, ReadsTheSoundPastOtherChunksAndAsMuchAsIsThere)
{
    // An extensible format chunk: the usual 16 bytes, then a count of 22 for what follows, 2 + 4 +
    // 2 + 14 bytes. The real encoding, 1 for PCM, stands inside that extension. The literal's
    // length is given because it contains zero bytes.
    const std::string extensibleStereo =
        chunk("fmt ", format(0xFFFE, 2, 8000, 4, 16) + le16(22) + le16(16) + le32(3) + le16(1) +
                          std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
    // Samples are counted over all channels, so 6 in stereo are 3 frames. The chunk "abc" is
    // followed by a padding byte that its size of 3 leaves out, and the reader must step over it.
    // The short files promise 2000 bytes: 11 bytes of mono give 5 samples, while 10 bytes of
    // stereo hold two whole 4-byte frames, thus 4 samples.
    struct Case {
        const char* name;
        std::string bytes;
        int channels;
        int samples;
    } cases[] = {
        {"plain", riff(MONO_FORMAT + chunk("data", samples(6))), 1, 6},
        {"odd-sized chunk before the sound",
         riff(MONO_FORMAT + chunk("note", "abc") + std::string(1, '\0') + chunk("data", samples(6))), 1, 6},
        {"extensible stereo", riff(extensibleStereo + chunk("data", samples(6))), 2, 6},
        {"cut short", riff(MONO_FORMAT + "data" + le32(2000) + samples(5) + "\x01"), 1, 5},
        {"cut short inside a stereo frame", riff(extensibleStereo + "data" + le32(2000) + samples(5)), 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto file = open(c.bytes, error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(file->channels(), c.channels);
        EXPECT_EQ(file->sampleRate(), 8000);
        const std::vector<std::int16_t> read = file->readAll();
        ASSERT_EQ(read.size(), static_cast<std::size_t>(c.samples));
        // The value depends on the index, so a start that is off by even one sample shows as a
        // difference of 1000.
        for (int i = 0; i < c.samples; ++i)
            EXPECT_EQ(read[i], 1000 * i - 3000) << "sample " << i;
    }
}

}  // namespace
}  // namespace QEL::audio
