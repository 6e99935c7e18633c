// The whole program on the recording device and sound backend: start-up order, the one
// error report, the options dialog's Exit, and the title menu and levels in turn, driven
// by keys that answer what the program shows.
#include "game/Startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Console.h"
#include "core/MathUtil.h"
#include "game/GameSettings.h"
#include "game/options/OptionsHardware.h"
#include "game_framework/FrameClock.h"
#include "graphics/RenderSystem.h"
#include "platform/audio/Backend.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/gpu/recording/Recorder.h"
#include "platform/os/Backend.h"
#include "platform/os/Os.h"
#include "render_d3d9/Module.h"
#include "sound/SoundSystem.h"
#include "tests/game/TimedDesktop.h"
#include "tests/scene/SceneBytes.h"

namespace QEL::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;
using testing::UnorderedElementsAre;

// Seconds of play after which the script gives up and asks every loop to quit.
constexpr double Deadline = 600;

struct EntityRecord {
    std::string type;
    float x = 0, y = 0;
    std::map<std::string, std::string> properties;
};

// A level file with entities only: each level has an emitter whose file names the level,
// so the sound log tells which level is playing.
SceneBytes levelScene(const std::vector<EntityRecord>& entities)
{
    SceneBytes scene;
    scene.header().int32(0).int32(0).int32(0).int32(0).int32(static_cast<int32_t>(entities.size()));
    for (const EntityRecord& entity : entities) {
        scene.string(entity.type).floats({entity.x, entity.y, 0, 1, 0, 0, 0});
        scene.int32(static_cast<int32_t>(entity.properties.size()));
        for (const auto& [key, value] : entity.properties)
            scene.string(key).string(value);
    }
    return scene;
}

std::vector<EntityRecord> quietLevel(int act)
{
    return {{"sound", 0, 0, {{"file", "act" + std::to_string(act) + ".wav"}}}};
}

// The player starts inside the exit, so the level ends after the one-second exit fade.
std::vector<EntityRecord> levelToFinish(int act)
{
    std::vector<EntityRecord> level = quietLevel(act);
    level.push_back({"player", 0, 100, {}});
    level.push_back({"collision", 0, 0, {{"exit", "true"}, {"width", "400"}, {"height", "400"}, {"lenght", "400"}}});
    return level;
}

std::string levelFile(int act)
{
    return "level_act" + std::to_string(act) + ".qel3d";
}

const char* const PlayerModels[] = {"ninja_stay.qel3d", "ninja_jump.qel3d", "ninja_fall.qel3d", "ninja_run1.qel3d",
                                    "ninja_run2.qel3d", "ninja_run3.qel3d", "ninja_run4.qel3d"};

class StartupTest : public ::testing::Test {
public:
    enum class Answer { Play, Exit };

    void SetUp() override
    {
        home = fs::current_path();
        folder = fs::path(::testing::TempDir()) / "qel_startup";
        fs::remove_all(folder);
        fs::create_directories(folder / "assets");
        fs::current_path(folder);
        for (int act = 1; act <= 6; ++act)
            writeLevel(act, quietLevel(act));
        for (const char* model : PlayerModels)
            writeAsset(model, levelScene({}));

        os::setBackend(&desktop);
        audio::setBackend(&sound);
        d3d9::resetModule();
        d3d9::setPlatform({[this] { return gpu::createRecordingAdapter(gpuRecorder, adapter(rendersOnCpu)); },
                           [](os::HWND window) -> void* { return window; }});
        lastFrameCounter.reset();
        desktop.onFrame = [this](double now) { answer(now); };
        consoleBefore = Console::instance().text().size();
    }

    void TearDown() override
    {
        SoundSystem::shutdown();
        d3d9::resetModule();
        RenderSystem::instance().reset();
        audio::setBackend(nullptr);
        os::setBackend(nullptr);
        fs::current_path(home);
        fs::remove_all(folder);
    }

