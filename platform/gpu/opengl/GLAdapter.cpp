/*
 * Describes the OpenGL backend as an adapter: its display modes, its capabilities and the way to a
 * device. createOpenGLAdapter starts SDL video, probes GL through a short-lived hidden window and
 * hands the findings to a GLAdapter. The adapter fills its mode list and caps once, answers
 * queries from them, and passes the probed features on to the devices it creates. SDL video must
 * stay up for the adapter's whole life, so the adapter releases it in its destructor.
 */
#include "platform/gpu/Adapter.h"
#include "platform/gpu/opengl/GLContextRequest.h"
#include "platform/gpu/opengl/GLDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace QEL::gpu {

namespace {

struct Size {
    uint32_t width, height;
};

// Common 4:3, 16:10 and 16:9 sizes; the back buffer is scaled to the window, so each is
// offered up to the desktop's size whether or not the display has it as a mode.
constexpr Size commonSizes[] = {
    {640, 480},  {800, 600},   {1024, 768},  {1152, 864}, {1280, 960}, {1400, 1050}, {1600, 1200}, {1280, 800},
    {1440, 900}, {1680, 1050}, {1920, 1200}, {1280, 720}, {1366, 768}, {1600, 900},  {1920, 1080}, {2560, 1440},
};

bool displayFormat(Format format)
{
    return format == Format::X8R8G8B8 || format == Format::R5G6B5;
}

std::vector<DisplayMode> enumerateModes()
{
    std::vector<DisplayMode> modes;
    SDL_DisplayMode desktop{};
    // Without a desktop mode the list stays empty, and the adapter then reports zero modes.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    // Entries SDL cannot describe or that have no area are skipped. SDL uses refresh rate 0 for
    // unspecified, and negative rates are folded into that. The format stays Unknown until
    // enumAdapterModes fills it in.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            modes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                             static_cast<uint32_t>(std::max(mode.refresh_rate, 0)), Format::Unknown});
    }
    // Both sides must fit: a 1920x1080 desktop gets 1600x900 but not 1600x1200. These entries
    // borrow the desktop's refresh rate.
    for (const Size& size : commonSizes)
        if (size.width <= static_cast<uint32_t>(desktop.w) && size.height <= static_cast<uint32_t>(desktop.h))
            modes.push_back(
                {size.width, size.height, static_cast<uint32_t>(std::max(desktop.refresh_rate, 0)), Format::Unknown});
    // std::unique removes only neighbours, so the sort has to come first. Repeats arise when a
    // common size is also a real mode, or when SDL lists one size in several pixel formats.
    const auto order = [](const DisplayMode& m) { return std::tie(m.width, m.height, m.refreshRate); };
    std::sort(modes.begin(), modes.end(),
              [&](const DisplayMode& a, const DisplayMode& b) { return order(a) < order(b); });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

// The context's version as major * 10 + minor (33 for 3.3); both flavours report it alike.
int contextVersion()
{
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major * 10 + minor;
}

bool hasExtension(const char* name)
{
    // Core profiles no longer offer the extensions as one string, so they are read by index. A
    // context must be current.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

// What the context at hand offers, in the terms of its flavour (`features.es`).
void readFeatures(gl::GLFeatures& features, float& maxPointSize)
{
    // Needs a current context and features.es already set, since the flavour decides which
    // versions, extensions and enums apply.
    const int version = contextVersion();
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    features.maxTextureSize = static_cast<uint32_t>(size);
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &size);
    features.max3DTextureSize = static_cast<uint32_t>(size);
    // Mirror-once became core in desktop GL 4.4, and anisotropic filtering in 4.6; older contexts
    // and ES must list an extension.
    features.mirrorOnce = features.es ? hasExtension("GL_EXT_texture_mirror_clamp_to_edge")
                                      : version >= 44 || hasExtension("GL_ARB_texture_mirror_clamp_to_edge");
    features.anisotropic = (!features.es && version >= 46) || hasExtension("GL_EXT_texture_filter_anisotropic");
    // Asking for the limit without the feature would raise a GL error, so maxAnisotropy otherwise
    // keeps its initial value.
    if (features.anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &features.maxAnisotropy);
    features.compressedS3TC =
        hasExtension("GL_EXT_texture_compression_s3tc") || hasExtension("GL_WEBGL_compressed_texture_s3tc");
    if constexpr (gl::desktopGLBuild)
        features.drawsOnCpu = gl::currentRendererDrawsOnCpu();
    // ES knows the range only by its aliased name. If the query fails, the largest size stays 1.
    GLfloat range[2] = {1, 1};
    glGetFloatv(features.es ? GL_ALIASED_POINT_SIZE_RANGE : GL_POINT_SIZE_RANGE, range);
    maxPointSize = range[1];
}

// Opens a hidden window with a context of the wanted flavour (3.3 core, or ES 3.0) to learn
// what the GL offers; false when there is none.
bool probeFeatures(gl::GLFeatures& features, float& maxPointSize)
{
    features.es = gl::esContextWanted();
    // The request precedes the window because SDL applies GL attributes when it creates an OpenGL
    // window.
    gl::requestContext(features.es);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // SDL makes a new context current, so its version can be read at once. The null check comes
    // first because GL calls need that context.
    const bool available = context && contextVersion() >= (features.es ? 30 : 33);
    if (available)
        readFeatures(features, maxPointSize);
    // Reached on success and failure alike, so the probe leaves neither context nor window behind;
    // the context goes before its window.
    if (context)
        SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return available;
}

class GLAdapter final : public Adapter {
public:
    GLAdapter(const gl::GLFeatures& features, float maxPointSize, ShaderModel reported)
        : features(features), modes(enumerateModes())
    {
        caps.deviceType = DeviceType::Hal;
        // The requested model changes just the two reported versions: 3.0 for both stages, or
        // vertex 1.1 with pixel 2.0. The remaining caps do not depend on it.
        const bool model3 = reported == ShaderModel::Three;
        caps.vertexShaderVersion = model3 ? vertexShaderVersion(3, 0) : vertexShaderVersion(1, 1);
        caps.pixelShaderVersion = model3 ? pixelShaderVersion(3, 0) : pixelShaderVersion(2, 0);
        caps.maxVertexShaderConst = 256;
        caps.maxTextureWidth = caps.maxTextureHeight = features.maxTextureSize;
        caps.maxVolumeExtent = features.max3DTextureSize;
        caps.maxAnisotropy = static_cast<uint32_t>(features.maxAnisotropy);
        caps.maxTextureBlendStages = caps.maxSimultaneousTextures = maxTextureStages;
        caps.maxActiveLights = maxActiveLights;
        caps.maxStreams = maxVertexStreams;
        caps.maxPrimitiveCount = 0xFFFFFF;
        caps.maxVertexIndex = 0xFFFFFF;
        caps.maxPointSize = maxPointSize;
        if (features.drawsOnCpu)
            caps.devCaps &= ~devCaps::HwRasterization;
    }

