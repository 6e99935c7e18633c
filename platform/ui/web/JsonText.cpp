/*
 * Builds a JSON string literal byte by byte.
 */
#include "platform/ui/web/JsonText.h"

#include <cstdio>

namespace QEL::ui {

std::string jsonString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char character : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters below.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            quoted += '\\';
            quoted += character;
        } else if (byte < 0x20) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += character;
        }
    }
    return quoted + '"';
}

}  // namespace QEL::ui
