// The calls the sound system and its value types make, on the recording backend.
#include "sound/Sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Exception.h"
#include "platform/audio/Backend.h"
#include "platform/audio/RecordingBackend.h"

namespace QEL {
namespace {

using audio::RecordingBackend;
using testing::ElementsAre;

class SoundSystemCalls : public testing::Test {
protected:
    void TearDown() override
    {
        // Shutdown records a close() on the backend, so the backend must still be installed here.
        SoundSystem::shutdown();
        audio::setBackend(nullptr);
    }

    // Installs drivers with these capability bits, named "driver 0", "driver 1", ...
    SoundSystem& systemWithDrivers(std::vector<unsigned> caps)
    {
        std::vector<RecordingBackend::Driver> drivers;
        for (unsigned bits : caps)
            drivers.push_back({"driver " + std::to_string(drivers.size()), bits});
        backend = std::make_unique<RecordingBackend>(drivers);
        // The backend is installed before instance() so that the recording includes the creation
        // of the system. An instance that still exists would be returned unchanged, so tests that
        // call this in a loop shut the system down at the end of each pass.
        audio::setBackend(backend.get());
        return *SoundSystem::instance();
    }

    // The single driver has bits 0x1 and 0x10, enough for hardware sound, so wantHardware alone
    // decides whether it is on. Clearing the record leaves a test with only the calls it makes
    // itself.
    SoundSystem& initialised(bool wantHardware)
    {
        SoundSystem& system = systemWithDrivers({0x11});
        system.init("", 44100, 16, wantHardware);
        backend->clearCalls();
        return system;
    }

    std::vector<std::string> callsNamed(const std::string& name) const
    {
        std::vector<std::string> found;
        // The added parenthesis makes the whole name match: "init" finds "init(44100, 16, 0x0)"
        // but no longer name that merely begins with it.
        std::ranges::copy_if(backend->calls(), std::back_inserter(found),
                             [&](const std::string& call) { return call.starts_with(name + "("); });
        return found;
    }

