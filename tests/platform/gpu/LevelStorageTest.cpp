/*
 * Checks the memory behind lockable resources and the rules for creating textures, without any
 * device. The storage tests lock an area and compare the returned pointer, pitch or size with
 * values worked out by hand, then try areas and lock orders that must be refused. The last test
 * runs a table of texture requests through checkTextureRequest and compares both the result and
 * the level count.
 */
#include "platform/gpu/LevelStorage.h"
#include "platform/gpu/ResourceChecks.h"

#include <gtest/gtest.h>

namespace QEL::gpu {
namespace {

TEST(LevelStorage, LockedAreaStartsAtItsTexelOrBlock)
{
    LevelStorage plain(Format::A8R8G8B8, 8, 8);
    LockedRect locked;
    const Rect area{2, 3, 5, 8};
    ASSERT_EQ(plain.lock(&area, 0, locked), Result::Ok);
    EXPECT_EQ(locked.pitch, 32);
    // Rect holds left, top, right, bottom. A row is 8 texels of 4 bytes, so left 2 and top 3 give
    // 96 + 8 = 104.
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits) - plain.bytes().data(), 3 * 32 + 2 * 4);

    LevelStorage blocks(Format::DXT1, 16, 16);
    const Rect blockArea{4, 8, 16, 16};
    ASSERT_EQ(blocks.lock(&blockArea, 0, locked), Result::Ok);
    // DXT1 packs 4 x 4 texels into 8 bytes, so 16 texels make a 32-byte row of blocks. Left 4 is
    // block 1 and top 8 is block row 2: 64 + 8 = 72.
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits) - blocks.bytes().data(), 2 * 32 + 1 * 8);
}

TEST(LevelStorage, RejectsAreasOutsideTheLevelAndSecondLocks)
{
    LevelStorage level(Format::X8R8G8B8, 8, 4);
    LevelStorage blocks(Format::DXT5, 8, 8);
    LockedRect locked;
    // In turn: right edge past the width of 8, negative left, zero width, and bottom above top.
    const Rect outside[] = {{0, 0, 9, 4}, {-1, 0, 2, 2}, {3, 3, 3, 4}, {0, 2, 8, 1}};
    for (const Rect& area : outside)
        EXPECT_EQ(level.lock(&area, 0, locked), Result::InvalidCall);
    // Left 2 falls inside a 4-texel block, which has no address of its own.
    const Rect offBlock{2, 0, 8, 8};
    EXPECT_EQ(blocks.lock(&offBlock, 0, locked), Result::InvalidCall);
    // Also shows that the refused locks above did not leave the level locked.
    ASSERT_EQ(level.lock(static_cast<const Rect*>(nullptr), 0, locked), Result::Ok);
    EXPECT_EQ(level.lock(static_cast<const Rect*>(nullptr), 0, locked), Result::InvalidCall);
    EXPECT_EQ(level.unlock(), Result::Ok);
    EXPECT_EQ(level.unlock(), Result::InvalidCall);
}

TEST(BufferStorage, SizeZeroLocksToTheEnd)
{
    BufferStorage buffer(100);
    void* data = nullptr;
    ASSERT_EQ(buffer.lock(40, 0, 0, data), Result::Ok);
    EXPECT_EQ(buffer.lastLockSize(), 60u);
    buffer.unlock();
    // 90 + 20 runs past the 100 bytes; the next offset, 101, already starts beyond the end.
    EXPECT_EQ(buffer.lock(90, 20, 0, data), Result::InvalidCall);
    EXPECT_EQ(buffer.lock(101, 0, 0, data), Result::InvalidCall);
}

TEST(ResourceChecks, TextureRequests)
{
    struct Case {
        TextureRequest request;
        Result result;
        uint32_t levels;
    };
    // Zero requested levels means the full chain down to 1 x 1: 256 halves eight times, giving 9
    // levels. Refused requests must report 0. A compressed render target is NotAvailable, while
    // the other refusals are InvalidCall.
    const Case cases[] = {
        {{TextureShape::Flat, 256, 256, 1, 0, 0, Format::A8R8G8B8, Pool::Managed}, Result::Ok, 9},
        {{TextureShape::Flat, 128, 128, 1, 0, usage::RenderTarget, Format::X8R8G8B8, Pool::Default}, Result::Ok, 8},
        {{TextureShape::Volume, 8, 8, 8, 0, 0, Format::X8R8G8B8, Pool::Managed}, Result::Ok, 4},
        {{TextureShape::Flat, 64, 64, 1, 0, usage::Dynamic, Format::A8R8G8B8, Pool::Managed}, Result::Ok, 7},
        {{TextureShape::Flat, 128, 128, 1, 0, usage::RenderTarget, Format::X8R8G8B8, Pool::Managed},
         Result::InvalidCall,
         0},
        {{TextureShape::Volume, 8, 8, 8, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default},
         Result::InvalidCall,
         0},
        {{TextureShape::Flat, 64, 64, 1, 1, usage::RenderTarget, Format::DXT1, Pool::Default}, Result::NotAvailable, 0},
        {{TextureShape::Cube, 64, 32, 1, 1, 0, Format::A8R8G8B8, Pool::Managed}, Result::InvalidCall, 0},
        {{TextureShape::Flat, 0, 4, 1, 1, 0, Format::A8R8G8B8, Pool::Managed}, Result::InvalidCall, 0},
        {{TextureShape::Flat, 8192, 4, 1, 1, 0, Format::A8R8G8B8, Pool::Managed}, Result::InvalidCall, 0},
        {{TextureShape::Flat, 4, 4, 1, 1, 0, Format::D24S8, Pool::Managed}, Result::InvalidCall, 0},
    };
    for (const Case& c : cases) {
        uint32_t levels = 0;
        // 4096 is the size limit that the 8192-wide request exceeds.
        EXPECT_EQ(checkTextureRequest(c.request, 4096, levels), c.result)
            << c.request.width << "x" << c.request.height << " usage " << c.request.usage;
        EXPECT_EQ(levels, c.levels);
    }
}

}  // namespace
}  // namespace QEL::gpu
