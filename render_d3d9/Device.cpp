/*
 * Runs the life of the graphics device and its window. The device itself is held in the module
 * state, which other classes of the renderer share, so calls here ask device() and mostly do
 * nothing while it is null; changing the window type or resolution throws instead. create opens
 * the window, fills presentParameters, makes the device and then sets its states and fetches the
 * back buffer. Later changes edit presentParameters and apply them through reset. destroy releases
 * the device before its window.
 */
#include "render_d3d9/Device.h"

#include <algorithm>
#include <cstring>

#include "core/Exception.h"
#include "core/MathUtil.h"
#include "render_d3d9/Conversions.h"
#include "render_d3d9/DisplayModes.h"
#include "render_d3d9/GpuProgram.h"
#include "render_d3d9/LightSet.h"
#include "render_d3d9/MaterialColors.h"
#include "render_d3d9/ModuleCamera.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/PresentSetup.h"
#include "render_d3d9/RenderStateSet.h"
#include "render_d3d9/Renderable.h"
#include "render_d3d9/StreamMap.h"
#include "render_d3d9/Texture2D.h"
#include "render_d3d9/Texture3D.h"
#include "render_d3d9/TextureCube.h"
#include "render_d3d9/TextureStageSet.h"
#include "render_d3d9/VertexBuffer.h"
#include "platform/os/Messages.h"
#include "platform/os/VirtualKeys.h"

namespace QEL::d3d9 {

namespace {

const char* const Module = "QEL Renderer D3D9 (Device)";
const char* const WindowClassName = "rd3d9Window";
const char* const WindowTitle = "Qelwyns Engine 1.5 - Direct3D9 render module";

// Alt+Enter or F11, not held down: the player switches between full screen and a window.
bool asksForOtherWindowType(uint32_t message, os::WPARAM key, os::LPARAM flags)
{
    // The flag is set on the repeats of a held key; without this test, holding the keys down would
    // keep switching back and forth.
    const bool firstPress = (flags & os::KEY_PREVIOUSLY_DOWN) == 0;
    // With Alt held, Enter arrives as a system key message, while F11 comes as an ordinary one.
    return firstPress &&
           ((message == os::WM_SYSKEYDOWN && key == os::VK_RETURN) || (message == os::WM_KEYDOWN && key == os::VK_F11));
}

// Closing the window ends the game's loop through the quit message.
os::LRESULT windowProcedure(os::HWND window, uint32_t message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_CLOSE) {
        // Answering the message here keeps it from the default procedure, so the window and the
        // device drawing in it stay until destroy() is called.
        os::postQuitMessage(0);
        return 0;
    }
    if (asksForOtherWindowType(message, wParam, lParam) && module().theDevice) {
        module().theDevice->switchWindowType();
        return 0;
    }
    return os::defWindowProc(window, message, wParam, lParam);
}

// A platform hook, where one is set, decides which handle the device draws to; otherwise it is the
// window's native handle.
void* deviceWindowOf(os::HWND window)
{
    const Platform& platform = module().platform;
    return platform.deviceWindow ? platform.deviceWindow(window) : os::nativeWindow(window);
}

// Asks the adapter whether the hardware device can multisample with this back buffer format and
// window type. If not, or without an adapter, the answer is None, so that create goes on without
// multisampling instead of failing over it.
gpu::MultisampleType supportedMultiSample(int multisample, int colour32, int fullscreen)
{
    const auto requested = static_cast<gpu::MultisampleType>(multisample);
    gpu::Adapter* adapter = module().direct3D.get();
    const bool supported = adapter != nullptr &&
                           gpu::succeeded(adapter->checkDeviceMultiSampleType(
                               gpu::DeviceType::Hal, backBufferFormat(colour32), fullscreen == 0, requested, nullptr));
    return supported ? requested : gpu::MultisampleType::None;
}

// major * 10 + minor of an encoded shader version.
int32_t shaderVersion(uint32_t encoded)
{
    // Version 3.0 becomes 30, and 2.1 becomes 21.
    return static_cast<int32_t>(gpu::shaderMinor(encoded) + 10 * gpu::shaderMajor(encoded));
}

}  // namespace

// Both mode lists are read here, before any device exists, so they can be queried ahead of create.
// Without an adapter they stay empty.
Device::Device()
{
    if (gpu::Adapter* adapter = module().direct3D.get()) {
        modes16 = enumerateDisplayModes(*adapter, gpu::Format::R5G6B5);
        modes32 = enumerateDisplayModes(*adapter, gpu::Format::X8R8G8B8);
    }
}

QEL::VertexBuffer* Device::createVertexBuffer(const QEL::VertexElement& element)
{
    return new VertexBuffer(element);
}

