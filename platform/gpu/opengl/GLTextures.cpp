/*
 * Creates 2-D, cube and volume textures, and moves texels between them and the copies that locks
 * hand out. A lockable level keeps a system copy: locking gives access to it, and unlocking
 * uploads what was locked. A render target has no such copy, so its surface reads the pixels back
 * into a temporary one for the length of a lock. Surfaces also own the framebuffers used for
 * drawing and reading, made when first needed. GL work requires the shared context to be active,
 * and direct framebuffer bindings are followed by a rebind so that GL matches the state cache
 * again.
 */
#include "platform/gpu/opengl/GLTextures.h"

#include "platform/gpu/FormatInfo.h"
#include "platform/gpu/opengl/TexelConversion.h"

namespace QEL::gpu::gl {

namespace {

// Uploads go through unit 0; the cache records the binding so drawing rebinds as needed.
constexpr uint32_t uploadUnit = 0;

// Relies on the format tables, which leave the pixel format at 0 for block-compressed rows alone.
bool compressed(const TextureFormat& format)
{
    return format.format == 0;
}

// These settings belong to the context and are not shadowed by the state cache, so whoever changes
// them must put the zeros back.
void setUnpack(GLint rowLength, GLint skipPixels, GLint skipRows, GLint imageHeight = 0, GLint skipImages = 0)
{
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, imageHeight);
    glPixelStorei(GL_UNPACK_SKIP_IMAGES, skipImages);
}

// Box lists left, top, right, bottom, then front and back, so the depth comes last.
Box wholeLevel(const LevelStorage& storage)
{
    return Box{0, 0, storage.width(), storage.height(), 0, storage.depth()};
}

// Hands `send` the texels of `area` of the system copy as the GL takes them: the copy
// itself, read through the unpack settings, or a converted copy of the area.
template <typename Send>
void sendTexels(const TextureFormat& format, const LevelStorage& storage, const Box& area, Send send)
{
    // The converted texels cover `area` alone and are read with the default unpack settings. They
    // live only until this statement ends, so `send` must not keep the pointer.
    if (format.conversion != TexelConversion::None) {
        send(convertedTexels(format.conversion, storage, area).data());
        return;
    }
    // GL gets the start of the whole copy and skips to the area itself: in a level 64 texels wide,
    // left 8 and top 4 start at texel 4 * 64 + 8 = 264. The image height does the same for the
    // slices of a volume.
    setUnpack(static_cast<GLint>(storage.width()), static_cast<GLint>(area.left), static_cast<GLint>(area.top),
              static_cast<GLint>(storage.height()), static_cast<GLint>(area.front));
    send(storage.bytes().data());
    // Back to the defaults, which the converted path and other uploads count on.
    setUnpack(0, 0, 0);
}

// Expects the texture to be bound already. Without a system copy GL allocates the image and leaves
// its contents undefined, as for render targets. A compressed image must come with its copy,
// because the size and the bytes are taken from it.
void defineImage(GLenum target, GLint level, const TextureFormat& format, uint32_t width, uint32_t height,
                 const LevelStorage* storage)
{
    const auto w = static_cast<GLsizei>(width), h = static_cast<GLsizei>(height);
    const auto define = [&](const void* data) {
        glTexImage2D(target, level, static_cast<GLint>(format.internalFormat), w, h, 0, format.format, format.type,
                     data);
    };
    if (compressed(format))
        glCompressedTexImage2D(target, level, format.internalFormat, w, h, 0,
                               static_cast<GLsizei>(storage->bytes().size()), storage->bytes().data());
    else if (storage)
        sendTexels(format, *storage, wholeLevel(*storage), define);
    else
        define(nullptr);
}

void uploadArea(GLenum target, GLint level, const TextureFormat& format, const LevelStorage& storage)
{
    // A compressed level is sent whole whatever area was locked, so no block offsets or partial
    // sizes have to be worked out.
    if (compressed(format)) {
        glCompressedTexSubImage2D(target, level, 0, 0, static_cast<GLsizei>(storage.width()),
                                  static_cast<GLsizei>(storage.height()), format.internalFormat,
                                  static_cast<GLsizei>(storage.bytes().size()), storage.bytes().data());
        return;
    }
    // Only the area of the last lock can have changed, so only that is sent.
    const Box& area = storage.lastLockedArea();
    sendTexels(format, storage, area, [&](const void* data) {
        glTexSubImage2D(target, level, static_cast<GLint>(area.left), static_cast<GLint>(area.top),
                        static_cast<GLsizei>(area.right - area.left), static_cast<GLsizei>(area.bottom - area.top),
                        format.format, format.type, data);
    });
}

// Leaves the new texture bound on the upload unit, and the constructors rely on this: they define
// their images right afterwards without binding again.
void prepareTexture(GLShared& shared, GLuint& texture, GLenum target, uint32_t levels, const TextureFormat& format)
{
    shared.activate();
    glGenTextures(1, &texture);
    shared.cache.bindTexture(uploadUnit, target, texture);
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // Levels count from 0, so 4 levels give a maximum of 3. GL's own default is far higher and
    // would make a texture with a shortened mip chain incomplete for mipmapped filtering.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    shared.flavour->textureSwizzle(target, format.swizzle);
}

// The observer is told even if the context cannot be activated; the GL calls are then skipped. The
// cache forgets the name before it is deleted, while the name still means this texture.
void deleteTexture(GLShared& shared, GLuint texture, const void* owner)
{
    if (shared.observer)
        shared.observer->released(owner);
    if (!shared.activate())
        return;
    shared.cache.forgetTexture(texture);
    glDeleteTextures(1, &texture);
}

SurfaceDesc levelDesc(SurfaceDesc desc, uint32_t level)
{
    desc.width = levelSize(desc.width, level);
    desc.height = levelSize(desc.height, level);
    return desc;
}

bool renderTarget(const SurfaceDesc& desc)
{
    return (desc.usage & usage::RenderTarget) != 0;
}

// Stops at the first render target that GL cannot draw to. Other surfaces are passed over, so no
// framebuffer is made for them.
Result checkEachTarget(const std::vector<std::unique_ptr<GLSurface>>& surfaces)
{
    for (const auto& surface : surfaces) {
        if (!renderTarget(surface->desc()))
            continue;
        if (const Result result = surface->checkTarget(); failed(result))
            return result;
    }
    return Result::Ok;
}

// Defines every level of one 2-D image (a texture, or one face of a cube) and appends a
// surface for each; lockable levels also get their system copy. The surfaces point into
// `storage`, so it must already have room for every copy.
void defineSurfaceLevels(const std::shared_ptr<GLShared>& shared, GLuint texture, GLenum imageTarget,
                         const SurfaceDesc& desc, uint32_t levels, const TextureFormat& format,
                         std::vector<LevelStorage>& storage, std::vector<std::unique_ptr<GLSurface>>& surfaces)
{
    const bool target = renderTarget(desc);
    for (uint32_t level = 0; level < levels; ++level) {
        const SurfaceDesc own = levelDesc(desc, level);
        // The copy has to exist before its address is taken below and before defineImage sends its
        // contents.
        if (!target)
            storage.emplace_back(desc.format, own.width, own.height);
        LevelStorage* copy = target ? nullptr : &storage.back();
        defineImage(imageTarget, static_cast<GLint>(level), format, own.width, own.height, copy);
        surfaces.push_back(std::make_unique<GLSurface>(
            shared, own, GLSurface::Image{texture, imageTarget, static_cast<GLint>(level)}, format, copy));
    }
}

}  // namespace

