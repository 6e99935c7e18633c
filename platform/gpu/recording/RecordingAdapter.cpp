#include "platform/gpu/FormatInfo.h"
#include "platform/gpu/recording/CallArgs.h"
#include "platform/gpu/recording/Recorder.h"
#include "platform/gpu/recording/RecordingDevice.h"

#include <algorithm>

namespace QEL::gpu {

namespace {

class RecordingAdapter final : public Adapter {
public:
    RecordingAdapter(std::shared_ptr<Recorder> recorder, RecordingAdapterConfig config)
        : recorder(std::move(recorder)), config(std::move(config))
    {}

    uint32_t getAdapterModeCount(Format format) override
    {
        recorder->record(makeCall("getAdapterModeCount", format));
        return static_cast<uint32_t>(modesOf(format).size());
    }

    Result enumAdapterModes(Format format, uint32_t index, DisplayMode& mode) override
    {
        const Result injected = recorder->record(makeCall("enumAdapterModes", format, index));
        if (failed(injected))
            return injected;
        const std::vector<DisplayMode> modes = modesOf(format);
        if (index >= modes.size())
            return Result::InvalidCall;
        mode = modes[index];
        return Result::Ok;
    }

    Result getDeviceCaps(DeviceType type, Caps& caps) override
    {
        const Result injected = recorder->record(makeCall("getDeviceCaps", type));
        if (succeeded(injected))
            caps = config.caps;
        return injected;
    }

    Result checkDeviceMultiSampleType(DeviceType type, Format surfaceFormat, bool windowed, MultisampleType multiSample,
                                      uint32_t* quality) override
    {
        const Result injected =
            recorder->record(makeCall("checkDeviceMultiSampleType", type, surfaceFormat, windowed, multiSample));
        if (failed(injected))
            return injected;
        const bool supported = multiSample == MultisampleType::None ||
                               std::find(config.multiSampleTypes.begin(), config.multiSampleTypes.end(), multiSample) !=
                                   config.multiSampleTypes.end();
        if (quality)
            *quality = supported ? 1 : 0;
        return supported ? Result::Ok : Result::NotAvailable;
    }

    Result createDevice(DeviceType type, void* window, uint32_t behaviorFlags, PresentParameters& parameters,
                        std::unique_ptr<Device>& out) override
    {
        out.reset();
        const Result injected = recorder->record(makeCall("createDevice", type, behaviorFlags, parameters));
        const bool valid = parameters.backBufferWidth > 0 && parameters.backBufferHeight > 0 &&
                           isColorFormat(parameters.backBufferFormat) && (window || parameters.deviceWindow);
        const Result result = failed(injected) ? injected : valid ? Result::Ok : Result::InvalidCall;
        if (succeeded(result))
            out = std::make_unique<RecordingDevice>(recorder, parameters, config.caps);
        recorder->noteCreated(recorder->idOf(out.get()));
        return result;
    }

private:
    std::vector<DisplayMode> modesOf(Format format) const
    {
        std::vector<DisplayMode> modes;
        std::copy_if(config.modes.begin(), config.modes.end(), std::back_inserter(modes),
                     [format](const DisplayMode& mode) { return mode.format == format; });
        return modes;
    }

    std::shared_ptr<Recorder> recorder;
    RecordingAdapterConfig config;
};

}  // namespace

std::unique_ptr<Adapter> createRecordingAdapter(std::shared_ptr<Recorder> recorder, RecordingAdapterConfig config)
{
    return std::make_unique<RecordingAdapter>(std::move(recorder), std::move(config));
}

}  // namespace QEL::gpu
