#include "game/options/ResolutionList.h"

namespace QEL {

namespace {

struct AspectName {
    float ratio;  // width / height as a float quotient, compared exactly
    const char* name;
};

constexpr AspectName aspectNames[] = {
    {1.3333334f, "4:3"},
    {1.6666666f, "5:3"},
    {1.7777778f, "16:9"},
    {1.6f, "16:10"},
};

constexpr int preferredMaximumHeight = 480;

// Empty when the ratio has no common name.
std::string aspectName(const OptionsHardware::DisplayMode& mode)
{
    const float ratio = static_cast<float>(mode.width) / static_cast<float>(mode.height);
    for (const AspectName& aspect : aspectNames) {
        if (ratio == aspect.ratio) {
            return aspect.name;
        }
    }
    return "";
}

long long area(const OptionsHardware::DisplayMode& mode)
{
    return static_cast<long long>(mode.width) * mode.height;
}

}  // namespace

std::string displayModeText(const OptionsHardware::DisplayMode& mode)
{
    // A display that does not know its refresh rate reports 0, which is no rate to show.
    std::string details = mode.refreshRate > 0 ? std::to_string(mode.refreshRate) + " Hz" : "";
    const std::string aspect = aspectName(mode);
    if (!aspect.empty()) {
        details += details.empty() ? aspect : ",     " + aspect;
    }
    const std::string size = std::to_string(mode.width) + " x " + std::to_string(mode.height);
    return details.empty() ? size : size + "   (" + details + ")";
}

int preselectedMode(const std::vector<OptionsHardware::DisplayMode>& modes)
{
    int lastSmallEnough = -1;
    int smallest = -1;
    for (int index = 0; index < static_cast<int>(modes.size()); ++index) {
        if (modes[index].height <= preferredMaximumHeight) {
            lastSmallEnough = index;
        }
        if (smallest < 0 || area(modes[index]) < area(modes[smallest])) {
            smallest = index;
        }
    }
    return lastSmallEnough >= 0 ? lastSmallEnough : smallest;
}

}  // namespace QEL