// Makes no GL calls; the framebuffer waits until something needs it. `storage` is borrowed from
// the texture that owns the level, and null marks a surface that is read back when locked.
GLSurface::GLSurface(std::shared_ptr<GLShared> shared, SurfaceDesc desc, Image image, TextureFormat format,
                     LevelStorage* storage)
    : shared(std::move(shared)), description(desc), picture(image), format(format), storage(storage)
{}

GLSurface::~GLSurface()
{
    if (shared->observer)
        shared->observer->released(this);
    if (shared->activate())
        releaseFramebuffers();
}

// Needs an active context, which the callers see to. The attached depth is cleared along with the
// framebuffer; otherwise attachDepth would take a new, empty framebuffer for one that already has
// its depth buffer.
void GLSurface::releaseFramebuffers()
{
    if (!framebuffer)
        return;
    shared->cache.forgetFramebuffer(framebuffer);
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
    attachedDepth = 0;
}

// The old framebuffer still refers to the old image, so it is dropped here and colorFramebuffer
// builds one for the new image on next use.
void GLSurface::replaceImage(SurfaceDesc desc, Image image)
{
    releaseFramebuffers();
    description = desc;
    picture = image;
}

// A surface with a system copy just locks that. Otherwise the whole image is read back, whatever
// `rect` asks for, into a temporary copy that lasts until unlockRect.
Result GLSurface::lockRect(LockedRect& locked, const Rect* rect, uint32_t flags)
{
    if (storage)
        return storage->lock(rect, flags, locked);
    const ReadBack way = readBackWay(format, shared->features.es);
    // A temporary copy still present means the surface is locked already, so a second lock is
    // refused.
    if (readBack || way == ReadBack::Unavailable || !shared->activate())
        return Result::InvalidCall;
    readBack.emplace(description.format, description.width, description.height);
    const Result result = readBack->lock(rect, flags, locked);
    // The temporary copy is dropped on failure, or the check above would refuse each later lock.
    if (failed(result)) {
        readBack.reset();
        return result;
    }
    // colorFramebuffer may create the framebuffer and rebind the cached one, but as an argument it
    // finishes before this binding is made.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, colorFramebuffer());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    const bool asRgba8 = way == ReadBack::Rgba8;
    glReadPixels(0, 0, static_cast<GLsizei>(description.width), static_cast<GLsizei>(description.height),
                 asRgba8 ? GL_RGBA : format.format, asRgba8 ? GL_UNSIGNED_BYTE : format.type, readBack->bytes().data());
    // The pixels were read as R, G, B, A bytes, while the copy keeps blue first.
    if (asRgba8)
        swapRedAndBlue(readBack->bytes());
    shared->cache.rebindFramebuffer();
    return result;
}

