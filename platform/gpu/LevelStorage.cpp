/*
 * Keeps the bytes of levels and buffers in vectors and lends out pointers into them, one lock at a
 * time per store. A lock checks its arguments before it changes anything, so a refused one leaves
 * both the store and the caller's output as they were. An accepted one records its range and
 * read-only flag, which stay readable after the unlock so that an owner can tell what was touched.
 */
#include "platform/gpu/LevelStorage.h"

#include "platform/gpu/FormatInfo.h"

#include <cstddef>

namespace QEL::gpu {

// Members are initialised in declaration order, so the header must keep `pitch` before `slice` and
// `slice` before `memory`. An unknown format yields empty memory, which `lock` refuses.
LevelStorage::LevelStorage(Format format, uint32_t width, uint32_t height, uint32_t depth)
    : pixelFormat(format),
      levelWidth(width),
      levelHeight(height),
      levelDepth(depth),
      pitch(gpu::rowPitch(format, width)),
      slice(pitch * gpu::rowCount(format, height)),
      memory(static_cast<std::size_t>(slice) * depth)
{}

bool LevelStorage::validArea(const Box& area) const
{
    if (area.left >= area.right || area.top >= area.bottom || area.front >= area.back)
        return false;
    if (area.right > levelWidth || area.bottom > levelHeight || area.back > levelDepth)
        return false;
    if (!formatInfo(pixelFormat).compressed)
        return true;
    // The last block may be cut short by the level's edge: at width 10, `right` may be 4, 8 or 10,
    // but not 9.
    auto onBlockEdge = [](uint32_t value, uint32_t edge) { return value % 4 == 0 || value == edge; };
    return area.left % 4 == 0 && area.top % 4 == 0 && onBlockEdge(area.right, levelWidth) &&
           onBlockEdge(area.bottom, levelHeight);
}

Result LevelStorage::lock(const Box* area, uint32_t flags, LockedBox& locked)
{
    const Box whole{0, 0, levelWidth, levelHeight, 0, levelDepth};
    const Box chosen = area ? *area : whole;
    if (lockActive || memory.empty() || !validArea(chosen))
        return Result::InvalidCall;
    const FormatInfo info = formatInfo(pixelFormat);
    const uint32_t block = info.compressed ? 4 : 1;
    // Compressed positions count in blocks: in a 16-wide DXT1 level (pitch 32), left 8 and top 4
    // give 1 * 32 + 2 * 8 = 48.
    const std::size_t offset = static_cast<std::size_t>(chosen.front) * slice +
                               static_cast<std::size_t>(chosen.top / block) * pitch +
                               static_cast<std::size_t>(chosen.left / block) * info.blockBytes;
    locked = LockedBox{static_cast<int32_t>(pitch), static_cast<int32_t>(slice), memory.data() + offset};
    lockActive = true;
    readOnlyLock = (flags & lock::ReadOnly) != 0;
    lockedArea = chosen;
    return Result::Ok;
}

Result LevelStorage::lock(const Rect* area, uint32_t flags, LockedRect& locked)
{
    if (area && (area->left < 0 || area->top < 0))
        return Result::InvalidCall;
    // With `back` at 1, a rectangle reaches only the first slice of a deeper level. A negative
    // right or bottom turns into a huge unsigned value, which `validArea` refuses.
    Box box{0, 0, levelWidth, levelHeight, 0, 1};
    if (area)
        box = Box{static_cast<uint32_t>(area->left),
                  static_cast<uint32_t>(area->top),
                  static_cast<uint32_t>(area->right),
                  static_cast<uint32_t>(area->bottom),
                  0,
                  1};
    LockedBox lockedBox;
    const Result result = lock(&box, flags, lockedBox);
    if (succeeded(result))
        locked = LockedRect{lockedBox.rowPitch, lockedBox.bits};
    return result;
}

Result LevelStorage::unlock()
{
    if (!lockActive)
        return Result::InvalidCall;
    lockActive = false;
    return Result::Ok;
}

BufferStorage::BufferStorage(uint32_t length, Holding holding)
    : bufferLength(length), holding(holding), memory(holding == Holding::Kept ? length : 0)
{}

Result BufferStorage::lock(uint32_t offset, uint32_t size, uint32_t flags, void*& data)
{
    // This must come first, because `length() - offset` is unsigned and would wrap. An offset
    // equal to the length passes here but leaves size 0, which is refused below.
    if (offset > length())
        return Result::InvalidCall;
    if (size == 0)
        size = length() - offset;
    if (lockActive || size == 0 || size > length() - offset)
        return Result::InvalidCall;
    // A passing store holds just the locked range, so its data starts at index 0 rather than at
    // `offset`.
    if (!kept())
        memory.resize(size);
    data = memory.data() + (kept() ? offset : 0);
    lockActive = true;
    readOnlyLock = (flags & lock::ReadOnly) != 0;
    lockOffset = offset;
    lockSize = size;
    return Result::Ok;
}

Result BufferStorage::unlock()
{
    if (!lockActive)
        return Result::InvalidCall;
    lockActive = false;
    // Swapping with an empty vector gives the memory back, which `clear` would not. The owner must
    // therefore read `lockedBytes` before calling this.
    if (!kept())
        std::vector<uint8_t>().swap(memory);
    return Result::Ok;
}

}  // namespace QEL::gpu
