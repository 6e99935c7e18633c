#pragma once

#include <optional>
#include <vector>

#include "graphics/RenderDevice.h"
#include "graphics/Surface.h"
#include "platform/gpu/Caps.h"
#include "platform/gpu/Device.h"
#include "platform/os/Window.h"

namespace QEL::d3d9 {

// The module's RenderDevice: its output window, the device and its presentation, the
// per-frame operations and the factories of the module's objects.
class Device : public RenderDevice {
public:
    // Lists the adapter's display modes (none when no adapter was opened).
    Device();

    QEL::VertexBuffer* createVertexBuffer(const QEL::VertexElement& element) override;
    int getDisplayModeCount(int colour32) override;
    // A default mode for an index outside the list.
    DisplayMode getDisplayMode(int colour32, int index) override;
    void create(int width, int height, int colour32, int depthFormat, int fullscreen, int multisample) override;
    void createForWindows() override {}
    void destroy() override;
    int setWindowType(int fullscreen) override;
    int setResolution(int width, int height) override;
    void reserved(int) override {}
    void beginScene() override;
    void endScene() override;
    void clear(ClearRequest request) override;
    void present() override;
    void restoreDefaultTarget() override;
    void setWorldMatrix(const Matrix4& world, int unused) override;
    QEL::StreamMap* createStreamMap() override;
    QEL::Renderable* createRenderable(int dynamic) override;
    QEL::Camera* createCamera() override;
    QEL::Texture2D* createTexture2D() override;
    QEL::TextureCube* createTextureCube() override;
    QEL::Texture3D* createTexture3D() override;
    QEL::TextureStageSet* createTextureStageSet() override;
    QEL::LightSet* createLightSet() override;
    QEL::MaterialColors* createMaterialColors() override;
    QEL::RenderStateSet* createRenderStateSet() override;
    QEL::GpuProgram* createGpuProgram() override;
    void destroyObject(DeviceObject* object) override;
    void copyToRenderTarget() override;
    int presentFrameImage(int unused) override;
    void unbindVertexShader() override;
    void unbindPixelShader() override;
    ShaderVersions getShaderVersions() override;
    bool rasterizesInHardware() override;

    // Full screen to a window of the device's size, or back; nothing without a device.
    void switchWindowType();
    bool isFullscreen() const { return fullscreen != 0; }

    // Called by a texture that made one of its surfaces render target 0.
    void setCurrentTarget(gpu::Surface* surface) { currentTarget = surface; }

    // The system-memory image presentFrameImage copies to the back buffer.
    QEL::Surface& frameImage() { return frameImage_; }
    const std::vector<os::HWND>& windows() const { return windows_; }

private:
    const std::vector<DisplayMode>& modes(int colour32) const { return colour32 != 0 ? modes32 : modes16; }
    os::HWND openWindow(int width, int height);
    void createDevice(gpu::PresentParameters& parameters);
    void setInitialStates();
    void copyFrameImage(const gpu::LockedRect& locked);
    int reset(const char* failure);
    static std::optional<gpu::Caps> halCaps();

    int width = 0;
    int height = 0;
    int colour32 = 1;
    int depthFormat = 0;
    int fullscreen = 0;
    // A device spread over several windows is not supported, so this stays false.
    bool multiWindow = false;
    std::vector<os::HWND> windows_;
    gpu::PresentParameters presentParameters{};
    gpu::Surface* backBuffer = nullptr;
    gpu::Surface* currentTarget = nullptr;
    QEL::Surface frameImage_;
    std::vector<DisplayMode> modes16;
    std::vector<DisplayMode> modes32;
};

}  // namespace QEL::d3d9