    // Gives back the video reference that createOpenGLAdapter took; SDL counts them, so other
    // users of video are unaffected.
    ~GLAdapter() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    uint32_t getAdapterModeCount(Format format) override
    {
        return displayFormat(format) ? static_cast<uint32_t>(modes.size()) : 0;
    }

    Result enumAdapterModes(Format format, uint32_t index, DisplayMode& mode) override
    {
        // Uses the same format test as getAdapterModeCount, so indices below that count succeed.
        // On failure the mode is left untouched.
        if (!displayFormat(format) || index >= modes.size())
            return Result::InvalidCall;
        mode = modes[index];
        mode.format = format;
        return Result::Ok;
    }

    Result getDeviceCaps(DeviceType type, Caps& out) override
    {
        if (type != DeviceType::Hal)
            return Result::NotAvailable;
        out = caps;
        return Result::Ok;
    }

    Result checkDeviceMultiSampleType(DeviceType type, Format surfaceFormat, bool, MultisampleType multiSample,
                                      uint32_t* quality) override
    {
        const bool supported = type == DeviceType::Hal &&
                               (displayFormat(surfaceFormat) || surfaceFormat == Format::A8R8G8B8) &&
                               multiSample == MultisampleType::None;
        // The quality count is optional and is written on failure too, as 0.
        if (quality)
            *quality = supported ? 1 : 0;
        return supported ? Result::Ok : Result::NotAvailable;
    }

    Result createDevice(DeviceType type, void* window, uint32_t, PresentParameters& parameters,
                        std::unique_ptr<Device>& out) override
    {
        // Cleared first, so a refused device type leaves no old device in the caller's pointer.
        out.reset();
        if (type != DeviceType::Hal)
            return Result::NotAvailable;
        // The window named in the parameters wins over the separate argument.
        void* target = parameters.deviceWindow ? parameters.deviceWindow : window;
        return gl::GLDevice::create(target, parameters, features, out);
    }

private:
    gl::GLFeatures features;
    std::vector<DisplayMode> modes;
    Caps caps;
};

}  // namespace

std::unique_ptr<Adapter> createOpenGLAdapter(ShaderModel reported)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    gl::GLFeatures features;
    float maxPointSize = 1;
    // Until the adapter exists, nothing else would release SDL video, so a failed probe has to do
    // it here.
    if (!probeFeatures(features, maxPointSize)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<GLAdapter>(features, maxPointSize, reported);
}

}  // namespace QEL::gpu