    static gpu::RecordingAdapterConfig adapter(bool onCpu)
    {
        gpu::RecordingAdapterConfig config;
        if (onCpu)
            config.caps.devCaps &= ~gpu::devCaps::HwRasterization;
        config.caps.maxTextureWidth = config.caps.maxTextureHeight = config.caps.maxVolumeExtent = 4096;
        config.caps.vertexShaderVersion = gpu::vertexShaderVersion(3, 0);
        config.caps.pixelShaderVersion = gpu::pixelShaderVersion(3, 0);
        config.modes = {{640, 480, 60, gpu::Format::X8R8G8B8}, {800, 600, 75, gpu::Format::X8R8G8B8}};
        return config;
    }

    void writeLevel(int act, const std::vector<EntityRecord>& entities)
    {
        writeAsset(levelFile(act), levelScene(entities));
    }

    void writeAsset(const std::string& name, const SceneBytes& scene)
    {
        std::ofstream(folder / "assets" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(scene.bytes.data()), static_cast<std::streamsize>(scene.size()));
    }

    // Plays with the options dialog answered by `options`, Play by default, always with
    // vertex lighting: the tests run without shaders.
    int run()
    {
        return runGame([&](const OptionsHardware& hardware, GameSettings& settings) {
            dialogSettings = settings;
            dialogModes = hardware.displayModes();
            dialogDrivers = hardware.soundDrivers();
            dialogOnCpu = hardware.drawsOnCpu();
            settings.pixelLighting = settings.specular = settings.glow = false;
            return options ? options(settings) : true;
        });
    }

    // At the start of every frame: answers a title menu that has just appeared, presses
    // Escape in the levels listed, and quits everything once the deadline has passed.
    void answer(double now)
    {
        if (framesBeforeMenu.empty())
            noteFrames();
        const Shown shown = whatWasShown();
        if (!shown.levels.empty())
            noteLevelLook(shown.levels.back());
        gpuRecorder->clearLog();
        if (shown.menus > menusAnswered && !menuAnswers.empty()) {
            ++menusAnswered;
            if (menuAnswers.front() == Answer::Exit)
                desktop.queueKeyDown(os::VK_DOWN);
            desktop.queueKeyDown(os::VK_RETURN);
            menuAnswers.erase(menuAnswers.begin());
        }
        if (shown.levels.size() > levelsAnswered) {
            ++levelsAnswered;
            if (escapeIn.count(shown.levels.back()))
                desktop.queueKeyDown(os::VK_ESCAPE);
            if (quitIn.count(shown.levels.back()))
                desktop.queueMessage({nullptr, os::WM_QUIT, 0, 0});
        }
        if (now > Deadline)
            desktop.queueMessage({nullptr, os::WM_QUIT, 0, 0});
        lastFrameSeconds = now;
    }

    // The clear colours and fog densities the device was given while a level was playing:
    // in the frames it presented, not in the next level's warm-up, which presents nothing.
    void noteLevelLook(int act)
    {
        std::set<uint32_t> colours;
        std::set<float> densities;
        for (const gpu::Call& call : gpuRecorder->calls()) {
            if (call.name == "clear")
                colours.insert(static_cast<uint32_t>(call.ints[1]));
            if (call.name == "setRenderState" && call.ints[0] == static_cast<int64_t>(gpu::RenderState::FogDensity))
                densities.insert(std::bit_cast<float>(static_cast<uint32_t>(call.ints[1])));
            if (call.name != "present")
                continue;
            clearColours[act].merge(colours);
            fogDensities[act].merge(densities);
            colours.clear();
            densities.clear();
        }
    }

