// Objects a device makes: buffers, textures and their surfaces, vertex declarations and
// shaders. Whoever asked the device for an object owns it and deletes it; deleting an
// object that is still bound to the device unbinds it. Surfaces belong to their texture
// or to the device and are never deleted by callers.
#pragma once

#include "platform/gpu/Formats.h"
#include "platform/gpu/Types.h"
#include "platform/gpu/VertexElement.h"

#include <cstdint>
#include <vector>

namespace QEL::gpu {

// One 2-D image: a texture level, a cube face level or the back buffer. While a surface is
// locked, `bits` points at its pixels in the surface's format, row 0 at the top.
class Surface {
public:
    virtual SurfaceDesc desc() const = 0;
    // `rect` null locks the whole surface.
    virtual Result lockRect(LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result unlockRect() = 0;

protected:
    ~Surface() = default;
};

class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual BufferDesc desc() const = 0;
    // Locks `size` bytes from `offset`; size 0 locks from `offset` to the end.
    virtual Result lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) = 0;
    virtual Result unlock() = 0;
};

class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual BufferDesc desc() const = 0;
    virtual Result lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) = 0;
    virtual Result unlock() = 0;
};

enum class TextureKind { Texture2D, Cube, Volume };

// What `Device::setTexture` accepts: any of the three texture kinds.
class BaseTexture {
public:
    virtual ~BaseTexture() = default;
    virtual TextureKind kind() const = 0;
    virtual uint32_t levelCount() const = 0;
};

// A mipmapped 2-D texture; level 0 is the largest, each next level halves both sides
// (never below 1).
class Texture : public BaseTexture {
public:
    TextureKind kind() const final { return TextureKind::Texture2D; }
    virtual Result getLevelDesc(uint32_t level, SurfaceDesc& desc) const = 0;
    virtual Result lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result unlockRect(uint32_t level) = 0;
    // The level's surface, owned by the texture: a render target when the texture was made
    // with usage::RenderTarget.
    virtual Result getSurfaceLevel(uint32_t level, Surface*& surface) = 0;
};

class CubeTexture : public BaseTexture {
public:
    TextureKind kind() const final { return TextureKind::Cube; }
    virtual Result getLevelDesc(uint32_t level, SurfaceDesc& desc) const = 0;
    virtual Result lockRect(CubeFace face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result unlockRect(CubeFace face, uint32_t level) = 0;
    virtual Result getCubeMapSurface(CubeFace face, uint32_t level, Surface*& surface) = 0;
};

class VolumeTexture : public BaseTexture {
public:
    TextureKind kind() const final { return TextureKind::Volume; }
    virtual Result getLevelDesc(uint32_t level, VolumeDesc& desc) const = 0;
    // `box` null locks the whole level.
    virtual Result lockBox(uint32_t level, LockedBox& locked, const Box* box, uint32_t flags) = 0;
    virtual Result unlockBox(uint32_t level) = 0;
};

class VertexDeclaration {
public:
    virtual ~VertexDeclaration() = default;
    // The elements, without the closing end marker.
    virtual const std::vector<VertexElement>& elements() const = 0;
};

// A compiled vertex or pixel program with its constant storage.
class Shader {
public:
    virtual ~Shader() = default;
};

}  // namespace QEL::gpu
