// Loaders that take a path get each input through a file of its own process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace QEL::fuzz {

inline std::string writeInput(const uint8_t* data, size_t size, const char* extension)
{
    const std::string path = "/tmp/qel_fuzz_" + std::to_string(getpid()) + extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace QEL::fuzz
