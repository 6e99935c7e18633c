#include "game/options/ResolutionList.h"

namespace QEL {

namespace {

struct AspectSuffix {
    float ratio; // width / height as a float quotient, compared exactly
    const char* suffix;
};

constexpr AspectSuffix aspectSuffixes[] = {
    {1.3333334f, ",     4:3)"},
    {1.6666666f, ",     5:3)"},
    {1.7777778f, ",     16:9)"},
    {1.6f, ",     16:10)"},
};

constexpr int preferredMaximumHeight = 480;

const char* aspectSuffix(const OptionsHardware::DisplayMode& mode)
{
    const float ratio = static_cast<float>(mode.width) / static_cast<float>(mode.height);
    for (const AspectSuffix& aspect : aspectSuffixes) {
        if (ratio == aspect.ratio) {
            return aspect.suffix;
        }
    }
    return ")";
}

long long area(const OptionsHardware::DisplayMode& mode)
{
    return static_cast<long long>(mode.width) * mode.height;
}

} // namespace

std::string displayModeText(const OptionsHardware::DisplayMode& mode)
{
    return std::to_string(mode.width) + " x " + std::to_string(mode.height) + "   (" +
           std::to_string(mode.refreshRate) + " Hz" + aspectSuffix(mode);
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

} // namespace QEL
