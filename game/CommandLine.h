#pragma once
// The game's command-line options: --windowed, --shader-model and --help.

#include <string>

#include "platform/gpu/ShaderModel.h"

namespace QEL {

struct CommandLine {
    bool windowed = false;  // start in a window instead of full screen
    bool help = false;      // print the usage and start nothing
    // What the OpenGL device reports. Shader model 2 makes the game draw the frame of a
    // pixel shader 2.0 device: one pass per light and the glow's last blur over the
    // whole frame.
    gpu::ShaderModel shaderModel = gpu::ShaderModel::Three;
    std::string error;  // why the arguments cannot be followed (the first fault); empty if they can
};

CommandLine readCommandLine(int argc, const char* const* argv);

// What --help prints.
extern const char* const usageText;

}  // namespace QEL
