#pragma once
// Texts handed to the page as JSON string literals.

#include <string>
#include <string_view>

namespace QEL::ui {

// The text quoted, with quotes, backslashes and control characters escaped. Bytes are
// passed on as they are: the page reads the whole as UTF-8.
std::string jsonString(std::string_view text);

}  // namespace QEL::ui
