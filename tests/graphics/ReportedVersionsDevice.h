// A device that hands every operation to another device but reports the shader versions
// it is given, so that a World on a capable device can be made to choose the techniques
// of an older one, and the two compared on the same screen.
#pragma once

#include "graphics/RenderDevice.h"

namespace QEL::test {

// Objects come back from the create methods unwrapped, exactly as the inner device made them, so
// they can be handed to either device. Nothing is recorded here: apart from the reported versions,
// state such as the world matrix or the current target lives in the inner device, and switching
// between the two devices in the middle of a test carries it over.
class ReportedVersionsDevice : public RenderDevice {
public:
    // Stores a reference to the device but its own copy of the versions, so the device must
    // outlive this object. In the initialiser list the name outside the brackets is the member and
    // the one inside is the parameter.
    ReportedVersionsDevice(RenderDevice& inner, ShaderVersions versions) : inner(inner), versions(versions) {}

    VertexBuffer* createVertexBuffer(const VertexElement& element) override
    {
        return inner.createVertexBuffer(element);
    }
    int getDisplayModeCount(int colour32) override { return inner.getDisplayModeCount(colour32); }
    DisplayMode getDisplayMode(int colour32, int index) override { return inner.getDisplayMode(colour32, index); }
    // All six arguments are plain ints, so a swapped pair would still compile; keep the order the
    // same in the signature and in the call.
    void create(int width, int height, int colour32, int depthFormat, int fullscreen, int multisample) override
    {
        inner.create(width, height, colour32, depthFormat, fullscreen, multisample);
    }
    void createForWindows() override { inner.createForWindows(); }
    void destroy() override { inner.destroy(); }
    int setWindowType(int fullscreen) override { return inner.setWindowType(fullscreen); }
    int setResolution(int width, int height) override { return inner.setResolution(width, height); }
    void reserved(int value) override { inner.reserved(value); }
    void beginScene() override { inner.beginScene(); }
    void endScene() override { inner.endScene(); }
    void clear(ClearRequest request) override { inner.clear(request); }
    void present() override { inner.present(); }
    void restoreDefaultTarget() override { inner.restoreDefaultTarget(); }
    void setWorldMatrix(const Matrix4& world, int unused) override { inner.setWorldMatrix(world, unused); }
    StreamMap* createStreamMap() override { return inner.createStreamMap(); }
    Renderable* createRenderable(int dynamic) override { return inner.createRenderable(dynamic); }
    Camera* createCamera() override { return inner.createCamera(); }
    Texture2D* createTexture2D() override { return inner.createTexture2D(); }
    TextureCube* createTextureCube() override { return inner.createTextureCube(); }
    Texture3D* createTexture3D() override { return inner.createTexture3D(); }
    TextureStageSet* createTextureStageSet() override { return inner.createTextureStageSet(); }
    LightSet* createLightSet() override { return inner.createLightSet(); }
    MaterialColors* createMaterialColors() override { return inner.createMaterialColors(); }
    RenderStateSet* createRenderStateSet() override { return inner.createRenderStateSet(); }
    GpuProgram* createGpuProgram() override { return inner.createGpuProgram(); }
    // The pointer is one the inner device handed out, so it goes back to its maker without any
    // unwrapping.
    void destroyObject(DeviceObject* object) override { inner.destroyObject(object); }
    void copyToRenderTarget() override { inner.copyToRenderTarget(); }
    int presentFrameImage(int unused) override { return inner.presentFrameImage(unused); }
    void unbindVertexShader() override { inner.unbindVertexShader(); }
    void unbindPixelShader() override { inner.unbindPixelShader(); }
    // The one query answered here. It limits nothing: createGpuProgram still goes straight to the
    // inner device, whatever versions are reported.
    ShaderVersions getShaderVersions() override { return versions; }

private:
    // Not owned. The inner device is torn down only when someone calls destroy, which is passed
    // on.
    RenderDevice& inner;
    ShaderVersions versions;
};

}  // namespace QEL::test