    // Each frame presented so far: its clear colour and the draws in it.
    struct Frame {
        uint32_t clearColour = 0;
        int draws = 0;
    };
    void noteFrames()
    {
        Frame frame;
        for (const gpu::Call& call : gpuRecorder->calls()) {
            if (call.name == "clear")
                frame.clearColour = static_cast<uint32_t>(call.ints[1]);
            frame.draws += call.name == "drawIndexedPrimitive" || call.name == "drawPrimitive";
            if (call.name != "present")
                continue;
            framesBeforeMenu.push_back(frame);
            frame = {};
        }
    }

    struct Shown {
        int menus = 0;            // title menus that started their music
        std::vector<int> levels;  // acts in the order their emitters started
    };

    // Read from the sound log: handles are numbered from 1 in load order.
    Shown whatWasShown() const
    {
        Shown shown;
        std::map<std::string, std::string> files;  // handle -> file
        int nextHandle = 1;
        for (const std::string& call : sound.calls()) {
            const std::string inside = call.substr(call.find('(') + 1);
            if (call.starts_with("sampleLoad(") || call.starts_with("streamOpen("))
                files[std::to_string(nextHandle++)] = inside.substr(1, inside.find('"', 1) - 1);
            else if (call.starts_with("streamPlay(") && files[handleOf(inside)] == "assets/menu.mp3")
                ++shown.menus;
            else if (call.starts_with("playSound(") && files[handleOf(inside)].starts_with("assets/act"))
                shown.levels.push_back(files[handleOf(inside)][10] - '0');
        }
        return shown;
    }

    static std::string handleOf(const std::string& playArguments)
    {
        const size_t comma = playArguments.find(", ");
        return playArguments.substr(comma + 2, playArguments.find(')') - comma - 2);
    }

    std::vector<std::string> soundCalls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : sound.calls())
            if (call.starts_with(prefix))
                found.push_back(call);
        return found;
    }

    std::vector<unsigned> reverbEnvironments() const
    {
        std::vector<unsigned> environments;
        for (const std::string& call : soundCalls("reverbSetProperties("))
            environments.push_back(static_cast<unsigned>(std::stoul(call.substr(20))));
        return environments;
    }

    std::string newConsoleText() const { return Console::instance().text().substr(consoleBefore); }

    fs::path home;
    fs::path folder;
    TimedDesktop desktop;
    audio::RecordingBackend sound{{{"Loopback", 0x11}}};
    std::shared_ptr<gpu::Recorder> gpuRecorder = std::make_shared<gpu::Recorder>();
    size_t consoleBefore = 0;

    std::function<bool(GameSettings&)> options;
    GameSettings dialogSettings;
    std::vector<OptionsHardware::DisplayMode> dialogModes;
    std::vector<std::string> dialogDrivers;
    bool rendersOnCpu = false;  // the recording adapter says it draws on the CPU
    bool dialogOnCpu = false;
    std::vector<Answer> menuAnswers;
    int menusAnswered = 0;
    std::set<int> escapeIn;
    std::set<int> quitIn;  // levels in which the program is asked to quit
    size_t levelsAnswered = 0;
    double lastFrameSeconds = 0;
    std::map<int, std::set<uint32_t>> clearColours;
    std::vector<Frame> framesBeforeMenu;  // up to the menu's first
    std::map<int, std::set<float>> fogDensities;
};

TEST_F(StartupTest, ExitInTheOptionsDialogEndsBeforeSoundCursorOrWindowsChange)
{
    options = [](GameSettings&) { return false; };
    GameSettings::instance() = {};
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(dialogSettings, GameSettings::startUpValues());
    ASSERT_EQ(dialogModes.size(), 2u);
    EXPECT_EQ(std::tuple(dialogModes[1].width, dialogModes[1].height, dialogModes[1].refreshRate),
              std::tuple(800, 600, 75));
    EXPECT_THAT(dialogDrivers, ElementsAre("Loopback"));
    EXPECT_TRUE(soundCalls("init(").empty());
    EXPECT_TRUE(desktop.cursorVisible());
    EXPECT_EQ(desktop.openWindowCount(), 0);
    EXPECT_EQ(newConsoleText(), "");
}

