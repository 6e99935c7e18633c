/*
 * Builds and dismantles a small game world around each test and turns the sound backend's call log
 * into facts a test can check. SetUp() replaces process-wide state (backends, settings, render
 * module, sound system), so TearDown() has to undo it for the next test. Entities enter through
 * spawn(), to which the box and player helpers lead, and time passes only when frames() steps the
 * game. The sound queries keep no state: each call reads the log again from its beginning.
 */
#include "tests/game/LevelFixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "game/Cannon.h"
#include "game/CollisionEntity.h"
#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/Zombie.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "platform/audio/Backend.h"
#include "platform/os/Backend.h"
#include "render_d3d9/Module.h"
#include "sound/SoundSystem.h"

namespace QEL::test {

namespace {

// The files are created under exactly these spellings, upper-case endings included, which matters
// on a case-sensitive file system.
const char* const modelScenes[] = {
    "ninja_stay.qel3d",   "ninja_jump.qel3d",   "ninja_fall.qel3d",  "ninja_run1.qel3d",   "ninja_run2.qel3d",
    "ninja_run3.qel3d",   "ninja_run4.qel3d",   "zombie_stay.QEL3D", "zombie_walk1.QEL3D", "zombie_walk2.QEL3D",
    "zombie_walk3.QEL3D", "zombie_walk4.QEL3D", "cannon.qel3d",
};

// A scene file with nothing in it: the magic, the version and five empty sections.
void writeEmptyScene(const std::string& path)
{
    const int32_t words[] = {0x46443346, 160, 0, 0, 0, 0, 0};
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(words), sizeof words);
}

// The single mode has the same 640 x 480 size that SetUp() passes to the device's create().
gpu::RecordingAdapterConfig adapterConfig()
{
    gpu::RecordingAdapterConfig config;
    config.caps.maxTextureWidth = config.caps.maxTextureHeight = config.caps.maxVolumeExtent = 4096;
    config.caps.vertexShaderVersion = gpu::vertexShaderVersion(3, 0);
    config.caps.pixelShaderVersion = gpu::pixelShaderVersion(3, 0);
    config.modes = {{640, 480, 60, gpu::Format::X8R8G8B8}};
    return config;
}

// The values of a log line "call(a, b, ...)" as texts; quoted texts lose their quotes.
std::vector<std::string> arguments(const std::string& line)
{
    std::vector<std::string> values;
    // The closing parenthesis is taken off unseen, so the line must end with it.
    std::string inner = line.substr(line.find('(') + 1);
    inner.pop_back();
    std::string value;
    // Commas split only outside nested parentheses: "f(3, (1, 2, 0))" gives "3" and "(1, 2, 0)",
    // which keeps a vector in one piece for parseVector().
    int depth = 0;
    for (char c : inner) {
        if (c == '(')
            ++depth;
        if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            values.push_back(value);
            value.clear();
        } else if (c != '"' && !(c == ' ' && value.empty())) {
            value += c;
        }
    }
    // No comma follows the last value, so it is added here. A call without arguments therefore
    // gives one empty text, and values[0] exists for every line.
    values.push_back(value);
    return values;
}

bool isCall(const std::string& line, const std::string& name)
{
    // Searching backwards from position 0 can match only at the start of the line, and the added
    // parenthesis stops a name from matching a longer one that begins with it.
    return line.rfind(name + "(", 0) == 0;
}

Vector3 parseVector(const std::string& text)
{
    Vector3 v;
    char skip;
    // The skipped characters are the opening parenthesis and the two commas; the stream passes
    // over the spaces by itself.
    std::istringstream(text) >> skip >> v.x >> skip >> v.y >> skip >> v.z;
    return v;
}

}  // namespace

std::string makeModelAssetFolder()
{
    // One folder per process: test programs run in parallel and would otherwise read
    // each other's half-written files.
    const std::string folder = ::testing::TempDir() + "qel_entity_assets_" + std::to_string(getpid()) + "/";
    // An existing folder is no error, so later tests in the same process reuse it and write the
    // scenes again.
    std::filesystem::create_directories(folder);
    for (const char* scene : modelScenes)
        writeEmptyScene(folder + scene);
    return folder;
}

void LevelFixture::SetUp()
{
    os::setBackend(&desktop);
    audio::setBackend(&sound);
    // A test may change the shared settings, so each one starts from the start-up values. The two
    // switches below are changed in a copy that only the World receives.
    GameSettings::instance() = GameSettings::startUpValues();
    GameSettings settings = GameSettings::instance();
    settings.pixelLighting = false;  // no shaders to compile: the entities do not care
    settings.glow = false;

    d3d9::resetModule();
    // The lambda holds its own shared pointer to the recorder, so the recorder lives as long as
    // the platform does.
    d3d9::setPlatform({[recorder = gpuRecorder] { return gpu::createRecordingAdapter(recorder, adapterConfig()); },
                       [](os::HWND window) -> void* { return window; }});
    RenderSystem& renderSystem = RenderSystem::instance();
    renderSystem.registerModule("d3d9", {d3d9::isCompatible, d3d9::createModuleDevice});
    renderSystem.loadModule("d3d9");
    RenderDevice* device = renderSystem.createDevice();
    device->create(640, 480, 1, 3, 0, 0);

    SoundSystem* soundSystem = SoundSystem::instance();
    soundSystem->init("", 44100, 16, true);

    assetFolder = makeModelAssetFolder();
    world = std::make_unique<World>();
    world->setUp(device, settings);
    world->setAssetPath(assetFolder);
    World::setSoundSystem(soundSystem);

    game = std::make_unique<Game>();
    game->setWorld(world.get());
    game->registerEntity("player", new Player);
    game->registerEntity("collision", new CollisionEntity);
    game->registerEntity("zombie", new Zombie);
    game->registerEntity("cannon", new Cannon);
    // Drops what the set-up itself logged, so that tests see only calls made from here on.
    sound.clearCalls();
}

