/*
 * Implements resources that log a call first and touch their memory only if the recorder does not
 * answer with an injected failure. A successful unlock then hands the whole contents to the
 * recorder under an id, a level and a face. Textures and cube textures own one surface per level
 * and work through its unlogged methods, so a call on the texture gives one log entry. Volume
 * textures and buffers keep their storage directly.
 */
#include "platform/gpu/recording/RecordingResources.h"

#include "platform/gpu/FormatInfo.h"
#include "platform/gpu/recording/CallArgs.h"

#include <cstring>

namespace QEL::gpu {

// Relies on the member order in the class: log is initialised first, and the id is then fetched
// through it, because the recorder parameter has already been moved from.
RecordedObject::RecordedObject(std::shared_ptr<Recorder> recorder, const void* self, bool logRelease)
    : log(std::move(recorder)), object(self), objectId(log->registerObject(self)), logRelease(logRelease)
{}

RecordedObject::~RecordedObject()
{
    // Logged while the object is still registered. The answer is dropped, since a destructor has
    // no way to report an injected failure.
    if (logRelease)
        log->record(makeCall("release", ObjectId{objectId}));
    log->forgetObject(object);
}

// An ownerId of 0 means the surface stands alone and files its contents under its own id; with 7
// they go under object 7. The registration is declared first, so its id is ready when owner is
// set.
RecordingSurface::RecordingSurface(std::shared_ptr<Recorder> recorder, SurfaceDesc desc, uint64_t ownerId,
                                   uint32_t level, uint32_t face)
    : registration(std::move(recorder), this, false),
      description(desc),
      storage(desc.format, desc.width, desc.height),
      owner(ownerId == 0 ? registration.id() : ownerId),
      level(level),
      face(face)
{}

Result RecordingSurface::lockRect(LockedRect& locked, const Rect* rect, uint32_t flags)
{
    Call call = makeCall("lockRect", ObjectId{id()});
    addOptional(call, rect);
    addArg(call, flags);
    const Result injected = registration.recorder().record(std::move(call));
    // An injected failure returns before the storage is asked, so the level does not become
    // locked.
    return failed(injected) ? injected : lockUnlogged(locked, rect, flags);
}

Result RecordingSurface::unlockRect()
{
    const Result injected = registration.recorder().record(makeCall("unlockRect", ObjectId{id()}));
    return failed(injected) ? injected : unlockUnlogged();
}

// Description and storage change together, because desc() reports one while locks work on the
// other. Id and owner stay, so later contents are filed under the same key.
void RecordingSurface::reshape(SurfaceDesc desc)
{
    description = desc;
    storage = LevelStorage(desc.format, desc.width, desc.height);
}

Result RecordingSurface::lockUnlogged(LockedRect& locked, const Rect* rect, uint32_t flags)
{
    return storage.lock(rect, flags, locked);
}

Result RecordingSurface::unlockUnlogged()
{
    const Result result = storage.unlock();
    // Passes all bytes of the level, not just the locked rectangle. A failed unlock stores
    // nothing.
    if (succeeded(result))
        registration.recorder().storeContents(owner, level, face, storage.bytes());
    return result;
}

template <typename Interface>
Result RecordingBuffer<Interface>::lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags)
{
    const Result injected = registration.recorder().record(makeCall("lock", ObjectId{id()}, offset, size, flags));
    return failed(injected) ? injected : storage.lock(offset, size, flags, data);
}

template <typename Interface>
Result RecordingBuffer<Interface>::unlock()
{
    const Result injected = registration.recorder().record(makeCall("unlock", ObjectId{id()}));
    if (failed(injected))
        return injected;
    const Result result = storage.unlock();
    // A buffer has no levels or faces, so both parts of the key are 0.
    if (succeeded(result))
        registration.recorder().storeContents(id(), 0, 0, storage.bytes());
    return result;
}

// The template's bodies are in this source file, so other files can link only against the
// instantiations listed here. A further interface needs its own line.
template class RecordingBuffer<VertexBuffer>;
template class RecordingBuffer<IndexBuffer>;

