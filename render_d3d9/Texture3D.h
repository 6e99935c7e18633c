#pragma once

#include <memory>

#include "graphics/Texture3D.h"
#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// A volume texture with its device texture, made at the first upload.
class Texture3D : public QEL::Texture3D {
public:
    // Copies every slice of every level, except for render targets.
    void upload() override;
    void bind(int stage) override;

    gpu::VolumeTexture* deviceTexture() const { return deviceTexture_.get(); }

private:
    std::unique_ptr<gpu::VolumeTexture> deviceTexture_;
};

}  // namespace QEL::d3d9
