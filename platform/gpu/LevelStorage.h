// System-memory copies of resources with Direct3D's lock discipline: one lock at a time,
// areas checked against the bounds. Both backends keep their lockable data here.
#pragma once

#include "platform/gpu/Formats.h"
#include "platform/gpu/Types.h"

#include <cstdint>
#include <vector>

namespace QEL::gpu {

// One texture level, cube face level, volume level or surface, tightly packed.
class LevelStorage {
public:
    LevelStorage(Format format, uint32_t width, uint32_t height, uint32_t depth = 1);

    // `area` null locks everything; for block-compressed formats the area must lie on
    // block boundaries (or reach the level's edge).
    Result lock(const Box* area, uint32_t flags, LockedBox& locked);
    Result lock(const Rect* area, uint32_t flags, LockedRect& locked);
    Result unlock();

    bool isLocked() const { return lockActive; }
    // The area of the last lock, valid after `unlock` until the next lock.
    const Box& lastLockedArea() const { return lockedArea; }
    bool lastLockWasReadOnly() const { return readOnlyLock; }

    Format format() const { return pixelFormat; }
    uint32_t width() const { return levelWidth; }
    uint32_t height() const { return levelHeight; }
    uint32_t depth() const { return levelDepth; }
    uint32_t rowPitch() const { return pitch; }
    uint32_t slicePitch() const { return slice; }
    std::vector<uint8_t>& bytes() { return memory; }
    const std::vector<uint8_t>& bytes() const { return memory; }

private:
    bool validArea(const Box& area) const;

    Format pixelFormat;
    uint32_t levelWidth, levelHeight, levelDepth;
    uint32_t pitch, slice;
    std::vector<uint8_t> memory;
    bool lockActive = false;
    bool readOnlyLock = false;
    Box lockedArea;
};

// A vertex or index buffer's bytes.
class BufferStorage {
public:
    explicit BufferStorage(uint32_t length) : memory(length) {}

    // Size 0 locks from `offset` to the end.
    Result lock(uint32_t offset, uint32_t size, uint32_t flags, void*& data);
    Result unlock();

    bool isLocked() const { return lockActive; }
    uint32_t lastLockOffset() const { return lockOffset; }
    uint32_t lastLockSize() const { return lockSize; }
    bool lastLockWasReadOnly() const { return readOnlyLock; }
    uint32_t length() const { return static_cast<uint32_t>(memory.size()); }
    const std::vector<uint8_t>& bytes() const { return memory; }

private:
    std::vector<uint8_t> memory;
    bool lockActive = false;
    bool readOnlyLock = false;
    uint32_t lockOffset = 0, lockSize = 0;
};

}  // namespace QEL::gpu
