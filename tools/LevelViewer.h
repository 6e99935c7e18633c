#pragma once

#include "core/Vector4.h"
#include "platform/gpu/ShaderModel.h"
#include "tools/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace QEL {
class RenderDevice;
class SceneInstance;
class World;
}  // namespace QEL

namespace QEL::tools {

// Draws levels the way the game's follow camera shows them, without playing: the "d3d9"
// module on OpenGL (run headless under Xvfb), one World in the game's lighting mode. The
// figures stand as they do before anything moves: the ninja facing right, each zombie at
// its start facing left (the way it first walks), each cannon unturned.
class LevelViewer {
public:
    struct Setup {
        int width = 640, height = 480;
        bool vertexLighting = false;
        bool glow = true;
        // What the device reports; shader model 2 draws the frame of a pixel shader 2.0
        // device. The module's device must not be open yet.
        gpu::ShaderModel shaderModel = gpu::ShaderModel::Three;
    };

    LevelViewer(const std::string& assetFolder, const Setup& setup);
    ~LevelViewer();
    LevelViewer(const LevelViewer&) = delete;
    LevelViewer& operator=(const LevelViewer&) = delete;

    // Shows a level of the asset folder, in place of the one shown before, under a clear
    // (and fog) colour and fog density.
    void show(const std::string& level, const Vector4& clearColour, float fogDensity);
    // What a picture shows: the ninja can be left out (everything else is drawn as it would
    // be with it), and the glow of a viewer set up with glow can be left off.
    struct Shot {
        bool ninja = true;
        bool glow = true;
    };

    // The picture with the camera where it settles behind a ninja standing still at (x, y).
    Image picture(float x, float y, const Shot& shot);

private:
    Setup setup_;
    RenderDevice* device_ = nullptr;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneInstance> level_, ninja_;
    std::vector<std::unique_ptr<SceneInstance>> figures_;

    std::unique_ptr<SceneInstance> standModel(const std::string& model, const Vector3& position, float yaw);
};

}  // namespace QEL::tools
