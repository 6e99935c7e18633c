// What a device shares with the objects it made: the GL context, the state shadow and the
// features of the GL at hand. Objects hold it by shared pointer, so one that outlives its
// device releases nothing on a context that is gone.
#pragma once

#include "platform/gpu/opengl/GLStateCache.h"

#include "platform/gpu/opengl/GLApi.h"

#include <cstdint>
#include <memory>

namespace QEL::gpu::gl {

class BindingObserver;

struct GLFeatures {
    bool mirrorOnce = false;
    bool anisotropic = false;
    bool compressedS3TC = false;
    float maxAnisotropy = 1;
    uint32_t maxTextureSize = 0;
    uint32_t max3DTextureSize = 0;
    // The renderer draws on the CPU, so presenting through X shared memory pays.
    bool drawsOnCpu = false;
    // An OpenGL ES 3.0 context (always on the web); see GLFlavour.h.
    bool es = false;
};

class GLShared {
public:
    GLShared(void* window, void* context, const GLFeatures& features)
        : window(window), context(context), features(features), flavour(makeFlavour(features.es)), cache(*flavour)
    {}

    // Makes the device's context current when another one is; false once the device is gone.
    bool activate();
    // Called by the device as it destroys its context.
    void detach()
    {
        context = nullptr;
        observer = nullptr;
    }

    void* window;
    void* context;
    GLFeatures features;
    std::unique_ptr<const GLFlavour> flavour;
    GLStateCache cache;
    // The device, told when a bound object goes away.
    BindingObserver* observer = nullptr;
};

// Implemented by the device: drops its references to objects being deleted.
class BindingObserver {
public:
    virtual void released(const void* object) = 0;
    // A compiled program gives back its shader object, which may go with the programs
    // linked with it.
    virtual void shaderReleased(GLuint shaderObject) = 0;

protected:
    ~BindingObserver() = default;
};

}  // namespace QEL::gpu::gl
