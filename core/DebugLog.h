#pragma once

namespace QEL {

// Formats with the printf rules into a 1024-byte buffer (longer texts are cut, never
// overflowed) and writes the result to standard error.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace QEL