    std::unique_ptr<RecordingBackend> backend;
};

TEST_F(SoundSystemCalls, TheOneInstanceSelectsTheSystemOutputWhenCreated)
{
    SoundSystem& system = systemWithDrivers({});
    // A second instance() returns the same object and records nothing, as the single setOutput in
    // the next check shows.
    EXPECT_EQ(SoundSystem::instance(), &system);
    EXPECT_THAT(backend->calls(), ElementsAre("setOutput(2)"));
    EXPECT_FALSE(system.hasHardware());

    SoundSystem::shutdown();
    EXPECT_THAT(backend->calls(), ElementsAre("setOutput(2)", "close()"));
    // After a shutdown, instance() creates the system anew and selects the output again.
    SoundSystem::instance();
    EXPECT_EQ(backend->calls().back(), "setOutput(2)");
}

// Mixed at half level, so that effects piling up leave headroom (measured on the loopback
// device in SoundOnLoopbackTest).
TEST_F(SoundSystemCalls, InitOpensTheNamedDriverAndAnEmptyNameTakesDriverZeroUnsearched)
{
    SoundSystem& system = systemWithDrivers({0, 0, 0});
    system.init("driver 2", 44100, 16, false);
    EXPECT_THAT(callsNamed("setDriver"), ElementsAre("setDriver(2)"));
    // The last three calls are read from the end: mixer, then init, then master volume. Whatever
    // the search by name records before them is left open.
    EXPECT_EQ(backend->calls().back(), "setMasterVolume(128)");
    EXPECT_EQ(backend->calls()[backend->calls().size() - 2], "init(44100, 16, 0x0)");
    EXPECT_EQ(backend->calls()[backend->calls().size() - 3], "setMixer(0)");

    backend->clearCalls();
    system.init("", 22050, 8, false);
    // The full list is compared here, so a search through the drivers would show up as extra
    // calls. It also shows that a system can be initialised again without a shutdown.
    EXPECT_THAT(backend->calls(),
                ElementsAre("setDriver(0)", "setMixer(0)", "init(22050, 8, 0x0)", "setMasterVolume(128)"));
    EXPECT_THAT(system.listDrivers(), ElementsAre("driver 0", "driver 1", "driver 2"));
}

TEST_F(SoundSystemCalls, HardwareNeedsPositionalSoundWithEitherReverb)
{
    const struct {
        unsigned caps;
        // Bit 0x1 is required, together with 0x2 or 0x10. 0x13 has all three; 0x2 | 0x10 fails
        // because 0x1 is absent.
        bool hardware;
    } cases[] = {{0x1 | 0x2, true}, {0x1 | 0x10, true}, {0x13, true}, {0x1, false}, {0x2 | 0x10, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caps);
        // Driver 0 has no capabilities, so asking the wrong driver would give false in the cases
        // that expect true.
        SoundSystem& system = systemWithDrivers({0, c.caps});
        // Support can be queried before init; init then has to reach the same answer when hardware
        // is wanted.
        EXPECT_EQ(system.hasHardwareSupport("driver 1"), c.hardware);
        system.init("driver 1", 44100, 16, true);
        EXPECT_EQ(system.hasHardware(), c.hardware);
        SoundSystem::shutdown();
    }
    SoundSystem& system = systemWithDrivers({0x11});
    system.init("driver 0", 44100, 16, false);
    EXPECT_FALSE(system.hasHardware()) << "the player switched it off";
}

TEST_F(SoundSystemCalls, AnUnknownDriverNameIsReportedByWhoeverLooksFirst)
{
    const struct {
        const char* name;
        std::function<void(SoundSystem&)> call;
        const char* description;
    } cases[] = {
        {"init", [](SoundSystem& s) { s.init("driver 7", 44100, 16, false); },
         "The driver requested to initialize the sound system is not a valid drivers"},
        {"init wanting hardware", [](SoundSystem& s) { s.init("Driver 0", 44100, 16, true); },
         "The driver requested is not a valid drivers"},
        {"hasHardwareSupport", [](SoundSystem& s) { s.hasHardwareSupport("driver 0 "); },
         "The driver requested is not a valid drivers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSystem& system = systemWithDrivers({0x11});
        try {
            c.call(system);
            // This failure does not end the test, so the shutdown below still runs and the next
            // case starts with a new system.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.module, "QELSound (SoundSystem)");
            EXPECT_EQ(e.error, "Driver not found");
            EXPECT_EQ(e.description, c.description);
        }
        // The name is rejected before the backend is initialised.
        EXPECT_TRUE(callsNamed("init").empty());
        SoundSystem::shutdown();
    }
}

TEST_F(SoundSystemCalls, WithoutHardwareThereIsNoListenerReverbUpdateOrThirdDimension)
{
    SoundSystem& system = initialised(false);
    system.setReverb(REVERB_PRESET_CAVE);
    system.setListener({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
    system.update();
    // The record was cleared after init, so an empty one proves that none of the three calls got
    // through.
    EXPECT_TRUE(backend->calls().empty());

    SoundSample sample;
    sample.load(system, "assets/ninja_jump.wav", true);
    sample.setDistances(500);
    const SoundChannel channel = sample.play();
    channel.setPosition({5, 0, 0});
    EXPECT_FALSE(sample.is3D);
    EXPECT_FALSE(channel.is3D);
    // The sample asked for 3D but falls back to mode 0x1, and neither setDistances nor setPosition
    // leaves a call. play unpauses the channel and sets its volume to 256, one more than
    // setVolume(1.0f) can send.
    EXPECT_THAT(backend->calls(), ElementsAre("sampleLoad(\"assets/ninja_jump.wav\", 0x1)", "playSound(-1, 1)",
                                              "setPaused(1, false)", "setVolume(1, 256)"));
}

TEST_F(SoundSystemCalls, WithHardwareSamplesArePlacedAndTheListenerAndReverbFollow)
{
    SoundSystem& system = initialised(true);
    SoundSample sample;
    sample.load(system, "assets/Fire Gun.WAV", true);
    sample.setLoop(true);
    sample.setDistances(500);
    const SoundChannel channel = sample.play();
    channel.setPosition({5, -1, 2});
    system.setListener({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
    system.setReverb(REVERB_PRESET_CAVE);
    system.update();
    EXPECT_TRUE(sample.is3D);
    EXPECT_TRUE(channel.is3D);
    // Placed samples load with 0x1001 instead of 0x1. The maximum distance is derived as four
    // times the minimum, 500 to 2000, and play puts the channel at the origin before setPosition
    // moves it.
    EXPECT_THAT(backend->calls(),
                ElementsAre("sampleLoad(\"assets/Fire Gun.WAV\", 0x1001)", "sampleSetMode(1, 0x2)",
                            "sampleSetMinMaxDistance(1, 500, 2000)", "playSound(-1, 1)", "setPaused(1, false)",
                            "setVolume(1, 256)", "set3DAttributes(1, (0, 0, 0), (0, 0, 0))",
                            "set3DAttributes(1, (5, -1, 2), (0, 0, 0))",
                            "listenerSetAttributes((1, 2, 3), (0, 0, 0), (0, 0, 1), (0, 1, 0))",
                            "reverbSetProperties(8, 14.6)", "update()"));
}

TEST_F(SoundSystemCalls, ChannelVolumeSendsTheLowEightBitsOfVTimes255)
{
    const struct {
        float v;
        int sent;
    } cases[] = {{1.0f, 255}, {0.6f, 153}, {0.5f, 127}, {0.0f, 0}, {1.5f, 126}, {2.0f, 254}, {-0.5f, 129}, {1e30f, 0}};
    initialised(true);
    // No sound has to be playing: the channel is a plain value, and its handle 7 is passed on to
    // the backend as it is.
    const SoundChannel channel{true, 7};
    for (const auto& c : cases) {
        backend->clearCalls();
        channel.setVolume(c.v);
        EXPECT_THAT(backend->calls(), ElementsAre("setVolume(7, " + std::to_string(c.sent) + ")")) << c.v;
    }
    backend->clearCalls();
    channel.stop();
    EXPECT_THAT(backend->calls(), ElementsAre("stopSound(7)"));
}

TEST_F(SoundSystemCalls, MusicOpensWithoutLoopingAndPlaysUnplacedAtFullVolume)
{
    initialised(true);
    {
        MusicStream music;
        music.open("assets/menu.mp3");
        music.setLoop(true);
        const SoundChannel channel = music.play();
        channel.setPosition({1, 1, 1});
        // Music stays unplaced even with hardware sound on, so the setPosition above leaves no
        // call in the record.
        EXPECT_FALSE(channel.is3D);
        music.setLoop(false);
    }
    // The stream is closed by its destructor at the end of the inner block, so the record is
    // compared only after that. Looping switches the mode between 0x2 and 0x1, also while the
    // stream plays.
    EXPECT_THAT(backend->calls(),
                ElementsAre("streamOpen(\"assets/menu.mp3\", 0x1)", "streamSetMode(1, 0x2)", "streamPlay(-1, 1)",
                            "setPaused(1, false)", "setVolume(1, 256)", "streamSetMode(1, 0x1)", "streamClose(1)"));
}

TEST_F(SoundSystemCalls, SamplesAndStreamsFreeWhatTheyHoldOnceAndOnlyThat)
{
    SoundSystem& system = initialised(true);
    {
        SoundSample never;
        MusicStream neverOpened;
        SoundSample first;
        first.load(system, "a.wav", false);
        // Loading into a sample that already holds one frees the old handle first, hence
        // sampleFree(1) before b.wav is loaded.
        first.load(system, "b.wav", false);
        SoundSample moved = std::move(first);
        MusicStream music;
        music.open("m.mp3");
        MusicStream movedMusic;
        movedMusic = std::move(music);
    }
    // Samples and streams draw on one count of handles: 1 and 2 for the samples, 3 for the stream.
    // Locals are destroyed in reverse order, so the stream closes before sample 2 is freed.
    // Moved-from and never loaded objects hold nothing and add no call.
    EXPECT_THAT(backend->calls(),
                ElementsAre("sampleLoad(\"a.wav\", 0x1)", "sampleFree(1)", "sampleLoad(\"b.wav\", 0x1)",
                            "streamOpen(\"m.mp3\", 0x1)", "streamClose(3)", "sampleFree(2)"));
}

}  // namespace
}  // namespace QEL
