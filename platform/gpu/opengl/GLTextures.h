// Textures and surfaces on GL texture objects. Lockable levels keep a system-memory copy
// (a lock hands it out, an unlock sends the locked area); render targets have none and
// read back their pixels when locked.
#pragma once

#include "platform/gpu/LevelStorage.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/opengl/GLShared.h"
#include "platform/gpu/opengl/GLTables.h"

#include <memory>
#include <optional>
#include <vector>

namespace QEL::gpu::gl {

// A depth buffer that render-target framebuffers attach when it covers them.
struct GLDepthBuffer {
    GLuint renderbuffer = 0;
    GLenum internalFormat = 0;
    GLenum attachment = 0;
    uint32_t width = 0, height = 0;
    uint32_t depthBits = 0;
};

// How the device reaches the GL texture behind a BaseTexture.
class GLBindable {
public:
    virtual GLuint glName() const = 0;
    virtual GLenum glTarget() const = 0;

protected:
    ~GLBindable() = default;
};

// One image: a level of a 2-D texture, a level of a cube face, or the back buffer.
class GLSurface final : public Surface {
public:
    struct Image {
        GLuint texture = 0;
        GLenum target = GL_TEXTURE_2D;  // or a cube face
        GLint level = 0;
    };

    // `storage` is the level's system copy, null for render targets.
    GLSurface(std::shared_ptr<GLShared> shared, SurfaceDesc desc, Image image, TextureFormat format,
              LevelStorage* storage);
    ~GLSurface();

    SurfaceDesc desc() const override { return description; }
    Result lockRect(LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result unlockRect() override;

    // The framebuffer drawing goes to, with `depth` attached when it covers this surface.
    GLuint drawFramebuffer(const GLDepthBuffer* depth);
    bool hasDepth() const { return attachedDepth != 0; }
    // The channels (colorWrite bits) of the format. An image that keeps more (ES stores
    // X8R8G8B8 with alpha, R16F as four channels) holds one in the others, so that sampling
    // reads what Direct3D reads; drawing and clearing keep them so.
    uint32_t ownChannels() const;
    // A framebuffer with only the image attached, for copies from and into it.
    GLuint colorFramebuffer();
    // Makes the framebuffer and asks the GL whether it can draw into it: Ok, or NotAvailable
    // for an image it cannot render to, which would otherwise stay black.
    Result checkTarget();
    const Image& image() const { return picture; }
    // The back buffer after a reset: same object, new image.
    void replaceImage(SurfaceDesc desc, Image image);

private:
    void releaseFramebuffers();
    void attachDepth(const GLDepthBuffer* depth);
    void uploadLocked(const LevelStorage& level);

    std::shared_ptr<GLShared> shared;
    SurfaceDesc description;
    Image picture;
    TextureFormat format;
    LevelStorage* storage;
    std::optional<LevelStorage> readBack;  // the copy of a render target while it is locked
    GLuint framebuffer = 0;
    GLuint attachedDepth = 0;
};

class GLTexture2D final : public Texture, public GLBindable {
public:
    GLTexture2D(std::shared_ptr<GLShared> shared, SurfaceDesc desc, uint32_t levels, TextureFormat format);
    ~GLTexture2D() override;

    uint32_t levelCount() const override { return static_cast<uint32_t>(surfaces.size()); }
    Result getLevelDesc(uint32_t level, SurfaceDesc& desc) const override;
    Result lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result unlockRect(uint32_t level) override;
    Result getSurfaceLevel(uint32_t level, Surface*& surface) override;
    GLuint glName() const override { return texture; }
    GLenum glTarget() const override { return GL_TEXTURE_2D; }
    // Every level (and face) of a render target checked as `GLSurface::checkTarget` does.
    Result checkTargets() const;

private:
    std::shared_ptr<GLShared> shared;
    GLuint texture = 0;
    std::vector<LevelStorage> storage;
    std::vector<std::unique_ptr<GLSurface>> surfaces;
};

class GLCubeTexture final : public CubeTexture, public GLBindable {
public:
    GLCubeTexture(std::shared_ptr<GLShared> shared, SurfaceDesc desc, uint32_t levels, TextureFormat format);
    ~GLCubeTexture() override;

    uint32_t levelCount() const override { return levels; }
    Result getLevelDesc(uint32_t level, SurfaceDesc& desc) const override;
    Result lockRect(CubeFace face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result unlockRect(CubeFace face, uint32_t level) override;
    Result getCubeMapSurface(CubeFace face, uint32_t level, Surface*& surface) override;
    GLuint glName() const override { return texture; }
    GLenum glTarget() const override { return GL_TEXTURE_CUBE_MAP; }
    // Every level (and face) of a render target checked as `GLSurface::checkTarget` does.
    Result checkTargets() const;

private:
    GLSurface* find(CubeFace face, uint32_t level) const;

    std::shared_ptr<GLShared> shared;
    GLuint texture = 0;
    uint32_t levels;
    std::vector<LevelStorage> storage;                 // face-major
    std::vector<std::unique_ptr<GLSurface>> surfaces;  // face-major
};

class GLVolumeTexture final : public VolumeTexture, public GLBindable {
public:
    GLVolumeTexture(std::shared_ptr<GLShared> shared, VolumeDesc desc, uint32_t levels, TextureFormat format);
    ~GLVolumeTexture() override;

    uint32_t levelCount() const override { return static_cast<uint32_t>(storage.size()); }
    Result getLevelDesc(uint32_t level, VolumeDesc& desc) const override;
    Result lockBox(uint32_t level, LockedBox& locked, const Box* box, uint32_t flags) override;
    Result unlockBox(uint32_t level) override;
    GLuint glName() const override { return texture; }
    GLenum glTarget() const override { return GL_TEXTURE_3D; }

private:
    std::shared_ptr<GLShared> shared;
    VolumeDesc description;
    TextureFormat format;
    GLuint texture = 0;
    std::vector<LevelStorage> storage;
};

}  // namespace QEL::gpu::gl
