#pragma once

#include <string>

#include "graphics/DeviceObject.h"

namespace QEL {

class ShaderConstant;
class ShaderOptions;

enum ShaderProfile : int {
    ProfileVS11 = 0,
    ProfileVS20 = 1,
    ProfileVS30 = 2,
    ProfilePS11 = 3,
    ProfilePS12 = 4,
    ProfilePS13 = 5,
    ProfilePS14 = 6,
    ProfilePS20 = 7,
    ProfilePS2a = 8,
    ProfilePS2b = 9,
    ProfilePS30 = 10,
};

struct ShaderProfileInfo {
    const char* text;  // "vs_1_1", "ps_2_0", ...
    bool pixel;        // pixel or vertex shader
};

// The profile text and kind of a profile number, or null outside 0-10.
const ShaderProfileInfo* findShaderProfile(int profile);

// One shader, vertex or pixel (chosen by the profile), compiled from HLSL text at run time.
// The render module implements compile, getConstant and bind.
class GpuProgram : public DeviceObject {
public:
    virtual void compile(const std::string& source, int profile, const std::string& entry) = 0;
    // The constant of that exact name; unknown names throw (module).
    virtual ShaderConstant* getConstant(const std::string& name) = 0;
    virtual void bind() = 0;

    // Compiles the options' preamble followed directly by the source. Throws "Unknown
    // shader profile" for a profile number outside 0-10.
    void compileWithOptions(const std::string& source, int profile, const std::string& entry,
                            const ShaderOptions& options);
};

}  // namespace QEL