int Device::getDisplayModeCount(int colour32)
{
    return static_cast<int>(modes(colour32).size());
}

DisplayMode Device::getDisplayMode(int colour32, int index)
{
    const std::vector<DisplayMode>& list = modes(colour32);
    // An index outside the list gives a default-constructed mode, not an error.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : DisplayMode{};
}

void Device::create(int newWidth, int newHeight, int newColour32, int newDepthFormat, int newFullscreen,
                    int multisample)
{
    // A window left open by a failed create goes too, or its class would stay taken.
    if (device() || !windows_.empty())
        destroy();
    os::HWND window = openWindow(newWidth, newHeight);
    // Recorded before anything below can throw, so that the next create or destroy finds the
    // window and closes it.
    windows_.push_back(window);
    fullscreen = newFullscreen;
    depthFormat = newDepthFormat;
    width = newWidth;
    height = newHeight;
    colour32 = newColour32;
    multiWindow = false;

    // The namespace is spelled out because the member of the same name hides the function.
    presentParameters =
        d3d9::presentParameters({newWidth, newHeight, newColour32, newDepthFormat, newFullscreen,
                                 supportedMultiSample(multisample, newColour32, newFullscreen),
                                 refreshRateOf(modes(newColour32), newWidth, newHeight), deviceWindowOf(window)});
    createDevice(presentParameters);
    setInitialStates();
    // Kept so that restoreDefaultTarget can return to it, and as the source or destination of the
    // copies further down.
    device()->getBackBuffer(backBuffer);
    module().screenWidth = static_cast<float>(newWidth);
    module().screenHeight = static_cast<float>(newHeight);
    // The image is 32-bit whatever the back buffer's depth; copyFrameImage converts where the two
    // differ.
    frameImage_.setup(PixelFormat::X8R8G8B8, newWidth, newHeight);
}

// A plain window: the device switches it to full screen and back.
os::HWND Device::openWindow(int windowWidth, int windowHeight)
{
    if (!os::registerClass({WindowClassName, windowProcedure}))
        throw FatalError(Module, "Failed to create device",
                         "Could not create window class. Bad error, aborting application.");
    os::HWND window = os::createWindow({WindowClassName, WindowTitle, 0, 0, windowWidth, windowHeight});
    if (window == nullptr) {
        // The class must be given up again, or the next attempt would fail to register it and end
        // in the fatal error above.
        os::unregisterClass(WindowClassName);
        throw Exception(Module, "Failed to create device", "Could not create the window for the device.");
    }
    os::showWindow(window, true);
    return window;
}

// Hardware vertex processing first, then software; the window stays open on failure.
void Device::createDevice(gpu::PresentParameters& parameters)
{
    ModuleState& state = module();
    constexpr uint32_t attempts[] = {gpu::createFlags::HardwareVertexProcessing | gpu::createFlags::PureDevice,
                                     gpu::createFlags::SoftwareVertexProcessing};
    // The first attempt that succeeds stores the device in the module state and returns. Without
    // an adapter no attempt is made and the exception follows.
    for (uint32_t flags : attempts)
        if (state.direct3D && gpu::succeeded(state.direct3D->createDevice(gpu::DeviceType::Hal, parameters.deviceWindow,
                                                                          flags, parameters, state.d3dDevice)))
            return;
    throw Exception(Module, "Failed to create device", "There was an error trying to create a direct3D 9 device.");
}

// No culling, no fixed-function lighting, no depth test; a later depth test passes equal depths.
void Device::setInitialStates()
{
    // Dereferenced without a check: call this only after createDevice has succeeded.
    gpu::Device& d3dDevice = *device();
    d3dDevice.setRenderState(gpu::RenderState::CullMode, static_cast<uint32_t>(gpu::CullMode::None));
    d3dDevice.setRenderState(gpu::RenderState::Lighting, 0);
    d3dDevice.setRenderState(gpu::RenderState::ZEnable, 0);
    d3dDevice.setRenderState(gpu::RenderState::ZFunc, static_cast<uint32_t>(gpu::Cmp::LessEqual));
}

void Device::destroy()
{
    // Goes first, since the device still draws to the window destroyed below.
    module().d3dDevice.reset();
    backBuffer = nullptr;  // both belonged to the released device
    currentTarget = nullptr;
    // With multiWindow set, the windows and their class are left as they are.
    if (multiWindow)
        return;
    if (!windows_.empty())
        os::destroyWindow(windows_.front());
    os::unregisterClass(WindowClassName);
    windows_.clear();
}