// Uploads only after a successful unlock of a writable lock. If the context cannot be activated
// the upload is skipped, and the result is still that of the unlock.
Result GLSurface::unlockRect()
{
    LevelStorage* level = storage ? storage : (readBack ? &*readBack : nullptr);
    if (!level)
        return Result::InvalidCall;
    const Result result = level->unlock();
    if (succeeded(result) && !level->lastLockWasReadOnly() && shared->activate())
        uploadLocked(*level);
    // Comes after the upload, which reads from this copy. It also runs when the unlock failed,
    // leaving the surface free to be locked again.
    readBack.reset();
    return result;
}

void GLSurface::uploadLocked(const LevelStorage& level)
{
    // A cube face is a valid target for an upload but not for a binding, so the whole cube is
    // bound and the face is named in the upload.
    const GLenum bindTarget = picture.target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    shared->cache.bindTexture(uploadUnit, bindTarget, picture.texture);
    uploadArea(picture.target, picture.level, format, level);
}

// True for the X formats of the ES table, whose textures really store an alpha value. On desktop
// the swizzle hides the stored alpha, so those formats do not count here.
bool GLSurface::keepsAlphaOpaque() const
{
    return format.conversion == TexelConversion::Bgrx8 || format.conversion == TexelConversion::Xrgb1555;
}

// Made once and reused until releaseFramebuffers. The context must be active.
GLuint GLSurface::colorFramebuffer()
{
    if (framebuffer)
        return framebuffer;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, picture.target, picture.texture, picture.level);
    // The new framebuffer was bound behind the cache's back, so the binding the cache believes in
    // is restored.
    shared->cache.rebindFramebuffer();
    return framebuffer;
}

// Asks GL whether it can draw to this image with the colour attachment and whatever depth is
// attached at the time.
Result GLSurface::checkTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, colorFramebuffer());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    shared->cache.rebindFramebuffer();
    return status == GL_FRAMEBUFFER_COMPLETE ? Result::Ok : Result::NotAvailable;
}

