#pragma once

#include <memory>

#include "graphics/Texture2D.h"
#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// A 2-D texture with its device texture, made at the first upload with the level count,
// size and format of that moment.
class Texture2D : public QEL::Texture2D {
public:
    // Copies every level, except for render targets, which only get their device texture.
    void upload() override;
    void bind(int stage) override;
    // Throws "Not a render target" or "Texture not built".
    void setAsRenderTarget() override;

    gpu::Texture* deviceTexture() const { return deviceTexture_.get(); }

private:
    std::unique_ptr<gpu::Texture> deviceTexture_;
};

// The checks before a texture becomes render target 0.
void checkRenderTarget(TextureUsage usage, bool built);
// Makes `surface` render target 0 of the device and the module device's current target.
void targetSurface(gpu::Device& d3dDevice, gpu::Surface* surface);

}  // namespace QEL::d3d9