int Device::setWindowType(int newFullscreen)
{
    if (multiWindow)
        throw Exception(Module, "Invalid call", "Cannot change window type for a multiple windowed device.");
    if (!device())
        throw Exception(Module, "Invalid call", "The device must be created before you can change it's window type.");
    if (fullscreen != 0) {
        presentParameters.windowed = true;
        // Direct3D 9 accepts only 0 as the refresh rate of a windowed device.
        presentParameters.fullScreenRefreshRateInHz = 0;
    } else {
        presentParameters.windowed = false;
        // Full screen needs a real display mode, so the size comes from the last create or
        // setResolution, and the refresh rate is looked up for that size.
        presentParameters.backBufferWidth = static_cast<uint32_t>(width);
        presentParameters.backBufferHeight = static_cast<uint32_t>(height);
        presentParameters.fullScreenRefreshRateInHz =
            static_cast<uint32_t>(refreshRateOf(modes(colour32), width, height));
    }
    const int result = reset("There was a problem while reseting the device for the new window type.");
    // Reached only when the reset went through, as reset throws on failure.
    fullscreen = newFullscreen;
    return result;
}

// Called from the window procedure on a key press. Without a device the press is ignored, where
// setWindowType would throw.
void Device::switchWindowType()
{
    if (device())
        setWindowType(fullscreen != 0 ? 0 : 1);
}

int Device::setResolution(int newWidth, int newHeight)
{
    if (multiWindow)
        throw Exception(Module, "Invalid call", "Cannot change resolution for a multiple windowed device.");
    if (!device())
        throw Exception(Module, "Invalid call", "The device must be created before you can change it's resolution.");
    // In full screen the new size is a display mode with its own refresh rate; in a window it is
    // the window that has to change size along with the back buffer.
    if (fullscreen != 0)
        presentParameters.fullScreenRefreshRateInHz =
            static_cast<uint32_t>(refreshRateOf(modes(colour32), newWidth, newHeight));
    else if (!windows_.empty())
        os::setWindowSize(windows_.front(), newWidth, newHeight);
    presentParameters.backBufferWidth = static_cast<uint32_t>(newWidth);
    presentParameters.backBufferHeight = static_cast<uint32_t>(newHeight);
    const int result = reset("There was a problem while reseting the device for the new resolution.");
    // Stored after the reset has succeeded; setWindowType takes its full-screen size from here.
    width = newWidth;
    height = newHeight;
    return result;
}

// Applies presentParameters as they stand, so callers fill them in first. On failure it throws
// with the caller's text as the message.
int Device::reset(const char* failure)
{
    const gpu::Result result = device()->reset(presentParameters);
    if (gpu::failed(result))
        throw Exception(Module, "Failed reset device", failure);
    return static_cast<int>(result);
}

void Device::beginScene()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->beginScene();
}

void Device::endScene()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->endScene();
}

void Device::clear(ClearRequest request)
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    // Only the lowest byte of each request field counts: 0x01 asks for the clear, 0x100 does not.
    const uint32_t flags = ((request.clearColor & 0xFF) != 0 ? gpu::clearFlags::Target : 0) |
                           ((request.clearDepth & 0xFF) != 0 ? gpu::clearFlags::ZBuffer : 0) |
                           ((request.clearStencil & 0xFF) != 0 ? gpu::clearFlags::Stencil : 0);
    // Depth is cleared to 1.0, the farthest value, so that with the LessEqual test anything within
    // range can be drawn over it.
    d3dDevice->clear(flags, toArgb(request.colour), 1.0f, 0);
}

void Device::present()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->present();
}

void Device::restoreDefaultTarget()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setRenderTarget(0, backBuffer);
    // Null stands for the back buffer being the target; copyToRenderTarget then has nothing to
    // copy to.
    currentTarget = nullptr;
}

void Device::setWorldMatrix(const Matrix4& world, int)
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setTransform(gpu::TransformType::World, toGpu(world));
    // The module's copies are updated even without a device. The inverse is computed in place, so
    // it starts as a copy of the world matrix.
    AutomaticValues& values = module().automatic;
    values.worldMatrix = world;
    values.worldInverseMatrix = world;
    invert(values.worldInverseMatrix);  // a singular matrix stays as it is
}

QEL::StreamMap* Device::createStreamMap()
{
    return new StreamMap;
}
QEL::Renderable* Device::createRenderable(int dynamic)
{
    return new Renderable(dynamic);
}
QEL::Camera* Device::createCamera()
{
    return new ModuleCamera;
}
QEL::Texture2D* Device::createTexture2D()
{
    return new Texture2D;
}
QEL::TextureCube* Device::createTextureCube()
{
    return new TextureCube;
}
QEL::Texture3D* Device::createTexture3D()
{
    return new Texture3D;
}
QEL::TextureStageSet* Device::createTextureStageSet()
{
    return new TextureStageSet;
}
QEL::LightSet* Device::createLightSet()
{
    return new LightSet;
}
QEL::MaterialColors* Device::createMaterialColors()
{
    return new MaterialColors;
}
QEL::RenderStateSet* Device::createRenderStateSet()
{
    return new RenderStateSet;
}
QEL::GpuProgram* Device::createGpuProgram()
{
    return new GpuProgram;
}

