#pragma once

#include <stdexcept>
#include <string>

namespace QEL::tools {

// A fault in a content source or in writing an asset. The message names the source
// file and line where one is known, so the build log points at what to fix.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace QEL::tools
