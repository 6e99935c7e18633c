/*
 * Runs a Direct3D-style device on one GL context. Drawing goes to an offscreen texture whose row 0
 * is the top of the picture, and present() brings that to the window through shared memory or a GL
 * blit. Most setters only check and record, raising programChoiceChanged or inputsChanged when a
 * later draw has something to work out again. Bound resources are held as raw pointers, which
 * released() clears when an object goes away. Entry points such as clear() and present() make the
 * context current through shared->activate() first, and framebuffer binds made past the state
 * cache end with rebindFramebuffer().
 */
#include "platform/gpu/opengl/GLDevice.h"

#include "core/Exception.h"
#include "platform/gpu/FormatInfo.h"
#include "platform/gpu/ResourceChecks.h"
#include "platform/gpu/opengl/GLContextRequest.h"
#include "platform/gpu/opengl/GLErrorCheck.h"
#include "platform/gpu/opengl/GLWindowMode.h"
#include "platform/gpu/opengl/MatrixMath.h"
#include "platform/gpu/opengl/TexelConversion.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace QEL::gpu::gl {

namespace {

SDL_Window* sdlWindow(void* window)
{
    return static_cast<SDL_Window*>(window);
}

const char* dialectName(GlslDialect dialect)
{
    return dialect == GlslDialect::Es300 ? "OpenGL ES 3.00 GLSL" : "desktop GLSL 3.30";
}

bool validBackBufferFormat(Format format)
{
    return format == Format::X8R8G8B8 || format == Format::A8R8G8B8 || format == Format::R5G6B5;
}

// Fills the values Direct3D derives for a windowed device; false when the request cannot
// be met.
bool completeParameters(void* window, PresentParameters& parameters)
{
    // Only a windowed request may leave its size or format open; a full screen one with width 0
    // keeps it and fails the final check. The struct is the caller's, so the values filled in here
    // are visible to the caller afterwards.
    if (parameters.windowed && (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0)) {
        int width = 0, height = 0;
        SDL_GetWindowSize(sdlWindow(window), &width, &height);
        // Each side is filled on its own: a request of 0x480 keeps 480 and takes just the width
        // from the window. A window reporting 0 gives 1, because the check below turns down an
        // empty back buffer.
        if (parameters.backBufferWidth == 0)
            parameters.backBufferWidth = static_cast<uint32_t>(std::max(width, 1));
        if (parameters.backBufferHeight == 0)
            parameters.backBufferHeight = static_cast<uint32_t>(std::max(height, 1));
    }
    if (parameters.windowed && parameters.backBufferFormat == Format::Unknown)
        parameters.backBufferFormat = Format::X8R8G8B8;
    if (parameters.backBufferCount == 0)
        parameters.backBufferCount = 1;
    // Both flavours have the same depth formats.
    const bool depthOk = !parameters.enableAutoDepthStencil || depthFormat(parameters.autoDepthStencilFormat, false);
    // Multisampling is turned down instead of being dropped silently, since buildBackBuffer()
    // makes a single-sample texture.
    return parameters.backBufferWidth > 0 && parameters.backBufferHeight > 0 &&
           validBackBufferFormat(parameters.backBufferFormat) && depthOk &&
           parameters.multiSampleType == MultisampleType::None;
}

Viewport wholeSurface(const Surface& surface)
{
    const SurfaceDesc desc = surface.desc();
    return Viewport{0, 0, desc.width, desc.height, 0, 1};
}

bool insideSurface(const Rect& rect, const SurfaceDesc& desc)
{
    // The sign tests come first, so the casts to unsigned cannot turn a negative edge into a huge
    // one. Right and bottom are exclusive: on a 640x480 surface {0, 0, 640, 480} passes, while the
    // empty {5, 5, 5, 9} does not.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           static_cast<uint32_t>(rect.right) <= desc.width && static_cast<uint32_t>(rect.bottom) <= desc.height;
}

// A render target the GL cannot draw into fails its creation instead of staying black.
template <typename Made, typename Interface>
Result keepIfDrawable(std::unique_ptr<Made> made, std::unique_ptr<Interface>& out)
{
    // On failure the object is destroyed when made goes out of scope, and out keeps the null its
    // caller put there.
    const Result result = made->checkTargets();
    if (succeeded(result))
        out = std::move(made);
    return result;
}

// Casts an interface pointer to this backend's class. The result is null both for a null argument
// and for an object of another class, so setters that take null as "unbind" must also test the
// pointer they were given.
template <typename Derived, typename Base>
Derived* ownObject(Base* object)
{
    return object ? dynamic_cast<Derived*>(object) : nullptr;
}

}  // namespace

