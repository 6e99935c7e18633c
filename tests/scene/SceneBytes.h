// Builds scene files byte by byte, little-endian, for the loader's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace QEL::test {

class SceneBytes {
public:
    SceneBytes& int32(int32_t value) { return raw(&value, 4); }
    SceneBytes& uint32(uint32_t value) { return raw(&value, 4); }
    SceneBytes& f32(float value) { return raw(&value, 4); }
    SceneBytes& floats(std::initializer_list<float> values)
    {
        for (float value : values)
            f32(value);
        return *this;
    }
    SceneBytes& text(const std::string& value) { return raw(value.data(), value.size()); }
    // A length-prefixed String.
    SceneBytes& string(const std::string& value) { return int32(static_cast<int32_t>(value.size())).text(value); }
    SceneBytes& append(const SceneBytes& other)
    {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    // The magic and a version.
    SceneBytes& header(int32_t version = 160) { return text("F3DF").int32(version); }
    // One vertex of 48 bytes.
    SceneBytes& vertex(float x, float y, float z, float u = 0, float v = 0)
    {
        return floats({x, y, z, 0, 1, 0, u, v, 1, 0, 0, 1});
    }

    size_t size() const { return bytes.size(); }

    // Writes the first `length` bytes (all by default) to a file and returns its path.
    std::string write(const std::string& name, size_t length = SIZE_MAX) const
    {
        std::string path = testing::TempDir() + "qel_scenes_" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(std::min(length, bytes.size())));
        return path;
    }

    std::vector<uint8_t> bytes;

private:
    SceneBytes& raw(const void* data, size_t count)
    {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + count);
        return *this;
    }
};

}  // namespace QEL::test
