#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace QEL {

class Texture2D;

// The engine's handle for one image file: decodes a TEXT palette image or an uncompressed
// 24/32-bit TGA into an A8R8G8B8 Texture2D with a full mip chain.
class TextureObject {
public:
    TextureObject() = default;
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;
    virtual ~TextureObject();

    // A file that cannot be opened leaves the texture null without an error; data in no
    // known format throws "Unknown file format".
    void loadFile(const std::string& path);
    void decodeImage(std::span<const uint8_t> bytes);

    // Each returns false, having done nothing, when the bytes are not its format, and
    // throws when they are but do not fit the file.
    bool decodeTextImage(std::span<const uint8_t> bytes);
    bool decodeTgaImage(std::span<const uint8_t> bytes);

    // Null until an image was decoded. Owned.
    Texture2D* texture = nullptr;

private:
    void createTexture(const uint32_t* pixels, int width, int height);
};

}  // namespace QEL