Result GLDevice::create(void* window, PresentParameters& parameters, const GLFeatures& features,
                        std::unique_ptr<Device>& out)
{
    out.reset();
    if (!window || !completeParameters(window, parameters))
        return Result::InvalidCall;
    requestContext(features.es);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow(window));
    if (!context)
        return Result::NotAvailable;
    // The device owns the context from here on, so when reset() fails, the early return destroys
    // both through the destructor.
    std::unique_ptr<GLDevice> device(new GLDevice(window, context, features, parameters.enableAutoDepthStencil));
    // The first reset() builds the back buffer; until it has succeeded the device has no target
    // and is not handed out.
    const Result result = device->reset(parameters);
    if (failed(result))
        return result;
    out = std::move(device);
    return Result::Ok;
}

GLDevice::GLDevice(void* window, void* context, const GLFeatures& features, bool depthBuffer)
    : window(window),
      context(context),
      shared(std::make_shared<GLShared>(window, context, features)),
      programs(std::make_unique<ProgramCache>(shared)),
      state(depthBuffer)
{
    shared->observer = this;
    shared->activate();
    if constexpr (desktopGLBuild && glErrorsStopTheProgram)
        stopOnGLErrors();
    // A core profile context has no default vertex array object, so attribute setup and draws need
    // one bound.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenSamplers(static_cast<GLsizei>(samplers.size()), samplers.data());
    // A bound sampler object overrides the filter and wrap settings stored in a texture, so each
    // unit keeps its own sampling whichever texture is bound to it.
    for (uint32_t unit = 0; unit < samplers.size(); ++unit)
        glBindSampler(unit, samplers[unit]);
    // GL's default alignment of 4 expects padded rows: a row of three 16-bit texels is 6 bytes,
    // but GL would step 8. With 1, rows follow each other without gaps.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    shared->flavour->prepareContext();
    // The presenter reads the picture as desktop GL packs it.
    if constexpr (desktopGLBuild) {
        if (features.drawsOnCpu && !features.es)
            sharedMemory = SharedMemoryPresenter::create(sdlWindow(window));
    }
}