void LevelFixture::TearDown()
{
    world->clearScene();
    game.reset();
    // Particle materials hold textures of this World, so they go before it does.
    clearParticleMaterials();
    world.reset();
    World::setSoundSystem(nullptr);
    SoundSystem::shutdown();
    resetOverlayResources();  // made through this test's device
    d3d9::resetModule();
    RenderSystem::instance().reset();
    // Both backends are members of the fixture; the global pointers must not outlast them.
    audio::setBackend(nullptr);
    os::setBackend(nullptr);
}

// The type must be a name registered in SetUp(). The result is the last entity in the game's list,
// and the caller does not own it.
Entity* LevelFixture::spawn(const std::string& type, const Vector3& position, const PropertySet& properties)
{
    SceneFile scene;
    scene.entityRecords.push_back({type, {position, {}, 1}, properties});
    spawnSceneEntities(scene, *game);
    return game->entities.back();
}

Entity* LevelFixture::ground(float left, float right, float top, const PropertySet& extra)
{
    return zone(left, right, top - 20, top, extra);
}

Entity* LevelFixture::zone(float left, float right, float bottom, float top, const PropertySet& properties)
{
    // Works on a copy, so the caller's set stays as it was; the sizes written below replace
    // entries of the same name.
    PropertySet box = properties;
    box["width"] = std::to_string(right - left);
    box["height"] = std::to_string(top - bottom);
    box["lenght"] = "100";
    // The position is the middle of the box in x but its lower edge in y: ground(-1000, 1000, 0)
    // becomes a box 2000 wide and 20 high, placed at (0, -20).
    return spawn("collision", {(left + right) / 2, bottom, 0}, box);
}

Player& LevelFixture::spawnPlayer(const Vector3& position)
{
    // The unchecked cast holds because SetUp() registers a Player under this name.
    return static_cast<Player&>(*spawn("player", position));
}

void LevelFixture::frames(int count, float dt)
{
    for (int frame = 0; frame < count; ++frame) {
        game->step(dt);
        gpuRecorder->clearLog();  // nothing here reads it; keep it from growing
    }
}

void LevelFixture::settle()
{
    // 90 frames of 1/60 s make 1.5 s. Landing is not checked, so the player has to start close
    // enough to the ground.
    frames(90);
}

std::vector<Entity*> LevelFixture::entitiesNamed(const std::string& name)
{
    std::vector<Entity*> found;
    // Compares the entity's own name, not the registered type: a "collision" entity answers to
    // "CollisionEntity".
    for (Entity* entity : game->entities)
        if (entity->getName() == name)
            found.push_back(entity);
    return found;
}

std::vector<PlayedSound> LevelFixture::playedSounds() const
{
    // The recording backend numbers handles and channels from 1 in the order it gives
    // them out, so the log alone tells which file each channel plays.
    std::map<int, std::string> files;
    // Maps a channel to an index in the list of plays; a pointer would dangle once the growing
    // vector moves its elements.
    std::map<int, size_t> playing;
    std::vector<PlayedSound> played;
    int nextHandle = 1, nextChannel = 1;
    for (const std::string& line : sound.calls()) {
        const std::vector<std::string> values = arguments(line);
        if (isCall(line, "sampleLoad") || isCall(line, "streamOpen")) {
            // Samples and streams share one run of handle numbers. The comparison counts as 1 or
            // 0, so the folder's length is cut off only when the path starts with it.
            files[nextHandle++] = values[0].substr(assetFolder.size() * (values[0].rfind(assetFolder, 0) == 0));
        } else if (isCall(line, "playSound") || isCall(line, "streamPlay")) {
            playing[nextChannel] = played.size();
            PlayedSound play;
            play.file = files[std::stoi(values[1])];
            play.channel = nextChannel++;
            played.push_back(play);
        } else if (isCall(line, "set3DAttributes") && playing.count(std::stoi(values[0]))) {
            // The count() test in the condition is needed: looking up an unknown channel would
            // insert index 0 and credit the call to the first play.
            played[playing[std::stoi(values[0])]].positions.push_back(parseVector(values[1]));
        } else if (isCall(line, "setVolume") && playing.count(std::stoi(values[0]))) {
            played[playing[std::stoi(values[0])]].volume = std::stoi(values[1]);
        } else if (isCall(line, "stopSound") && playing.count(std::stoi(values[0]))) {
            played[playing[std::stoi(values[0])]].stopped = true;
        }
    }
    return played;
}

int LevelFixture::timesPlayed(const std::string& file) const
{
    int count = 0;
    for (const PlayedSound& played : playedSounds())
        count += played.file == file;
    return count;
}

std::vector<unsigned> LevelFixture::reverbsSet() const
{
    std::vector<unsigned> environments;
    for (const std::string& line : sound.calls())
        if (isCall(line, "reverbSetProperties"))
            environments.push_back(std::stoul(arguments(line)[0]));
    return environments;
}

}  // namespace QEL::test
