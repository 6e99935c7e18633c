/*
 * Opens an OpenAL device, real or loopback, and gives it a context that becomes the current one.
 * Both open functions build an attribute list and hand the device to createContext, which takes
 * over ownership and finishes the setup. The destructor undoes this in reverse order. Builds
 * without OpenAL Soft keep the same interface, but report no EFX, refuse the loopback device and
 * render silence.
 */
#include "platform/audio/AlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/OpenALSoft.h"

namespace QEL::audio {

namespace {

// OpenAL returns the names back to back, each ended by a zero byte, with an empty name closing the
// list: "A\0B\0\0" gives A and B. A null list gives an empty vector.
std::vector<std::string> splitNameList(const ALCchar* list)
{
    std::vector<std::string> names;
    while (list && *list) {
        names.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return names;
}

// The browser's OpenAL refuses a context asked for anything beyond these three.
std::vector<int> commonAttributes(int mixRate, int voices)
{
    // Key and value pairs without the closing zero, because the callers append more pairs and
    // createContext ends the list.
    std::vector<int> attributes{ALC_FREQUENCY, mixRate, ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices};
#if QEL_OPENAL_SOFT
    attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 1});
#endif
    return attributes;
}

}  // namespace

std::vector<std::string> AlOutput::deviceNames()
{
    // The list and the default name must come from the same kind of query, since the default is
    // matched against the list by its text.
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
    std::vector<std::string> names =
        splitNameList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
    const ALCchar* fallback =
        alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
    if (fallback && *fallback) {
        // Erasing before inserting avoids a duplicate and also covers a default missing from the
        // list: A, B with default B becomes B, A.
        std::erase(names, std::string(fallback));
        names.insert(names.begin(), fallback);
    }
    return names;
}

bool AlOutput::efxAvailable(const std::string& deviceName)
{
#if !QEL_OPENAL_SOFT
    (void)deviceName;
    return false;
#else
    // EFX is a device extension. OpenAL Soft gives it to every device, so its loopback
    // device answers without touching the hardware.
    const bool loopback = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback");
    ALCdevice* device = loopback ? alcLoopbackOpenDeviceSOFT(nullptr)
                                 : alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device)
        return false;
    // The extension query needs only an open device, no context, so the current context is left
    // alone.
    const bool efx = alcIsExtensionPresent(device, "ALC_EXT_EFX");
    alcCloseDevice(device);
    return efx;
#endif
}

std::unique_ptr<AlOutput> AlOutput::openDevice(const std::string& name, int mixRate, int voices, std::string& error)
{
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        error = "cannot open sound device \"" + name + "\"";
        return nullptr;
    }
    std::vector<int> attributes = commonAttributes(mixRate, voices);
#if QEL_OPENAL_SOFT
    // Where effects pile up beyond full scale, the output is turned down for the moment
    // rather than clipped.
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
#endif
    // The device belongs to createContext from here on, even if that fails, so it must not be
    // closed here.
    return createContext(device, std::move(attributes), mixRate, error);
}

std::unique_ptr<AlOutput> AlOutput::openLoopback(int mixRate, int voices, std::string& error)
{
#if !QEL_OPENAL_SOFT
    (void)mixRate;
    (void)voices;
    error = "OpenAL offers no loopback device";
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL offers no loopback device";
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        error = "cannot open the OpenAL loopback device";
        return nullptr;
    }
    std::vector<int> attributes = commonAttributes(mixRate, voices);
    // Plain stereo panning and no limiter, so what is rendered is what the mix computes.
    attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    return createContext(device, std::move(attributes), mixRate, error);
#endif
}

std::unique_ptr<AlOutput> AlOutput::createContext(ALCdevice* device, std::vector<int> attributes, int mixRate,
                                                  std::string& error)
{
    // The output owns the device from this line, so the failure return below closes it through the
    // destructor, along with a context that was created but could not be made current.
    std::unique_ptr<AlOutput> output(new AlOutput(device, mixRate));
    // A zero ends the attribute list for OpenAL; pairs appended after it would not be read.
    attributes.push_back(0);
    output->context = alcCreateContext(device, attributes.data());
    if (!output->context || !alcMakeContextCurrent(output->context)) {
        error = "cannot create an OpenAL context at " + std::to_string(mixRate) + " Hz";
        return nullptr;
    }
    output->efx = alcIsExtensionPresent(device, "ALC_EXT_EFX");
    // This sets state of the current context, so it has to follow alcMakeContextCurrent. With a
    // rolloff factor of 1, a reference distance of 2 and a source at distance 8 give a gain of 2 /
    // 8 = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return output;
}

AlOutput::AlOutput(ALCdevice* device, int rate) : device(device), rate(rate) {}

AlOutput::~AlOutput()
{
    if (context) {
        // OpenAL does not destroy a context while it is current, so it is released first; if
        // another context is current, that one stays. The device is closed last because closing
        // fails while it still has a context.
        if (alcGetCurrentContext() == context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
}

// The buffer needs room for two floats per frame: 512 frames fill 1024 floats, left and right
// alternating.
void AlOutput::render(float* interleaved, int frames)
{
#if QEL_OPENAL_SOFT
    alcRenderSamplesSOFT(device, interleaved, frames);
#else
    // Only a loopback device mixes on request, and there is none: nothing was mixed.
    std::fill_n(interleaved, static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
#endif
}

}  // namespace QEL::audio
