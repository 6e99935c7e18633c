/*
 * Formats a message into a stack buffer and writes it to standard error, adding no newline.
 */
#include "core/DebugLog.h"

#include <cstdarg>
#include <cstdio>

namespace QEL {

void debugLog(const char* format, ...)
{
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    std::fputs(buffer, stderr);
}

}  // namespace QEL
