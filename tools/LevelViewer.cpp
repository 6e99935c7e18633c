/*
 * Renders still pictures of a level through the game's own World and the "d3d9" module. The
 * constructor opens the device and sets up the World, show loads a level and stands the figures in
 * it, and picture places the ninja and camera, draws one frame and reads it back. A level must
 * have been shown before the first picture, since picture uses the ninja that show creates.
 */
#include "tools/LevelViewer.h"

#include "collision/Camera.h"
#include "game/GameSettings.h"
#include "scene/SceneFile.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"
#include "tools/LevelKeywords.h"

namespace QEL::tools {

namespace {

// In radians this is a quarter turn; the ninja takes it negated, opposite to the zombies'
// facingLeft.
constexpr float halfTurn = 1.5707964f;

// Expects four bytes per pixel and rows without padding: at width 640, pixel (2, 1) starts at byte
// (640 + 2) * 4 = 2568. The alpha read back is dropped and set to 1.
Image toImage(const std::vector<uint8_t>& rgba, int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            image.at(x, y) = {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, 1.0f};
        }
    return image;
}

}  // namespace

LevelViewer::LevelViewer(const std::string& assetFolder, const Setup& setup) : setup_(setup)
{
    d3d9::registerModule(setup.shaderModel);
    RenderSystem::instance().loadModule("d3d9");
    device_ = RenderSystem::instance().createDevice();
    device_->create(setup.width, setup.height, 1, 3, 0, 0);

    GameSettings settings = GameSettings::startUpValues();
    settings.pixelLighting = !setup.vertexLighting;
    settings.glow = setup.glow;
    settings.width = setup.width;
    settings.height = setup.height;
    world_ = std::make_unique<World>();
    world_->setUp(device_, settings);
    world_->setAssetPath(assetFolder + "/");
    world_->camera->setPerspective(60, 1.333f, 1, 1000);
}

LevelViewer::~LevelViewer()
{
    // Instances go before the World that made them; show clears them in the same order before it
    // empties the scene.
    figures_.clear();
    ninja_.reset();
    level_.reset();
    world_.reset();
}

std::unique_ptr<SceneInstance> LevelViewer::standModel(const std::string& model, const Vector3& position, float yaw)
{
    std::unique_ptr<SceneInstance> instance(world_->instantiate(*world_->getScene(model)));
    instance->setPlacement({position, fromAxisAngle({0, 1, 0}, yaw), 1.0f});
    return instance;
}

void LevelViewer::show(const std::string& level, const Vector4& clearColour, float fogDensity)
{
    figures_.clear();
    ninja_.reset();
    level_.reset();
    world_->clearScene();
    // Materials keep the fog of the level during which they are built, as in the game.
    world_->clearColour = clearColour;
    world_->fogDensity = fogDensity;
    SceneFile* scene = world_->getScene(level);
    level_.reset(world_->instantiate(*scene));
    ninja_ = standModel("ninja_stay.qel3d", {0, 0, 0}, -halfTurn);
    for (const auto& record : scene->entityRecords) {
        // Records of types outside the vocabulary, and those without a figure such as "sound", get
        // no model.
        const LevelKeyword* keyword = keywordOfEntity(record.typeName);
        if (keyword && keyword->figure)
            figures_.push_back(standModel(keyword->figure, record.placement.position, keyword->figureYaw));
    }
}

Image LevelViewer::picture(float x, float y, const Shot& shot)
{
    // Set afresh for each picture, so a shot without glow does not affect the next. A viewer set
    // up without glow stays without it, whatever the shot asks.
    world_->settings.glow = setup_.glow && shot.glow;
    if (shot.ninja) {
        ninja_->attach();
        ninja_->setPlacement({{x, y, 0}, fromAxisAngle({0, 1, 0}, -halfTurn), 1.0f});
    } else {
        ninja_->detach();
    }
    // Where the follow camera settles: 180 units in front of the play plane, 35 above.
    world_->camera->lookAt({x, y + 35, -180}, {x, y, 0}, {0, 1, 0}, 0);
    world_->renderFrame();
    return toImage(d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA), setup_.width, setup_.height);
}

}  // namespace QEL::tools
