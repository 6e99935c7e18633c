/*
 * Judges requests for textures, buffers and index formats from their arguments alone, without
 * touching a device. Texture checks run in the order format, size, usage, level count, and the
 * first failure decides the result, so reordering them changes what callers see.
 */
#include "platform/gpu/ResourceChecks.h"

#include "platform/gpu/FormatInfo.h"

namespace QEL::gpu {

namespace {

bool validSize(const TextureRequest& request, uint32_t maxExtent)
{
    // Depth counts for volumes only; flat and cube requests may carry any value there.
    const uint32_t depth = request.shape == TextureShape::Volume ? request.depth : 1;
    if (request.shape == TextureShape::Cube && request.width != request.height)
        return false;
    return request.width > 0 && request.height > 0 && depth > 0 && request.width <= maxExtent &&
           request.height <= maxExtent && depth <= maxExtent;
}

Result checkUsage(const TextureRequest& request)
{
    const bool renderTarget = (request.usage & usage::RenderTarget) != 0;
    if ((request.usage & usage::DepthStencil) != 0)
        return Result::NotAvailable;
    if (!renderTarget)
        return Result::Ok;
    // Tested before compression, so a compressed render target outside the default pool gets
    // InvalidCall rather than NotAvailable.
    if (request.shape == TextureShape::Volume || request.pool != Pool::Default || (request.usage & usage::Dynamic) != 0)
        return Result::InvalidCall;
    return formatInfo(request.format).compressed ? Result::NotAvailable : Result::Ok;
}

}  // namespace

Result checkTextureRequest(const TextureRequest& request, uint32_t maxExtent, uint32_t& levels)
{
    // Depth and index formats fail here as well as unknown ones.
    if (!isColorFormat(request.format))
        return Result::InvalidCall;
    if (!validSize(request, maxExtent))
        return Result::InvalidCall;
    if (const Result usageResult = checkUsage(request); failed(usageResult))
        return usageResult;
    const uint32_t depth = request.shape == TextureShape::Volume ? request.depth : 1;
    const uint32_t chain = fullChainLevels(request.width, request.height, depth);
    // A 256x64 texture has 9 levels: asking for 10 fails, and asking for 0 yields 9. `levels` is
    // written only on success.
    if (request.levels > chain)
        return Result::InvalidCall;
    levels = request.levels == 0 ? chain : request.levels;
    return Result::Ok;
}

Result checkBufferRequest(uint32_t length, uint32_t usage, Pool pool)
{
    const uint32_t known = usage::WriteOnly | usage::Dynamic;
    // Any other usage bit is refused, RenderTarget included.
    if (length == 0 || (usage & ~known) != 0)
        return Result::InvalidCall;
    return pool == Pool::Scratch ? Result::InvalidCall : Result::Ok;
}

Result checkIndexFormat(Format format)
{
    return format == Format::Index16 || format == Format::Index32 ? Result::Ok : Result::InvalidCall;
}

}  // namespace QEL::gpu
