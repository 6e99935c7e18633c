#pragma once

#include <map>
#include <string>

#include "graphics/ParameterValue.h"

namespace QEL {

// Named compile-time switches of one shader variant. generatePreamble turns them into
// "static const" declarations that are put in front of the shader source.
class ShaderOptions {
public:
    virtual ~ShaderOptions() = default;

    // The value of that name, inserted as an all-zero record when absent.
    ParameterValue& entry(const std::string& name);
    void setBool(const std::string& name, bool value);

    // One declaration line per option, in byte-wise name order; "" for an empty set.
    std::string generatePreamble() const;

    const std::map<std::string, ParameterValue>& entries() const { return options; }

private:
    std::map<std::string, ParameterValue> options;
};

}  // namespace QEL