// A depth buffer smaller than the surface in either direction counts as none: 640 x 480 serves a
// 256 x 256 target but not a 1024 x 768 one. The framebuffer must exist already, so
// drawFramebuffer creates it first.
void GLSurface::attachDepth(const GLDepthBuffer* depth)
{
    const bool covers =
        depth && depth->renderbuffer && depth->width >= description.width && depth->height >= description.height;
    const GLuint wanted = covers ? depth->renderbuffer : 0;
    if (wanted == attachedDepth)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Clears both the depth and the stencil point first. Going from a packed depth-stencil buffer
    // to a depth-only one would otherwise leave the old buffer attached as stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (wanted)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth->attachment, GL_RENDERBUFFER, wanted);
    attachedDepth = wanted;
    shared->cache.rebindFramebuffer();
}

GLuint GLSurface::drawFramebuffer(const GLDepthBuffer* depth)
{
    colorFramebuffer();
    attachDepth(depth);
    return framebuffer;
}

GLTexture2D::GLTexture2D(std::shared_ptr<GLShared> sharedState, SurfaceDesc desc, uint32_t levels, TextureFormat format)
    : shared(std::move(sharedState))
{
    prepareTexture(*shared, texture, GL_TEXTURE_2D, levels, format);
    // Surfaces keep pointers into this vector, so it must not reallocate while the levels are
    // added. Render targets add no copies and need no room.
    storage.reserve(renderTarget(desc) ? 0 : levels);
    defineSurfaceLevels(shared, texture, GL_TEXTURE_2D, desc, levels, format, storage, surfaces);
}

Result GLTexture2D::checkTargets() const
{
    return checkEachTarget(surfaces);
}

GLTexture2D::~GLTexture2D()
{
    // Surfaces go first, as they delete the framebuffers that refer to this texture and point into
    // `storage`.
    surfaces.clear();
    // The observer gets the address of the BaseTexture part, which may differ from that of the
    // whole object.
    deleteTexture(*shared, texture, static_cast<BaseTexture*>(this));
}

Result GLTexture2D::getLevelDesc(uint32_t level, SurfaceDesc& desc) const
{
    if (level >= surfaces.size())
        return Result::InvalidCall;
    desc = surfaces[level]->desc();
    return Result::Ok;
}

Result GLTexture2D::lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags)
{
    return level < surfaces.size() ? surfaces[level]->lockRect(locked, rect, flags) : Result::InvalidCall;
}

Result GLTexture2D::unlockRect(uint32_t level)
{
    return level < surfaces.size() ? surfaces[level]->unlockRect() : Result::InvalidCall;
}

// The surface stays owned by the texture and dies with it. A level out of range sets the pointer
// to null.
Result GLTexture2D::getSurfaceLevel(uint32_t level, Surface*& surface)
{
    surface = level < surfaces.size() ? surfaces[level].get() : nullptr;
    return surface ? Result::Ok : Result::InvalidCall;
}

GLCubeTexture::GLCubeTexture(std::shared_ptr<GLShared> sharedState, SurfaceDesc desc, uint32_t levels,
                             TextureFormat format)
    : shared(std::move(sharedState)), levels(levels)
{
    prepareTexture(*shared, texture, GL_TEXTURE_CUBE_MAP, levels, format);
    // Room for all six faces at once, as they share one vector: 4 levels need 24 copies.
    storage.reserve(renderTarget(desc) ? 0 : 6 * levels);
    // GL numbers the six face targets consecutively from positive X, so adding the index gives the
    // target.
    for (uint32_t face = 0; face < 6; ++face)
        defineSurfaceLevels(shared, texture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, desc, levels, format, storage,
                            surfaces);
}

Result GLCubeTexture::checkTargets() const
{
    return checkEachTarget(surfaces);
}

GLCubeTexture::~GLCubeTexture()
{
    surfaces.clear();
    deleteTexture(*shared, texture, static_cast<BaseTexture*>(this));
}

// Surfaces are stored face by face, each with its levels in order: with 4 levels, face 2 level 1
// is at 2 * 4 + 1 = 9. Both indices are checked, and null means out of range.
GLSurface* GLCubeTexture::find(CubeFace face, uint32_t level) const
{
    const auto faceIndex = static_cast<uint32_t>(face);
    return faceIndex < 6 && level < levels ? surfaces[faceIndex * levels + level].get() : nullptr;
}