// The order matters. The context is made current first because GL objects are deleted below, and
// the observer is cleared before they go, so that a release cannot call back into a device being
// torn down. Resources that callers still hold keep the GLShared alive beyond this point, so it is
// detached before the context is deleted.
GLDevice::~GLDevice()
{
    shared->activate();
    shared->observer = nullptr;
    sharedMemory.reset();
    programs.reset();
    releaseBackBuffer();
    glDeleteSamplers(static_cast<GLsizei>(samplers.size()), samplers.data());
    glDeleteVertexArrays(1, &vertexArray);
    shared->detach();
    SDL_GL_MakeCurrent(sdlWindow(window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void GLDevice::releaseBackBuffer()
{
    // The surface refers to the texture by name, so it goes before the texture does.
    backBuffer.reset();
    if (backBufferTexture) {
        // GL may give the same name to a later texture. A cache that still remembered it as bound
        // would skip the bind the new texture needs.
        shared->cache.forgetTexture(backBufferTexture);
        glDeleteTextures(1, &backBufferTexture);
    }
    if (depth.renderbuffer)
        glDeleteRenderbuffers(1, &depth.renderbuffer);
    for (const GLDepthBuffer& sized : sizedDepths)
        glDeleteRenderbuffers(1, &sized.renderbuffer);
    // Cleared so that a second call, or one after a build that stopped halfway, has nothing left
    // to delete twice.
    backBufferTexture = 0;
    depth = GLDepthBuffer{};
    sizedDepths.clear();
}

Result GLDevice::buildBackBuffer(const PresentParameters& parameters)
{
    const std::optional<TextureFormat> format = textureFormat(parameters.backBufferFormat, shared->flavour->es());
    if (!format)
        return Result::InvalidCall;
    glGenTextures(1, &backBufferTexture);
    shared->cache.bindTexture(0, GL_TEXTURE_2D, backBufferTexture);
    // The texture has a single level. With GL's default maximum level it would count as incomplete
    // under a mipmapping filter and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    shared->flavour->textureSwizzle(GL_TEXTURE_2D, format->swizzle);
    const auto width = static_cast<GLsizei>(parameters.backBufferWidth);
    const auto height = static_cast<GLsizei>(parameters.backBufferHeight);
    // The null pointer reserves storage without filling it, so the pixels are undefined until the
    // first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format->internalFormat), width, height, 0, format->format,
                 format->type, nullptr);
    if (parameters.enableAutoDepthStencil) {
        // The result is dereferenced untested because completeParameters() has already turned down
        // a depth format without a GL match.
        const DepthFormat depthInfo = *depthFormat(parameters.autoDepthStencilFormat, shared->flavour->es());
        glGenRenderbuffers(1, &depth.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depth.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthInfo.internalFormat, width, height);
        depth.internalFormat = depthInfo.internalFormat;
        depth.attachment = depthInfo.attachment;
        depth.width = parameters.backBufferWidth;
        depth.height = parameters.backBufferHeight;
        depth.depthBits = depthInfo.depthBits;
    }
    const SurfaceDesc desc{parameters.backBufferFormat, usage::RenderTarget,        Pool::Default,
                           MultisampleType::None,       parameters.backBufferWidth, parameters.backBufferHeight};
    backBuffer = std::make_unique<GLSurface>(shared, desc, GLSurface::Image{backBufferTexture, GL_TEXTURE_2D, 0},
                                             *format, nullptr);
    // When this check fails, the texture and depth buffer stay in the members; the next reset() or
    // the destructor frees them through releaseBackBuffer().
    return backBuffer->checkTarget();
}

void GLDevice::applyWindowMode(const PresentParameters& parameters)
{
    // A window that never covered the display keeps the size its owner gave it.
    if (!parameters.windowed)
        coverDisplay(sdlWindow(window));
    else if (coveringDisplay)
        showAsWindow(sdlWindow(window), static_cast<int>(parameters.backBufferWidth),
                     static_cast<int>(parameters.backBufferHeight));
    // Updated after the test above, which needs the mode of the previous reset: a window is
    // resized only when it goes from covering the display back to being windowed.
    coveringDisplay = !parameters.windowed;
    // Every value other than Immediate becomes a swap interval of 1; longer intervals are not told
    // apart.
    const bool waitForRetrace = parameters.presentationInterval != presentInterval::Immediate;
    SDL_GL_SetSwapInterval(waitForRetrace ? 1 : 0);
}

Result GLDevice::reset(PresentParameters& parameters)
{
    // A request turned down here leaves the old back buffer and the window as they were, because
    // nothing has been released yet.
    if (!completeParameters(window, parameters) || !shared->activate())
        return Result::InvalidCall;
    // The old back buffer's surface object stays the one callers hold; only its image changes.
    std::unique_ptr<GLSurface> kept = std::move(backBuffer);
    // backBuffer is empty after the move, so this frees the GL objects but leaves the kept surface
    // object alive.
    releaseBackBuffer();
    const Result result = buildBackBuffer(parameters);
    // The kept surface takes over the new size and texture, and the surface object just built is
    // dropped by the assignment. On the first reset there is nothing to keep and the new object
    // stays.
    if (kept && backBuffer) {
        kept->replaceImage(backBuffer->desc(), backBuffer->image());
        backBuffer = std::move(kept);
    }
    if (failed(result))
        return result;
    // Recorded, and the window changed, only once the new back buffer is known to work.
    presentation = parameters;
    applyWindowMode(parameters);
    // A reset also drops whatever target was set before and returns to the back buffer with a full
    // viewport.
    useTarget(backBuffer.get());
    return Result::Ok;
}

// Needs a current context, since depthFor() may create a renderbuffer. It stores what clear()
// later asks about the target, its depth and its channels, and sets the viewport to the whole
// surface, so a viewport has to be set after the target and not before.
void GLDevice::useTarget(GLSurface* surface)
{
    target = surface;
    const GLuint framebuffer = surface->drawFramebuffer(depthFor(*surface));
    targetHasDepth = surface->hasDepth();
    targetChannels = surface->ownChannels();
    shared->cache.bindFramebuffer(framebuffer);
    viewport = wholeSurface(*surface);
    state.touch(UniformGroup::Viewport);
}

// Desktop GL draws a smaller target with the depth buffer's corner; ES may refuse a
// framebuffer whose attachments differ in size (WebGL always does), so there such a target
// gets a depth buffer of its own size and format.
const GLDepthBuffer* GLDevice::depthFor(const GLSurface& surface)
{
    const SurfaceDesc desc = surface.desc();
    const bool sameSize = desc.width == depth.width && desc.height == depth.height;
    const bool covered = desc.width <= depth.width && desc.height <= depth.height;
    // The device's own buffer serves desktop GL, a device without a depth buffer, a target of
    // equal size and one the buffer does not cover. On ES with an 800x600 buffer, a 256x256 target
    // goes on to the lookup below, while an 800x600 or a 1024x256 one returns here.
    if (!shared->flavour->es() || !depth.renderbuffer || sameSize || !covered)
        return &depth;
    // Targets of equal size share one buffer, so switching among them creates nothing new. The
    // buffers stay until releaseBackBuffer().
    for (const GLDepthBuffer& sized : sizedDepths)
        if (sized.width == desc.width && sized.height == desc.height)
            return &sized;
    // The copy carries over format, attachment point and depth bits; the name and the size are
    // then replaced. Keeping the old name would resize the device's own depth buffer.
    GLDepthBuffer sized = depth;
    glGenRenderbuffers(1, &sized.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, sized.renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, sized.internalFormat, static_cast<GLsizei>(desc.width),
                          static_cast<GLsizei>(desc.height));
    sized.width = desc.width;
    sized.height = desc.height;
    sizedDepths.push_back(sized);
    // The pointer goes into sizedDepths, so it is meant for use at once: releaseBackBuffer()
    // empties the list.
    return &sizedDepths.back();
}

Result GLDevice::present()
{
    if (!shared->activate())
        return Result::InvalidCall;
    int width = 0, height = 0;
    // The drawable size is in pixels, which on a high-density display can be larger than the
    // window size SDL reports, and blits count pixels.
    SDL_GL_GetDrawableSize(sdlWindow(window), &width, &height);
    const SurfaceDesc source = backBuffer->desc();
    const PresentLayout layout = presentLayout(width, height, source.width, source.height);
    // The back buffer is the read side for both ways of presenting. The bind goes past the cache,
    // so rebindFramebuffer() has to follow; without it the next draw could land in the wrong
    // framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer->colorFramebuffer());
    // GL presents whenever the shared memory path returns false, so that path may return true only
    // after it has shown the picture.
    if (!presentThroughSharedMemory(source, layout, height))
        presentThroughGL(source, layout);
    shared->cache.rebindFramebuffer();
    return Result::Ok;
}

bool GLDevice::presentThroughSharedMemory(const SurfaceDesc& source, const PresentLayout& layout, int32_t windowHeight)
{
    // Builds without an X server (the web build) have no presenter to call.
    if constexpr (desktopGLBuild) {
        if (!sharedMemory)
            return false;
        // A picture at a scale that is not whole goes to GL, which can filter it. The wait comes
        // first, so that an earlier picture still under way does not appear on top of the newer
        // one.
        if (!layout.wholeScale) {
            sharedMemory->waitUntilShown();
            return false;
        }
        if (!sharedMemory->present(source.width, source.height, layout, windowHeight)) {
            // The X server would not share memory after all: GL presents from now on.
            sharedMemory.reset();
            return false;
        }
        ++sharedMemoryPresents;
        return true;
    }
    return false;
}

void GLDevice::presentThroughGL(const SurfaceDesc& source, const PresentLayout& layout)
{
    // glClear obeys the colour mask, so a mask left by the last draw could keep some channels of
    // the bars from turning black.
    shared->cache.colorMask(colorWrite::All);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    clearBars(layout.bars);
    // The destination's y values are passed in reverse, which makes the blit flip the picture:
    // with y 10 and height 480, source row 0 lands at window edge 490 and the last row at 10. At
    // whole scales GL_NEAREST keeps pixels sharp.
    const WindowArea& to = layout.picture;
    // Row 0 of the back buffer is the top of the picture, the window counts rows from the bottom.
    glBlitFramebuffer(0, 0, static_cast<GLint>(source.width), static_cast<GLint>(source.height), to.x, to.y + to.height,
                      to.x + to.width, to.y, GL_COLOR_BUFFER_BIT, layout.wholeScale ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(sdlWindow(window));
}

// Black where the picture does not reach; the blit then covers the rest. The blit obeys
// the scissor test too, so it is off again afterwards.
void GLDevice::clearBars(const std::vector<WindowArea>& bars)
{
    glClearColor(0, 0, 0, 1);
    shared->cache.enable(Capability::ScissorTest, true);
    for (const WindowArea& bar : bars) {
        // glClear fills just the scissor box, so each bar is cleared on its own and the picture
        // area is left alone. An empty list clears nothing.
        shared->cache.scissor({bar.x, bar.y, bar.width, bar.height});
        glClear(GL_COLOR_BUFFER_BIT);
    }
    shared->cache.enable(Capability::ScissorTest, false);
}

Result GLDevice::getBackBuffer(Surface*& surface)
{
    // The pointer is borrowed and the device keeps ownership. A successful reset() keeps the same
    // surface object, so the caller's pointer still works after it.
    surface = backBuffer.get();
    return Result::Ok;
}

std::vector<uint8_t> GLDevice::readBackBuffer(PixelOrder order)
{
    const SurfaceDesc desc = backBuffer->desc();
    // Four bytes for each pixel without row padding, the picture's top row first. When the context
    // cannot be made current, the caller gets this buffer back filled with zeros.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(desc.width) * desc.height * 4);
    if (!shared->activate())
        return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer->colorFramebuffer());
    // A row length left over from another read-back would space the rows apart and run past the
    // end of the vector; 0 means the width being read.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // RGBA is the order every GL can read in.
    glReadPixels(0, 0, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    shared->cache.rebindFramebuffer();
    if (order == PixelOrder::BGRA)
        swapRedAndBlue(pixels);
    // A format without alpha shows as opaque.
    if (desc.format != Format::A8R8G8B8)
        for (std::size_t at = 3; at < pixels.size(); at += 4)
            pixels[at] = 0xFF;
    return pixels;
}

// Only the pairing is tracked, and nothing goes to GL: a second beginScene() fails, as does
// endScene() without a scene.
Result GLDevice::beginScene()
{
    if (inScene)
        return Result::InvalidCall;
    inScene = true;
    return Result::Ok;
}

Result GLDevice::endScene()
{
    if (!inScene)
        return Result::InvalidCall;
    inScene = false;
    return Result::Ok;
}

Result GLDevice::clear(uint32_t flags, Color color, float z, uint32_t stencil)
{
    const bool wantsDepth = (flags & (clearFlags::ZBuffer | clearFlags::Stencil)) != 0;
    // Only a combined format is attached at GL_DEPTH_STENCIL_ATTACHMENT, so the attachment tells
    // whether there is a stencil. Asking for a missing buffer fails the whole call, and the colour
    // is then not cleared either.
    const bool stencilMissing = (flags & clearFlags::Stencil) != 0 && depth.attachment != GL_DEPTH_STENCIL_ATTACHMENT;
    if ((wantsDepth && !targetHasDepth) || stencilMissing || !shared->activate())
        return Result::InvalidCall;
    applyViewportAndScissor();
    // Clearing fills the viewport (within the scissor rectangle when that test is on) and
    // ignores the write masks.
    std::array<GLint, 4> area{static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                              static_cast<GLint>(viewport.width), static_cast<GLint>(viewport.height)};
    // The area shrinks to what both rectangles share. A viewport at 100,50 of 200x100 with a
    // scissor rectangle {0, 0, 150, 500} gives {100, 50, 50, 100}. Rectangles that do not meet
    // would give a negative size, which GL rejects, so it is held at 0 and nothing is cleared.
    if (state.renderFlag(RenderState::ScissorTestEnable)) {
        const GLint left = std::max(area[0], scissorRect.left), top = std::max(area[1], scissorRect.top);
        const GLint right = std::min(area[0] + area[2], scissorRect.right);
        const GLint bottom = std::min(area[1] + area[3], scissorRect.bottom);
        area = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    // glClear ignores GL's viewport but obeys the scissor box, so the area is passed as one, with
    // the test on even when the render state has it off.
    shared->cache.enable(Capability::ScissorTest, true);
    shared->cache.scissor(area);
    // glClear also obeys GL's write masks; with depth writes off, for instance, a depth clear
    // would do nothing.
    shared->cache.openWriteMasks();
    GLbitfield bits = 0;
    if (flags & clearFlags::Target) {
        auto rgba = unpackColor(color);
        // Channels the target's own format lacks are cleared to 1, whatever the colour says. With
        // targetChannels 0b0111 the loop replaces rgba[3] alone, so alpha in the GL storage stays
        // opaque.
        for (int c = 0; c < 4; ++c)
            if ((targetChannels & (1u << c)) == 0)
                rgba[c] = 1;
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & clearFlags::ZBuffer) {
        shared->flavour->clearDepth(z);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & clearFlags::Stencil) {
        glClearStencil(static_cast<GLint>(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // A call without flags is valid and succeeds without clearing.
    if (bits)
        glClear(bits);
    return Result::Ok;
}

Result GLDevice::setRenderTarget(uint32_t index, Surface* surface)
{
    auto* own = ownObject<GLSurface>(surface);
    // There is one target slot, and null is refused, so a successful call leaves a real surface as
    // target.
    if (index != 0 || !own || (own->desc().usage & usage::RenderTarget) == 0 || !shared->activate())
        return Result::InvalidCall;
    useTarget(own);
    return Result::Ok;
}

Result GLDevice::stretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                             TextureFilter filter)
{
    auto* from = ownObject<GLSurface>(source);
    auto* to = ownObject<GLSurface>(dest);
    // Only the destination has to be a render target; the source may be another kind of surface of
    // this backend.
    if (!from || !to || (to->desc().usage & usage::RenderTarget) == 0 || !shared->activate())
        return Result::InvalidCall;
    const SurfaceDesc fromDesc = from->desc(), toDesc = to->desc();
    const Rect fromArea = sourceRect
                              ? *sourceRect
                              : Rect{0, 0, static_cast<int32_t>(fromDesc.width), static_cast<int32_t>(fromDesc.height)};
    const Rect toArea =
        destRect ? *destRect : Rect{0, 0, static_cast<int32_t>(toDesc.width), static_cast<int32_t>(toDesc.height)};
    // Copying within one surface is refused even for separate rectangles, as GL leaves overlapping
    // blits undefined. A compressed source is refused because GL cannot attach such an image to a
    // framebuffer for reading.
    if (!insideSurface(fromArea, fromDesc) || !insideSurface(toArea, toDesc) || from == to ||
        formatInfo(fromDesc.format).compressed)
        return Result::InvalidCall;
    // The blit obeys the scissor test, which clear() leaves on, and would otherwise be cut to the
    // last cleared area.
    shared->cache.enable(Capability::ScissorTest, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->colorFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->colorFramebuffer());
    // Both surfaces keep row 0 at the top, so the rectangles carry over unflipped.
    glBlitFramebuffer(fromArea.left, fromArea.top, fromArea.right, fromArea.bottom, toArea.left, toArea.top,
                      toArea.right, toArea.bottom, GL_COLOR_BUFFER_BIT,
                      filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    shared->cache.rebindFramebuffer();
    return Result::Ok;
}

Result GLDevice::setViewport(const Viewport& requested)
{
    const SurfaceDesc desc = target->desc();
    // Checked against the target in use at this moment. An empty area is refused, but minZ equal
    // to maxZ is allowed and puts everything at one depth.
    const bool inside = requested.width > 0 && requested.height > 0 && requested.x + requested.width <= desc.width &&
                        requested.y + requested.height <= desc.height && requested.minZ >= 0 && requested.maxZ <= 1 &&
                        requested.minZ <= requested.maxZ;
    if (!inside)
        return Result::InvalidCall;
    viewport = requested;
    state.touch(UniformGroup::Viewport);
    return Result::Ok;
}

Result GLDevice::setScissorRect(const Rect& rect)
{
    // An empty rectangle is accepted and only a reversed one fails. It is not compared with the
    // target, as clear() cuts it to the viewport itself.
    if (rect.left > rect.right || rect.top > rect.bottom)
        return Result::InvalidCall;
    scissorRect = rect;
    return Result::Ok;
}

Result GLDevice::setRenderState(RenderState renderState, uint32_t value)
{
    // Compared before the call below overwrites the old value; setting the same value again keeps
    // the current program choice. The validity test comes first, so the old value is read only for
    // a known state.
    if (validRenderState(renderState) && state.renderState(renderState) != value)
        programChoiceChanged = true;
    return state.setRenderState(renderState, value) ? Result::Ok : Result::InvalidCall;
}

Result GLDevice::setTextureStageState(uint32_t stage, TextureStageState stageState, uint32_t value)
{
    if (!state.setStageState(stage, stageState, value))
        return Result::InvalidCall;
    // Raised on each accepted call, also when the value was already set.
    programChoiceChanged = true;
    return Result::Ok;
}

Result GLDevice::setSamplerState(uint32_t sampler, SamplerState samplerState, uint32_t value)
{
    // Sampler states are only recorded: they do not take part in choosing a program, so no flag
    // goes up.
    return state.setSamplerState(sampler, samplerState, value) ? Result::Ok : Result::InvalidCall;
}

Result GLDevice::setTransform(TransformType type, const Matrix& matrix)
{
    return state.setTransform(type, matrix) ? Result::Ok : Result::InvalidCall;
}

Result GLDevice::setLight(uint32_t index, const Light& light)
{
    state.setLight(index, light);
    // Unlike a material, which is recorded without a flag, a changed light may call for another
    // program.
    programChoiceChanged = true;
    return Result::Ok;
}

Result GLDevice::lightEnable(uint32_t index, bool enable)
{
    if (!state.enableLight(index, enable))
        return Result::InvalidCall;
    programChoiceChanged = true;
    return Result::Ok;
}

Result GLDevice::setMaterial(const Material& material)
{
    state.setMaterial(material);
    return Result::Ok;
}

Result GLDevice::setTexture(uint32_t stage, BaseTexture* texture)
{
    // The cast to the side interface does two jobs: it shows that the texture belongs to this
    // backend, and it yields the pointer kept beside the texture, so binding later needs no
    // further cast.
    const auto* bindable = texture ? dynamic_cast<const GLBindable*>(texture) : nullptr;
    if (stage >= maxTextureStages || (texture && !bindable))
        return Result::InvalidCall;
    const BaseTexture* previous = textures[stage].texture;
    // The program choice depends on whether a stage has a texture and of which kind, not on which
    // texture it is. Replacing one flat texture by another leaves the flag alone; flat to cube, or
    // to or from null, raises it.
    if (!previous || !texture || previous->kind() != texture->kind())
        programChoiceChanged = true;
    textures[stage] = StageTexture{texture, bindable};
    return Result::Ok;
}

Result GLDevice::createVertexBuffer(uint32_t length, uint32_t usage, Pool pool, std::unique_ptr<VertexBuffer>& out)
{
    // Emptied first, so that a failed call leaves null behind; the other create methods do the
    // same.
    out.reset();
    const Result checked = checkBufferRequest(length, usage, pool);
    // A failed check keeps its own result code; InvalidCall stands in only when the context cannot
    // be made current.
    if (failed(checked) || !shared->activate())
        return failed(checked) ? checked : Result::InvalidCall;
    out = std::make_unique<GLVertexBuffer>(shared, BufferDesc{Format::Unknown, usage, pool, length});
    return Result::Ok;
}

Result GLDevice::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                   std::unique_ptr<IndexBuffer>& out)
{
    out.reset();
    Result checked = checkIndexFormat(format);
    if (succeeded(checked))
        checked = checkBufferRequest(length, usage, pool);
    if (failed(checked) || !shared->activate())
        return failed(checked) ? checked : Result::InvalidCall;
    out = std::make_unique<GLIndexBuffer>(shared, BufferDesc{format, usage, pool, length});
    return Result::Ok;
}

Result GLDevice::createVertexDeclaration(std::span<const VertexElement> elements,
                                         std::unique_ptr<VertexDeclaration>& out)
{
    out.reset();
    std::vector<VertexElement> list;
    for (const VertexElement& element : elements) {
        // The end marker is optional: a span without it is read to its last element, and elements
        // after a marker are ignored. A list that starts with the marker is empty and fails below.
        if (element == declEnd())
            break;
        list.push_back(element);
    }
    if (list.empty())
        return Result::InvalidCall;
    out = GLVertexDeclaration::create(shared, std::move(list));
    return out ? Result::Ok : Result::InvalidCall;
}

Result GLDevice::setVertexDeclaration(VertexDeclaration* vertexDeclaration)
{
    auto* own = ownObject<GLVertexDeclaration>(vertexDeclaration);
    if (vertexDeclaration && !own)
        return Result::InvalidCall;
    // A declaration affects both the attribute setup and the choice of program, so both flags go
    // up. Setting the same one again costs nothing.
    if (own != declaration)
        inputsChanged = programChoiceChanged = true;
    declaration = own;
    return Result::Ok;
}

Result GLDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    auto* own = ownObject<GLVertexBuffer>(buffer);
    if (stream >= maxVertexStreams || (buffer && !own))
        return Result::InvalidCall;
    // Without a buffer, offset and stride are stored as 0, so unbinding an empty stream with other
    // numbers compares equal and does not raise inputsChanged.
    const Stream next{own, own ? offset : 0, own ? stride : 0};
    Stream& current = streams[stream];
    if (current.buffer != next.buffer || current.offset != next.offset || current.stride != next.stride)
        inputsChanged = true;
    current = next;
    return Result::Ok;
}

Result GLDevice::setIndices(IndexBuffer* buffer)
{
    auto* own = ownObject<GLIndexBuffer>(buffer);
    if (buffer && !own)
        return Result::InvalidCall;
    // No flag is needed: the index buffer is part of neither the vertex inputs nor the program
    // choice.
    indices = own;
    return Result::Ok;
}

// The common first half of the three texture create methods. It checks the request, has the level
// count filled in, finds the GL format and makes the context current last, so that after Ok the
// caller can create GL objects straight away.
Result GLDevice::textureFormatFor(const TextureRequest& request, uint32_t maxExtent, uint32_t& levels,
                                  TextureFormat& format) const
{
    const Result checked = checkTextureRequest(request, maxExtent, levels);
    if (failed(checked))
        return checked;
    const std::optional<TextureFormat> found = textureFormat(request.format, shared->flavour->es());
    const bool compressed = formatInfo(request.format).compressed;
    // NotAvailable stands for a well-formed request this GL cannot serve, such as a compressed
    // format without S3TC support or a compressed volume; malformed requests have already failed
    // the check above.
    if (!found || (compressed && (!shared->features.compressedS3TC || request.shape == TextureShape::Volume)))
        return Result::NotAvailable;
    format = *found;
    return shared->activate() ? Result::Ok : Result::InvalidCall;
}

Result GLDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                               Pool pool, std::unique_ptr<Texture>& out)
{
    out.reset();
    uint32_t made = 0;
    TextureFormat glFormat;
    const Result result = textureFormatFor({TextureShape::Flat, width, height, 1, levels, usage, format, pool},
                                           shared->features.maxTextureSize, made, glFormat);
    if (failed(result))
        return result;
    // The level count passed on is the one the check filled in, not the caller's levels argument.
    return keepIfDrawable(
        std::make_unique<GLTexture2D>(shared, SurfaceDesc{format, usage, pool, MultisampleType::None, width, height},
                                      made, glFormat),
        out);
}

Result GLDevice::createCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                   std::unique_ptr<CubeTexture>& out)
{
    out.reset();
    uint32_t made = 0;
    TextureFormat glFormat;
    const Result result = textureFormatFor({TextureShape::Cube, edgeLength, edgeLength, 1, levels, usage, format, pool},
                                           shared->features.maxTextureSize, made, glFormat);
    if (failed(result))
        return result;
    return keepIfDrawable(
        std::make_unique<GLCubeTexture>(
            shared, SurfaceDesc{format, usage, pool, MultisampleType::None, edgeLength, edgeLength}, made, glFormat),
        out);
}

Result GLDevice::createVolumeTexture(uint32_t width, uint32_t height, uint32_t depthSize, uint32_t levels,
                                     uint32_t usage, Format format, Pool pool, std::unique_ptr<VolumeTexture>& out)
{
    out.reset();
    uint32_t made = 0;
    TextureFormat glFormat;
    // Volumes have a GL size limit of their own, so they are measured against max3DTextureSize.
    // They also skip keepIfDrawable(), which tests render targets.
    const Result result =
        textureFormatFor({TextureShape::Volume, width, height, depthSize, levels, usage, format, pool},
                         shared->features.max3DTextureSize, made, glFormat);
    if (succeeded(result))
        out = std::make_unique<GLVolumeTexture>(shared, VolumeDesc{format, usage, pool, width, height, depthSize}, made,
                                                glFormat);
    return result;
}

Result GLDevice::createShader(ShaderStage stage, const ShaderCode& code, std::unique_ptr<Shader>& out)
{
    out.reset();
    if (code.stage != stage || code.glsl.empty())
        return Result::InvalidCall;
    // Reported by an exception, unlike the other failures here: source in the other dialect has
    // the wrong GLSL version for this context, and the message names both sides.
    if (code.dialect != glslDialect())
        throw Exception("QEL GPU (GLDevice)", "Wrong GLSL dialect",
                        std::string("The program was translated for ") + dialectName(code.dialect) +
                            " but the device compiles " + dialectName(glslDialect()) + ".");
    out = GLCompiledShader::create(shared, code, *programs);
    // A null from create() becomes InvalidCall, so out holds a shader exactly when the result is
    // Ok.
    return out ? Result::Ok : Result::InvalidCall;
}

GlslDialect GLDevice::glslDialect() const
{
    return shared->flavour->dialect();
}

Result GLDevice::createVertexShader(const ShaderCode& code, std::unique_ptr<Shader>& out)
{
    return createShader(ShaderStage::Vertex, code, out);
}

Result GLDevice::createPixelShader(const ShaderCode& code, std::unique_ptr<Shader>& out)
{
    return createShader(ShaderStage::Pixel, code, out);
}

Result GLDevice::setVertexShader(Shader* shader)
{
    auto* own = ownObject<GLCompiledShader>(shader);
    // Both stages share the Shader interface, so the type alone cannot tell them apart and the
    // stage is checked too. Null is accepted and clears the slot.
    if (shader && (!own || own->code().stage != ShaderStage::Vertex))
        return Result::InvalidCall;
    if (own != vertexShader)
        programChoiceChanged = true;
    vertexShader = own;
    return Result::Ok;
}

Result GLDevice::setPixelShader(Shader* shader)
{
    auto* own = ownObject<GLCompiledShader>(shader);
    if (shader && (!own || own->code().stage != ShaderStage::Pixel))
        return Result::InvalidCall;
    if (own != pixelShader)
        programChoiceChanged = true;
    pixelShader = own;
    return Result::Ok;
}

Result GLDevice::setShaderConstants(Shader* shader, uint32_t offset, const void* data, uint32_t size)
{
    auto* own = ownObject<GLCompiledShader>(shader);
    // The constants are written into the shader passed in, which need not be the one currently
    // set, and not into the device. Null or a foreign shader fails before the write.
    return own && own->writeConstants(offset, data, size) ? Result::Ok : Result::InvalidCall;
}

// The argument is the address of an object that is going away. It is compared and not
// dereferenced, since the object may already be partly destroyed. The loops run on after a match
// because one texture or buffer can sit in several slots.
void GLDevice::released(const void* object)
{
    programChoiceChanged = true;
    for (StageTexture& stage : textures)
        if (stage.texture == object)
            stage = StageTexture{};
    for (Stream& stream : streams)
        if (stream.buffer == object) {
            stream = Stream{};
            inputsChanged = true;
        }
    if (indices == object)
        indices = nullptr;
    if (declaration == object) {
        declaration = nullptr;
        inputsChanged = true;
    }
    if (vertexShader == object)
        vertexShader = nullptr;
    if (pixelShader == object)
        pixelShader = nullptr;
    // Drawing into a texture that goes away falls back to the back buffer.
    if (target == object && backBuffer && shared->activate())
        useTarget(backBuffer.get());
}

void GLDevice::shaderReleased(GLuint shaderObject)
{
    // The current program may contain this shader, so the pointer is dropped before
    // releaseCompiled() runs, and also when the context cannot be made current.
    currentProgram = nullptr;
    if (shared->activate())
        programs->releaseCompiled(shaderObject);
}

GLStatistics GLDevice::statistics() const
{
    return GLStatistics{shared->cache.callCount(), programs->compiledCount(), programs->linkedCount(), draws,
                        sharedMemoryPresents};
}

}  // namespace QEL::gpu::gl

namespace QEL::gpu {

std::optional<GLStatistics> glStatistics(const Device& device)
{
    // Casting the address gives null for a device of another backend, where casting a reference
    // would throw, so such a device simply has no statistics.
    const auto* gl = dynamic_cast<const gl::GLDevice*>(&device);
    return gl ? std::optional<GLStatistics>(gl->statistics()) : std::nullopt;
}

}  // namespace QEL::gpu