namespace {

// Works on a copy: only width and height change, the other fields carry over to each level.
SurfaceDesc levelDesc(SurfaceDesc desc, uint32_t level)
{
    desc.width = levelSize(desc.width, level);
    desc.height = levelSize(desc.height, level);
    return desc;
}

}  // namespace

// The recorder is copied, not moved, because the loop still needs it for each surface. The
// registration comes first so that its id can be passed on as the owner.
RecordingTexture::RecordingTexture(std::shared_ptr<Recorder> recorder, SurfaceDesc desc, uint32_t levels)
    : registration(recorder, this)
{
    for (uint32_t level = 0; level < levels; ++level)
        surfaces.push_back(
            std::make_unique<RecordingSurface>(recorder, levelDesc(desc, level), registration.id(), level, 0));
}

Result RecordingTexture::getLevelDesc(uint32_t level, SurfaceDesc& desc) const
{
    if (level >= surfaces.size())
        return Result::InvalidCall;
    desc = surfaces[level]->desc();
    return Result::Ok;
}

Result RecordingTexture::lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags)
{
    Call call = makeCall("lockRect", ObjectId{registration.id()}, level);
    addOptional(call, rect);
    addArg(call, flags);
    const Result injected = registration.recorder().record(std::move(call));
    if (failed(injected))
        return injected;
    // The level is checked only now, so a call with a bad level is still logged, and an injected
    // failure takes precedence over InvalidCall.
    return level < surfaces.size() ? surfaces[level]->lockUnlogged(locked, rect, flags) : Result::InvalidCall;
}

Result RecordingTexture::unlockRect(uint32_t level)
{
    const Result injected = registration.recorder().record(makeCall("unlockRect", ObjectId{registration.id()}, level));
    if (failed(injected))
        return injected;
    return level < surfaces.size() ? surfaces[level]->unlockUnlogged() : Result::InvalidCall;
}

Result RecordingTexture::getSurfaceLevel(uint32_t level, Surface*& surface)
{
    const Result injected =
        registration.recorder().record(makeCall("getSurfaceLevel", ObjectId{registration.id()}, level));
    // Cleared before both failure returns, so the caller is never left with an old pointer.
    surface = nullptr;
    if (failed(injected))
        return injected;
    if (level >= surfaces.size())
        return Result::InvalidCall;
    // The texture keeps ownership; the pointer is valid only as long as the texture lives.
    surface = surfaces[level].get();
    // Reports the surface's own id, although its contents are filed under the texture's. The
    // surface has existed since construction, and each successful call reports it again.
    registration.recorder().noteCreated(surfaces[level]->id());
    return Result::Ok;
}

RecordingCubeTexture::RecordingCubeTexture(std::shared_ptr<Recorder> recorder, SurfaceDesc desc, uint32_t levels)
    : registration(recorder, this), levels(levels)
{
    // The loop order fixes the layout that find() relies on: all levels of face 0, then all of
    // face 1, and so on.
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < levels; ++level)
            surfaces.push_back(
                std::make_unique<RecordingSurface>(recorder, levelDesc(desc, level), registration.id(), level, face));
}

RecordingSurface* RecordingCubeTexture::find(CubeFace face, uint32_t level) const
{
    const auto faceIndex = static_cast<uint32_t>(face);
    // Both bounds matter. With 3 levels, face 0 and level 3 would otherwise give index 3, which is
    // face 1, level 0.
    if (faceIndex >= 6 || level >= levels)
        return nullptr;
    // With 3 levels, face 2 and level 1 give 2 * 3 + 1 = 7 of 18 surfaces.
    return surfaces[faceIndex * levels + level].get();
}

Result RecordingCubeTexture::getLevelDesc(uint32_t level, SurfaceDesc& desc) const
{
    // Any face would do, since all six are built from the same description.
    const RecordingSurface* surface = find(CubeFace::PositiveX, level);
    if (!surface)
        return Result::InvalidCall;
    desc = surface->desc();
    return Result::Ok;
}