// Counterpart of the create functions above, which allocate with new: hand each object back once
// and don't use it afterwards. Null does nothing.
void Device::destroyObject(DeviceObject* object)
{
    delete object;
}

// Copies from the back buffer into the current target, not the other way round. Null rectangles
// mean the whole surfaces, so the picture is scaled with linear filtering where their sizes
// differ.
void Device::copyToRenderTarget()
{
    gpu::Device* d3dDevice = device();
    if (d3dDevice && currentTarget)
        d3dDevice->stretchRect(backBuffer, nullptr, currentTarget, nullptr, gpu::TextureFilter::Linear);
}

// Writes the frame image into the back buffer; it takes a present() afterwards to bring it to the
// screen. Returns 0 without a device or back buffer, the lock's error code if locking fails, and
// otherwise the result of unlocking.
int Device::presentFrameImage(int)
{
    if (!device() || !backBuffer)
        return 0;
    gpu::LockedRect locked;
    const gpu::Result lockResult = backBuffer->lockRect(locked, nullptr, 0);
    if (gpu::failed(lockResult))
        return static_cast<int>(lockResult);
    copyFrameImage(locked);
    return static_cast<int>(backBuffer->unlockRect());
}

// Copies the rows the image and the back buffer share (a later setResolution may have made
// the back buffer smaller), converting to a 16-bit back buffer's format where needed.
void Device::copyFrameImage(const gpu::LockedRect& locked)
{
    const gpu::SurfaceDesc target = backBuffer->desc();
    // The smallest of the three sizes wins. Created at 1024 by 768 and later set to 800 by 600,
    // the copy covers 600 rows of 800 pixels, the top left part of the image.
    const int rows =
        std::min({static_cast<int>(module().screenHeight), frameImage_.height(), static_cast<int>(target.height)});
    const int columns =
        std::min({static_cast<int>(module().screenWidth), frameImage_.width(), static_cast<int>(target.width)});
    // Formats other than R5G6B5 are taken to have the image's own 4-byte layout, so their rows are
    // copied without conversion.
    const bool wide = target.format != gpu::Format::R5G6B5;
    auto* bits = static_cast<uint8_t*>(locked.bits);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* source = frameImage_.pixels() + r * frameImage_.pitch();
        // Rows are stepped by the surface's pitch, which can be larger than the bytes its pixels
        // take up.
        uint8_t* destination = bits + ptrdiff_t(r) * locked.pitch;
        if (wide) {
            std::memcpy(destination, source, static_cast<size_t>(columns) * frameImage_.bytesPerPixel());
            continue;
        }
        // Four bytes are read and two written per pixel: pixel 10 comes from byte 40 of the source
        // row and goes to byte 20 of the destination.
        for (int x = 0; x < columns; ++x)
            encodePixel(PixelFormat::R5G6B5, decodePixel(frameImage_.format(), source + ptrdiff_t(4) * x),
                        destination + ptrdiff_t(2) * x);
    }
}

// A null shader hands vertex work back to the fixed-function pipeline; unbindPixelShader does the
// same for pixels.
void Device::unbindVertexShader()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setVertexShader(nullptr);
}

void Device::unbindPixelShader()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setPixelShader(nullptr);
}

// The hardware device's capabilities; none without an adapter that answers.
std::optional<gpu::Caps> Device::halCaps()
{
    // Asks the adapter and not the device, so the capabilities can be read before create.
    gpu::Adapter* adapter = module().direct3D.get();
    gpu::Caps caps;
    if (!adapter || gpu::failed(adapter->getDeviceCaps(gpu::DeviceType::Hal, caps)))
        return std::nullopt;
    return caps;
}

ShaderVersions Device::getShaderVersions()
{
    const std::optional<gpu::Caps> caps = halCaps();
    // Without capabilities both versions keep the defaults of ShaderVersions.
    if (!caps)
        return {};
    return {shaderVersion(caps->vertexShaderVersion), shaderVersion(caps->pixelShaderVersion)};
}

bool Device::rasterizesInHardware()
{
    const std::optional<gpu::Caps> caps = halCaps();
    // Unknown capabilities count as hardware: the answer is false only when the adapter replied
    // and the bit is missing.
    return !caps || (caps->devCaps & gpu::devCaps::HwRasterization) != 0;
}

}  // namespace QEL::d3d9