// What the device says of itself reaches the dialog, which then picks the first lighting.
TEST_F(StartupTest, TheOptionsDialogHearsWhetherTheDeviceDrawsOnTheCpu)
{
    options = [](GameSettings&) { return false; };
    for (bool onCpu : {false, true}) {
        rendersOnCpu = onCpu;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(dialogOnCpu, onCpu);
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }
}

// From the window's first frame: black with the loading line (drawn, whatever the glyphs
// look like), once before anything loads and once before each level.
TEST_F(StartupTest, TheWindowShowsBlackLoadingFramesUntilTheMenu)
{
    menuAnswers = {Answer::Exit};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(framesBeforeMenu.size(), 1u + 6u + 1u) << "loading, six levels, the menu's first frame";
    for (size_t frame = 0; frame + 1 < framesBeforeMenu.size(); ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(framesBeforeMenu[frame].clearColour, 0xFF000000u);
        EXPECT_GT(framesBeforeMenu[frame].draws, 0) << "the loading line";
    }
}

TEST_F(StartupTest, EscapeReturnsToTheMenuWherePlayStartsAgainAtTheFirstLevel)
{
    menuAnswers = {Answer::Play, Answer::Play, Answer::Exit};
    escapeIn = {1};
    EXPECT_EQ(run(), 0);

    EXPECT_THAT(whatWasShown().levels, ElementsAre(1, 1));
    EXPECT_EQ(whatWasShown().menus, 3);
    EXPECT_THAT(soundCalls("init("), ElementsAre("init(44100, 16, 0x0)"));
    // Cave at start-up, the menu's auditorium, the first level's cave, and so on.
    EXPECT_THAT(reverbEnvironments(), ElementsAre(8u, 6u, 8u, 6u, 8u, 6u));
    EXPECT_TRUE(desktop.cursorVisible());
    EXPECT_EQ(newConsoleText(), "");
}

// Closing the window, Ctrl+C or a log-out during a level: the menu that follows fades out
// at once instead of waiting for a choice.
TEST_F(StartupTest, AQuitMessageInALevelEndsTheGame)
{
    menuAnswers = {Answer::Play};
    quitIn = {1};
    EXPECT_EQ(run(), 0);

    EXPECT_THAT(whatWasShown().levels, ElementsAre(1));
    EXPECT_LT(lastFrameSeconds, 60) << "the menu waited for a choice";
    EXPECT_TRUE(desktop.cursorVisible());
    EXPECT_EQ(newConsoleText(), "");
}

TEST_F(StartupTest, PlaysTheSixLevelsInOrderUnderTheirLookAndSoundThenShowsTheMenuAgain)
{
    for (int act = 1; act <= 6; ++act)
        writeLevel(act, levelToFinish(act));
    menuAnswers = {Answer::Play, Answer::Exit};
    EXPECT_EQ(run(), 0);

    EXPECT_THAT(whatWasShown().levels, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(whatWasShown().menus, 2);
    // Start-up, menu, the six levels (cave, cave, room, room, cave, sewer pipe), menu.
    EXPECT_THAT(reverbEnvironments(), ElementsAre(8u, 6u, 8u, 8u, 2u, 2u, 8u, 21u, 6u));
    const uint32_t earth = toArgb({0.22f, 0.16f, 0.07f, 1}), sea = toArgb({0.15f, 0.3f, 0.35f, 1}),
                   night = toArgb({0.12f, 0.13f, 0.2f, 1}), black = toArgb({0, 0, 0, 1});
    // The menu's black frames after the last level still count as the last level's.
    EXPECT_THAT(clearColours, ElementsAre(Pair(1, ElementsAre(earth)), Pair(2, ElementsAre(earth)),
                                          Pair(3, ElementsAre(sea)), Pair(4, ElementsAre(night)),
                                          Pair(5, ElementsAre(earth)), Pair(6, UnorderedElementsAre(night, black))));
    EXPECT_THAT(fogDensities, ElementsAre(Pair(1, ElementsAre(0.0025f)), Pair(2, ElementsAre(0.003f)),
                                          Pair(3, ElementsAre(0.002f)), Pair(4, ElementsAre(0.002f)),
                                          Pair(5, ElementsAre(0.0015f)), Pair(6, ElementsAre(0.0015f))));
}

struct FailureCase {
    const char* name;
    std::function<void(StartupTest&)> arrange;
    std::vector<std::string> report;  // after the asterisks and the kind
    bool menuShown;
};

class StartupFailureTest : public StartupTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, EndsInOneReportAfterDeviceAndSoundAreTornDown)
{
    GetParam().arrange(*this);
    EXPECT_EQ(run(), 1);