Result RecordingCubeTexture::lockRect(CubeFace face, uint32_t level, LockedRect& locked, const Rect* rect,
                                      uint32_t flags)
{
    Call call = makeCall("lockRect", ObjectId{registration.id()}, face, level);
    addOptional(call, rect);
    addArg(call, flags);
    const Result injected = registration.recorder().record(std::move(call));
    if (failed(injected))
        return injected;
    RecordingSurface* surface = find(face, level);
    return surface ? surface->lockUnlogged(locked, rect, flags) : Result::InvalidCall;
}

Result RecordingCubeTexture::unlockRect(CubeFace face, uint32_t level)
{
    const Result injected =
        registration.recorder().record(makeCall("unlockRect", ObjectId{registration.id()}, face, level));
    if (failed(injected))
        return injected;
    RecordingSurface* surface = find(face, level);
    return surface ? surface->unlockUnlogged() : Result::InvalidCall;
}

Result RecordingCubeTexture::getCubeMapSurface(CubeFace face, uint32_t level, Surface*& surface)
{
    const Result injected =
        registration.recorder().record(makeCall("getCubeMapSurface", ObjectId{registration.id()}, face, level));
    surface = nullptr;
    if (failed(injected))
        return injected;
    RecordingSurface* found = find(face, level);
    if (!found)
        return Result::InvalidCall;
    surface = found;
    registration.recorder().noteCreated(found->id());
    return Result::Ok;
}

// The recorder can be moved here, as the levels are plain storage and do not register themselves.
RecordingVolumeTexture::RecordingVolumeTexture(std::shared_ptr<Recorder> recorder, VolumeDesc desc, uint32_t levels)
    : registration(std::move(recorder), this), description(desc)
{
    for (uint32_t level = 0; level < levels; ++level)
        volumes.emplace_back(desc.format, levelSize(desc.width, level), levelSize(desc.height, level),
                             levelSize(desc.depth, level));
}

Result RecordingVolumeTexture::getLevelDesc(uint32_t level, VolumeDesc& desc) const
{
    if (level >= volumes.size())
        return Result::InvalidCall;
    // Fields common to all levels come from the description; the three sizes are then replaced by
    // those of the level.
    desc = description;
    desc.width = volumes[level].width();
    desc.height = volumes[level].height();
    desc.depth = volumes[level].depth();
    return Result::Ok;
}

Result RecordingVolumeTexture::lockBox(uint32_t level, LockedBox& locked, const Box* box, uint32_t flags)
{
    Call call = makeCall("lockBox", ObjectId{registration.id()}, level);
    addOptional(call, box);
    addArg(call, flags);
    const Result injected = registration.recorder().record(std::move(call));
    if (failed(injected))
        return injected;
    return level < volumes.size() ? volumes[level].lock(box, flags, locked) : Result::InvalidCall;
}

Result RecordingVolumeTexture::unlockBox(uint32_t level)
{
    const Result injected = registration.recorder().record(makeCall("unlockBox", ObjectId{registration.id()}, level));
    if (failed(injected))
        return injected;
    if (level >= volumes.size())
        return Result::InvalidCall;
    const Result result = volumes[level].unlock();
    // No surface stands between texture and storage, so the contents are filed here, with face 0.
    if (succeeded(result))
        registration.recorder().storeContents(registration.id(), level, 0, volumes[level].bytes());
    return result;
}

bool RecordingShader::writeConstants(uint32_t offset, const void* data, uint32_t size)
{
    // Compares by subtraction so that a large offset plus size cannot wrap around. In a 64-byte
    // block, offset 60 with size 8 fails because 8 > 4; offset 64 with size 0 passes, even with
    // null data.
    if (offset > constants.size() || size > constants.size() - offset || (size > 0 && !data))
        return false;
    // memcpy must not be given a null pointer, even for zero bytes.
    if (size > 0)
        std::memcpy(constants.data() + offset, data, size);
    return true;
}

}  // namespace QEL::gpu
