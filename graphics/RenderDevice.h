#pragma once

#include <cstdint>

#include "core/Matrix4.h"
#include "core/Vector4.h"

namespace QEL {

class Camera;
class DeviceObject;
class GpuProgram;
class LightSet;
class MaterialColors;
class Renderable;
class RenderStateSet;
class StreamMap;
class Texture2D;
class Texture3D;
class TextureCube;
class TextureStageSet;
class VertexBuffer;
struct VertexElement;

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// Only the low byte of each flag is tested. Depth clears to 1.0, stencil to 0.
struct ClearRequest {
    uint32_t clearColor = 0;
    uint32_t clearDepth = 0;
    uint32_t clearStencil = 0;
    Vector4 colour{0, 0, 0, 0};
};

// Each version is major * 10 + minor (a 2.0 pixel shader is 20).
struct ShaderVersions {
    int32_t vertex = 0;
    int32_t pixel = 0;
};

// Depth formats accepted by create.
enum DepthFormat : int32_t {
    DepthNone = 0,
    Depth16 = 1,
    Depth24 = 2,
    Depth24Stencil8 = 3,
    Depth32 = 4,
};

// The graphics API as the engine sees it. A render module implements these 32
// operations (kept in this slot order); the graphics core never talks to an API itself.
// Objects returned by the factories are owned by the caller and deleted through their
// virtual destructors, directly or with destroyObject.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual VertexBuffer* createVertexBuffer(const VertexElement& element) = 0;
    virtual int getDisplayModeCount(int colour32) = 0;
    virtual DisplayMode getDisplayMode(int colour32, int index) = 0;
    virtual void create(int width, int height, int colour32, int depthFormat, int fullscreen, int multisample) = 0;
    virtual void createForWindows() = 0;
    virtual void destroy() = 0;
    virtual int setWindowType(int fullscreen) = 0;
    virtual int setResolution(int width, int height) = 0;
    virtual void reserved(int value) = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    virtual void clear(ClearRequest request) = 0;
    virtual void present() = 0;
    virtual void restoreDefaultTarget() = 0;
    // Also updates the automatic shader values derived from the world matrix.
    virtual void setWorldMatrix(const Matrix4& world, int unused) = 0;
    virtual StreamMap* createStreamMap() = 0;
    // dynamic is 1 for batches rewritten every frame (particles, overlays), 0 for meshes.
    virtual Renderable* createRenderable(int dynamic) = 0;
    virtual Camera* createCamera() = 0;
    virtual Texture2D* createTexture2D() = 0;
    virtual TextureCube* createTextureCube() = 0;
    virtual Texture3D* createTexture3D() = 0;
    virtual TextureStageSet* createTextureStageSet() = 0;
    virtual LightSet* createLightSet() = 0;
    virtual MaterialColors* createMaterialColors() = 0;
    virtual RenderStateSet* createRenderStateSet() = 0;
    virtual GpuProgram* createGpuProgram() = 0;
    // Deletes any object this device made; null is ignored. Cameras are deleted directly.
    virtual void destroyObject(DeviceObject* object) = 0;
    // Copies the back buffer into the texture that is the current render target.
    virtual void copyToRenderTarget() = 0;
    virtual int presentFrameImage(int unused) = 0;
    virtual void unbindVertexShader() = 0;
    virtual void unbindPixelShader() = 0;
    virtual ShaderVersions getShaderVersions() = 0;
    // False for a device that draws on the CPU (a software renderer), where per-pixel
    // lighting is too slow to be the first choice. A device that cannot tell says true.
    virtual bool rasterizesInHardware() { return true; }
};

}  // namespace QEL
