#pragma once

#include <memory>

#include "graphics/TextureCube.h"
#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// A cube texture with its device texture, made at the first upload.
class TextureCube : public QEL::TextureCube {
public:
    // Copies every face of every level, except for render targets.
    void upload() override;
    void bind(int stage) override;
    // Face 0-5 of level 0 becomes render target 0; other faces change nothing. Throws "Not
    // a render target" or "Texture not built".
    void setAsRenderTarget(int face) override;

    gpu::CubeTexture* deviceTexture() const { return deviceTexture_.get(); }

private:
    void copyFace(int face, int level);

    std::unique_ptr<gpu::CubeTexture> deviceTexture_;
};

}  // namespace QEL::d3d9
