// The objects of the recording backend: they keep real memory (so locks work and tests can
// read back what was written) and log every call.
#pragma once

#include "platform/gpu/LevelStorage.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/recording/Recorder.h"

#include <memory>
#include <vector>

namespace QEL::gpu {

// Registers an object with the recorder for its lifetime and logs its release (surfaces,
// which callers never release, do not log it).
class RecordedObject {
public:
    RecordedObject(std::shared_ptr<Recorder> recorder, const void* self, bool logRelease = true);
    ~RecordedObject();
    RecordedObject(const RecordedObject&) = delete;
    RecordedObject& operator=(const RecordedObject&) = delete;

    Recorder& recorder() const { return *log; }
    uint64_t id() const { return objectId; }

private:
    std::shared_ptr<Recorder> log;
    const void* object;
    uint64_t objectId;
    bool logRelease;
};

// A level or back buffer. Its contents are stored under (owner, level, face).
class RecordingSurface final : public Surface {
public:
    RecordingSurface(std::shared_ptr<Recorder> recorder, SurfaceDesc desc, uint64_t ownerId, uint32_t level,
                     uint32_t face);
    ~RecordingSurface() = default;

    SurfaceDesc desc() const override { return description; }
    Result lockRect(LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result unlockRect() override;
    uint64_t id() const { return registration.id(); }
    const std::vector<uint8_t>& bytes() const { return storage.bytes(); }
    // A back buffer takes its new size after a reset; the contents are lost.
    void reshape(SurfaceDesc desc);
    // Lock and unlock on behalf of the owning texture, which logs the call itself.
    Result lockUnlogged(LockedRect& locked, const Rect* rect, uint32_t flags);
    Result unlockUnlogged();

private:
    RecordedObject registration;
    SurfaceDesc description;
    LevelStorage storage;
    uint64_t owner;
    uint32_t level, face;
};

template <typename Interface>
class RecordingBuffer final : public Interface {
public:
    RecordingBuffer(std::shared_ptr<Recorder> recorder, BufferDesc desc)
        : registration(std::move(recorder), this), description(desc), storage(desc.length)
    {}

    BufferDesc desc() const override { return description; }
    Result lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) override;
    Result unlock() override;
    uint64_t id() const { return registration.id(); }

private:
    RecordedObject registration;
    BufferDesc description;
    BufferStorage storage;
};

using RecordingVertexBuffer = RecordingBuffer<VertexBuffer>;
using RecordingIndexBuffer = RecordingBuffer<IndexBuffer>;

class RecordingTexture final : public Texture {
public:
    RecordingTexture(std::shared_ptr<Recorder> recorder, SurfaceDesc desc, uint32_t levels);
    uint32_t levelCount() const override { return static_cast<uint32_t>(surfaces.size()); }
    Result getLevelDesc(uint32_t level, SurfaceDesc& desc) const override;
    Result lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result unlockRect(uint32_t level) override;
    Result getSurfaceLevel(uint32_t level, Surface*& surface) override;

private:
    RecordedObject registration;
    std::vector<std::unique_ptr<RecordingSurface>> surfaces;
};

class RecordingCubeTexture final : public CubeTexture {
public:
    RecordingCubeTexture(std::shared_ptr<Recorder> recorder, SurfaceDesc desc, uint32_t levels);
    uint32_t levelCount() const override { return levels; }
    Result getLevelDesc(uint32_t level, SurfaceDesc& desc) const override;
    Result lockRect(CubeFace face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result unlockRect(CubeFace face, uint32_t level) override;
    Result getCubeMapSurface(CubeFace face, uint32_t level, Surface*& surface) override;

private:
    RecordingSurface* find(CubeFace face, uint32_t level) const;

    RecordedObject registration;
    uint32_t levels;
    std::vector<std::unique_ptr<RecordingSurface>> surfaces;  // face-major
};

class RecordingVolumeTexture final : public VolumeTexture {
public:
    RecordingVolumeTexture(std::shared_ptr<Recorder> recorder, VolumeDesc desc, uint32_t levels);
    uint32_t levelCount() const override { return static_cast<uint32_t>(volumes.size()); }
    Result getLevelDesc(uint32_t level, VolumeDesc& desc) const override;
    Result lockBox(uint32_t level, LockedBox& locked, const Box* box, uint32_t flags) override;
    Result unlockBox(uint32_t level) override;

private:
    RecordedObject registration;
    VolumeDesc description;
    std::vector<LevelStorage> volumes;
};

class RecordingVertexDeclaration final : public VertexDeclaration {
public:
    RecordingVertexDeclaration(std::shared_ptr<Recorder> recorder, std::vector<VertexElement> elements)
        : registration(std::move(recorder), this), list(std::move(elements))
    {}
    const std::vector<VertexElement>& elements() const override { return list; }

private:
    RecordedObject registration;
    std::vector<VertexElement> list;
};

class RecordingShader final : public Shader {
public:
    RecordingShader(std::shared_ptr<Recorder> recorder, const ShaderCode& code)
        : registration(std::move(recorder), this), constants(code.constantBlockSize)
    {}
    // Copies into the constant block; false when the range lies outside it.
    bool writeConstants(uint32_t offset, const void* data, uint32_t size);

private:
    RecordedObject registration;
    std::vector<uint8_t> constants;
};

}  // namespace QEL::gpu