Result GLCubeTexture::getLevelDesc(uint32_t level, SurfaceDesc& desc) const
{
    // The six faces are defined with the same sizes, so the first one answers for all of them.
    const GLSurface* surface = find(CubeFace::PositiveX, level);
    if (!surface)
        return Result::InvalidCall;
    desc = surface->desc();
    return Result::Ok;
}

Result GLCubeTexture::lockRect(CubeFace face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags)
{
    GLSurface* surface = find(face, level);
    return surface ? surface->lockRect(locked, rect, flags) : Result::InvalidCall;
}

Result GLCubeTexture::unlockRect(CubeFace face, uint32_t level)
{
    GLSurface* surface = find(face, level);
    return surface ? surface->unlockRect() : Result::InvalidCall;
}

Result GLCubeTexture::getCubeMapSurface(CubeFace face, uint32_t level, Surface*& surface)
{
    surface = find(face, level);
    return surface ? Result::Ok : Result::InvalidCall;
}

GLVolumeTexture::GLVolumeTexture(std::shared_ptr<GLShared> sharedState, VolumeDesc desc, uint32_t levels,
                                 TextureFormat format)
    : shared(std::move(sharedState)), description(desc), format(format)
{
    prepareTexture(*shared, texture, GL_TEXTURE_3D, levels, format);
    // Nothing keeps a pointer to a copy beyond its own turn of the loop, so the vector may grow
    // here without a reserve.
    for (uint32_t level = 0; level < levels; ++level) {
        const LevelStorage& copy = storage.emplace_back(desc.format, levelSize(desc.width, level),
                                                        levelSize(desc.height, level), levelSize(desc.depth, level));
        sendTexels(format, copy, wholeLevel(copy), [&](const void* data) {
            glTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), static_cast<GLint>(format.internalFormat),
                         static_cast<GLsizei>(copy.width()), static_cast<GLsizei>(copy.height()),
                         static_cast<GLsizei>(copy.depth()), 0, format.format, format.type, data);
        });
    }
}

GLVolumeTexture::~GLVolumeTexture()
{
    deleteTexture(*shared, texture, static_cast<BaseTexture*>(this));
}

Result GLVolumeTexture::getLevelDesc(uint32_t level, VolumeDesc& desc) const
{
    if (level >= storage.size())
        return Result::InvalidCall;
    // Fields other than the sizes are shared by the levels; the sizes come from the level's own
    // copy.
    desc = description;
    desc.width = storage[level].width();
    desc.height = storage[level].height();
    desc.depth = storage[level].depth();
    return Result::Ok;
}

Result GLVolumeTexture::lockBox(uint32_t level, LockedBox& locked, const Box* box, uint32_t flags)
{
    return level < storage.size() ? storage[level].lock(box, flags, locked) : Result::InvalidCall;
}

// Works as for surfaces: only a successful, writable lock leads to an upload, and the unlock's
// result is returned either way.
Result GLVolumeTexture::unlockBox(uint32_t level)
{
    if (level >= storage.size())
        return Result::InvalidCall;
    LevelStorage& copy = storage[level];
    const Result result = copy.unlock();
    if (failed(result) || copy.lastLockWasReadOnly() || !shared->activate())
        return result;
    const Box& area = copy.lastLockedArea();
    shared->cache.bindTexture(uploadUnit, GL_TEXTURE_3D, texture);
    // Right, bottom and back are exclusive, so front 2 and back 5 send 3 slices.
    sendTexels(format, copy, area, [&](const void* data) {
        glTexSubImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), static_cast<GLint>(area.left),
                        static_cast<GLint>(area.top), static_cast<GLint>(area.front),
                        static_cast<GLsizei>(area.right - area.left), static_cast<GLsizei>(area.bottom - area.top),
                        static_cast<GLsizei>(area.back - area.front), format.format, format.type, data);
    });
    return result;
}

}  // namespace QEL::gpu::gl