    std::string expected = " - *******************************************\r\n - EXCEPTION\r\n";
    for (const std::string& line : GetParam().report)
        expected += " - " + line + "\r\n";
    EXPECT_EQ(newConsoleText(), expected);
    EXPECT_EQ(whatWasShown().menus, GetParam().menuShown ? 1 : 0);
    EXPECT_EQ(sound.calls().back(), "close()");
    EXPECT_EQ(desktop.openWindowCount(), 0);
    EXPECT_TRUE(desktop.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, StartupFailureTest,
    testing::Values(FailureCase{"MissingLevelFile",
                                [](StartupTest& t) { fs::remove(t.folder / "assets" / levelFile(4)); },
                                {"  Module:       QEL CORE (InputFile)",
                                 "  Error:       File not opened: assets/level_act4.qel3d",
                                 "  description: Cannot Read a closed file"},
                                false},
                    FailureCase{"UnregisteredEntityKind",
                                [](StartupTest& t) {
                                    t.writeLevel(1, {{"dragon", 0, 0, {}}});
                                    t.menuAnswers = {StartupTest::Answer::Play};
                                },
                                {"  Module:       QELGame (Game)", "  Error:       Entity not found",
                                 "  description: The entity 'dragon' was not registered and cannot be created"},
                                true},
                    FailureCase{"UnknownSoundDriver",
                                [](StartupTest& t) {
                                    t.options = [](GameSettings& settings) {
                                        settings.soundDriver = "Nowhere";
                                        return true;
                                    };
                                },
                                {"  Module:       QELSound (SoundSystem)", "  Error:       Driver not found",
                                 "  description: The driver requested is not a valid drivers"},
                                false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The start-up values as the game's settings table gives them, field by field, and a
// record that was only default-constructed: every switch off, every key unbound.
TEST(GameSettingsValues, StartUpValuesAndTheDefaultRecord)
{
    const auto fields = [](const GameSettings& s) {
        return std::tuple(s.pixelLighting, s.glow, s.specular, s.width, s.height, s.soundDriver, s.hardwareSound,
                          s.jumpKey, s.upKey, s.downKey, s.rightKey, s.leftKey);
    };
    const auto frame = [](const GameSettings& s) {
        const Vector3 y = s.particleAxisY, x = s.particleAxisX, o = s.particleOrigin;
        const Quaternion r = s.particleRotation;
        return std::vector<float>{y.x, y.y, y.z, x.x, x.y, x.z, o.x, o.y, o.z, r.w, r.x, r.y, r.z};
    };
    const GameSettings startUp = GameSettings::startUpValues();
    EXPECT_EQ(fields(startUp), std::tuple(true, true, true, 640, 480, std::string(), true, 65, 38, 40, 39, 37));
    EXPECT_EQ(frame(startUp), (std::vector<float>{0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    const GameSettings defaults;
    EXPECT_EQ(fields(defaults), std::tuple(false, false, false, 0, 0, std::string(), false, 0, 0, 0, 0, 0));
    EXPECT_EQ(frame(defaults), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace QEL::test
