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

// A vertex or index buffer's bytes. A kept store holds them all for good; a passing one,
// for a buffer whose bytes live elsewhere (a GL buffer object), holds only the locked
// range, from the lock to the unlock, for its owner to fill and send.
class BufferStorage {
public:
    enum class Holding { Kept, Passing };

    explicit BufferStorage(uint32_t length, Holding holding = Holding::Kept);

    // Size 0 locks from `offset` to the end.
    Result lock(uint32_t offset, uint32_t size, uint32_t flags, void*& data);
    Result unlock();

    bool kept() const { return holding == Holding::Kept; }
    bool isLocked() const { return lockActive; }
    uint32_t lastLockOffset() const { return lockOffset; }
    uint32_t lastLockSize() const { return lockSize; }
    bool lastLockWasReadOnly() const { return readOnlyLock; }
    uint32_t length() const { return bufferLength; }
    // All the bytes of a kept store.
    const std::vector<uint8_t>& bytes() const { return memory; }
    // The first byte of the range locked last (while the lock lasts, for a passing store).
    const uint8_t* lockedBytes() const { return memory.data() + (kept() ? lockOffset : 0); }

private:
    uint32_t bufferLength;
    Holding holding;
    std::vector<uint8_t> memory;
    bool lockActive = false;
    bool readOnlyLock = false;
    uint32_t lockOffset = 0, lockSize = 0;
};

}  // namespace QEL::gpu
