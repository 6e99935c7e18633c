/*
 * Ties the ShaderProfile numbers to their profile text and kind, and joins the options' preamble
 * to a source before passing it to the virtual compile.
 */
#include "graphics/GpuProgram.h"

#include <iterator>

#include "core/Exception.h"
#include "graphics/ShaderOptions.h"

namespace QEL {

namespace {
// Indexed by the ShaderProfile value, so the rows must keep the enum's order: row 7 is "ps_2_0"
// because ProfilePS20 is 7.
constexpr ShaderProfileInfo Profiles[] = {
    {"vs_1_1", false}, {"vs_2_0", false}, {"vs_3_0", false}, {"ps_1_1", true}, {"ps_1_2", true}, {"ps_1_3", true},
    {"ps_1_4", true},  {"ps_2_0", true},  {"ps_2_a", true},  {"ps_2_b", true}, {"ps_3_0", true},
};
}  // namespace

const ShaderProfileInfo* findShaderProfile(int profile)
{
    constexpr int count = static_cast<int>(std::size(Profiles));
    return profile >= 0 && profile < count ? &Profiles[profile] : nullptr;
}

void GpuProgram::compileWithOptions(const std::string& source, int profile, const std::string& entry,
                                    const ShaderOptions& options)
{
    // Checked first, so a bad number throws before any preamble is generated.
    if (findShaderProfile(profile) == nullptr)
        throw Exception("QEL Graphics (GpuProgram)", "Unknown shader profile",
                        "The shader profile number " + std::to_string(profile) + " is not between 0 and 10.");
    compile(options.generatePreamble() + source, profile, entry);
}

}  // namespace QEL
