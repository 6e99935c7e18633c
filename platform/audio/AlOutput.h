// An OpenAL device with its one context, made current for the whole process: a real
// device, or the loopback device that mixes only when asked to (tests render through
// it; without any device it stands in as a silent output).
#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace QEL::audio {

class AlOutput {
public:
    // The readable names of the devices OpenAL offers, default device first.
    static std::vector<std::string> deviceNames();
    // Whether a reverb can be had on the device: OpenAL Soft's through its environmental
    // effects (EFX), the browser's through Web Audio's convolver.
    static bool reverbAvailable(const std::string& deviceName);

    // Null, with the reason in `error`, when the device cannot be opened. An empty name
    // opens the default device.
    static std::unique_ptr<AlOutput> openDevice(const std::string& name, int mixRate, int voices, std::string& error);
    // Stereo float output at the mix rate.
    static std::unique_ptr<AlOutput> openLoopback(int mixRate, int voices, std::string& error);

    ~AlOutput();
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    bool hasEfx() const { return efx; }
    int mixRate() const { return rate; }
    // Loopback only: mixes `frames` stereo frames into `interleaved`.
    void render(float* interleaved, int frames);

private:
    AlOutput(ALCdevice* device, int rate);
    static std::unique_ptr<AlOutput> createContext(ALCdevice* device, std::vector<int> attributes, int mixRate,
                                                   std::string& error);

    ALCdevice* device;
    ALCcontext* context = nullptr;
    int rate;
    bool efx = false;
};

}  // namespace QEL::audio
