// The backend on OpenAL Soft's loopback device, and the mix it renders, measured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/OpenALBackend.h"
#include "tests/platform/audio/SoundFixtures.h"

namespace QEL::audio::test {

constexpr int RATE = 44100;
// With this forward and up, the listener's right is +x.
constexpr Vec3 AHEAD{0.0f, 0.0f, 1.0f};
constexpr Vec3 UP{0.0f, 1.0f, 0.0f};

// Feeds generated sound files to the backend and collects its output in mixed. Times given to
// level and channelLevel are seconds since mixed was last cleared, so a test that clears it starts
// again at 0.
class Loopback : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before start, so that messages from init are collected as well.
        audio.setDiagnostics([this](const std::string& line) { diagnostics.push_back(line); });
        start(16);
    }

    void start(int voices)
    {
        ASSERT_TRUE(audio.init(RATE, voices, 0));
        audio.setListenerAttributes({}, {}, AHEAD, UP);
        mixed.clear();
    }

    std::string write(const Pcm& pcm, const char* extension = ".wav")
    {
        // The counter gives every written sound its own file, even when a test loads the same
        // samples twice.
        const std::string path = folder.path("sound" + std::to_string(files++) + extension);
        if (std::string(extension) == ".mp3")
            writeMp3(path, pcm);
        else
            writeWav(path, pcm);
        return path;
    }

    SampleHandle load(const Pcm& pcm, unsigned mode) { return audio.sampleLoad(write(pcm), mode); }

    Channel playAt(SampleHandle sample, const Vec3& position)
    {
        const Channel channel = audio.playSound(FREE, sample);
        // The position is set before the next render, so no frame of the mix is taken between the
        // start and the placing.
        audio.set3DAttributes(channel, position, {});
        return channel;
    }

    // Appends `seconds` of mix, rendered in 20 ms pieces as a game's frames would ask.
    void render(double seconds)
    {
        const std::size_t first = mixed.size();
        // Two interleaved floats make a frame: 0.2 s adds 8820 frames, or 17640 floats.
        mixed.resize(first + 2 * static_cast<std::size_t>(seconds * RATE));
        for (std::size_t at = first; at < mixed.size();) {
            // The last piece takes what is left: 0.05 s is 2205 frames, rendered as 882, 882 and
            // 441.
            const int frames = std::min<int>(RATE / 50, static_cast<int>((mixed.size() - at) / 2));
            audio.render(mixed.data() + at, frames);
            at += 2 * static_cast<std::size_t>(frames);
        }
    }

    // Plays the channel for `seconds` of mix, then stops it.
    void renderAndStop(Channel channel, double seconds)
    {
        render(seconds);
        audio.stopSound(channel);
    }

    double channelLevel(int channel, double from, double to) const
    {
        return rms(mixed, channel, static_cast<std::size_t>(from * RATE), static_cast<std::size_t>((to - from) * RATE));
    }

    double level(double from, double to) const
    {
        // Adds the two sides as powers. A sine of amplitude 0.5 on both has an RMS of 0.354 on
        // each side and a level of 0.5.
        return std::hypot(channelLevel(0, from, to), channelLevel(1, from, to));
    }

    OpenALBackend audio{OpenALBackend::Target::loopback};
    TempFolder folder;
    std::vector<std::string> diagnostics;
    std::vector<float> mixed;
    int files = 0;
};

}  // namespace QEL::audio::test
