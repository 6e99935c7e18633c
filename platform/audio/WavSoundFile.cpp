/*
 * Holds a whole WAV file in memory and decodes its 16-bit samples on demand. open() loads the
 * bytes, and fromBytes() has parse() walk the chunks for the format and the sound; an object is
 * built only when parse() gives no reason against it. readFileFrames() relies on the layout found
 * there and advances position, which counts frames rather than bytes.
 */
#include "platform/audio/WavSoundFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace QEL::audio {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::uint64_t FORMAT_SIZE = 16;
constexpr std::uint64_t EXTENSIBLE_FORMAT_SIZE = 40;
constexpr std::uint64_t SUBFORMAT_OFFSET = 24;
constexpr int MAX_CHANNELS = 16;
constexpr std::uint32_t MAX_RATE = 384000;
const char* const DAMAGED_FORMAT = "has a damaged format chunk";

std::uint16_t le16(const std::vector<std::uint8_t>& bytes, std::uint64_t at)
{
    // The low byte comes first: 0x34 0x12 gives 0x1234. There is no bounds check here, so callers
    // must know that both bytes exist.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::uint64_t at)
{
    return static_cast<std::uint32_t>(le16(bytes, at)) | static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

bool hasTag(const std::vector<std::uint8_t>& bytes, std::uint64_t at, const char* tag)
{
    // The length test comes first, so memcmp does not read past the end of a short file.
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::unique_ptr<SoundFile> WavSoundFile::open(const std::string& path, bool mono, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read sound file \"" + path + "\"";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return fromBytes(std::move(bytes), path, mono, error);
}

std::unique_ptr<SoundFile> WavSoundFile::fromBytes(std::vector<std::uint8_t> bytes, const std::string& path, bool mono,
                                                   std::string& error)
{
    std::string reason;
    // The layout holds offsets, not pointers, so it still fits after the bytes are moved into the
    // object.
    const Layout layout = parse(bytes, reason);
    if (!reason.empty()) {
        error = "sound file \"" + path + "\" " + reason;
        return nullptr;
    }
    return std::unique_ptr<SoundFile>(new WavSoundFile(std::move(bytes), layout, mono));
}

bool WavSoundFile::looksLikeWav(const std::vector<std::uint8_t>& bytes)
{
    // The size field in bytes 4 to 7 is not looked at; parse() goes by the real number of bytes.
    return hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE");
}

WavSoundFile::Layout WavSoundFile::parse(const std::vector<std::uint8_t>& bytes, std::string& reason)
{
    Layout layout;
    if (!looksLikeWav(bytes)) {
        reason = "is not a WAV file";
        return layout;
    }
    // Offsets are 64-bit so that no chunk size can wrap them around, whatever size_t is.
    for (std::uint64_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t size = le32(bytes, at + 4);
        const std::uint64_t body = at + 8;
        const std::uint64_t available = bytes.size() - body;
        if (hasTag(bytes, at, "fmt ")) {
            // The size must be checked against the remaining bytes here, because readFormat() only
            // checks that it is large enough.
            reason = size > available ? DAMAGED_FORMAT : readFormat(bytes, body, size, layout);
            if (!reason.empty())
                return layout;
        } else if (hasTag(bytes, at, "data")) {
            // channels stays 0 until readFormat() accepts a format; this test also keeps the
            // division below from dividing by zero.
            if (layout.channels == 0) {
                reason = "has its sound before its format";
                return layout;
            }
            // A file cut short keeps the whole frames it still holds.
            layout.dataStart = body;
            // A stereo frame takes 4 bytes, so 1003 remaining bytes give 250 frames and the last 3
            // bytes are dropped.
            layout.frames = std::min(size, available) / (2 * static_cast<std::uint64_t>(layout.channels));
            break;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 36 puts the next one at 36 + 8 +
        // 5 + 1 = 50. Each step is at least 8 bytes, so the walk ends even on empty chunks.
        at = body + size + (size & 1);
    }
    if (layout.frames == 0)
        reason = "holds no sound";
    return layout;
}

std::string WavSoundFile::readFormat(const std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t size,
                                     Layout& layout)
{
    if (size < FORMAT_SIZE)
        return DAMAGED_FORMAT;
    std::uint16_t encoding = le16(bytes, at);
    if (encoding == FORMAT_EXTENSIBLE) {
        if (size < EXTENSIBLE_FORMAT_SIZE)
            return DAMAGED_FORMAT;
        // The extensible form keeps the actual encoding in the first two bytes of its subformat
        // field.
        encoding = le16(bytes, at + SUBFORMAT_OFFSET);
    }
    const int channels = le16(bytes, at + 2);
    const std::uint32_t rate = le32(bytes, at + 4);
    const int blockAlign = le16(bytes, at + 12);
    const int bits = le16(bytes, at + 14);
    if (encoding != FORMAT_PCM || bits != 16)
        return "is not 16-bit PCM";
    // The reader steps 2 bytes per channel, so blockAlign must agree, 12 for six channels, or
    // frames would be read from the wrong places.
    if (channels < 1 || channels > MAX_CHANNELS || rate < 1 || rate > MAX_RATE || blockAlign != 2 * channels)
        return DAMAGED_FORMAT;
    // The layout is written only after every check has passed, so a refused format leaves it
    // unchanged.
    layout.channels = channels;
    layout.rate = static_cast<int>(rate);
    return {};
}

WavSoundFile::WavSoundFile(std::vector<std::uint8_t> bytes, const Layout& layout, bool mono)
    : SoundFile(layout.channels, mono, layout.rate), bytes(std::move(bytes)), layout(layout)
{}

std::size_t WavSoundFile::readFileFrames(std::int16_t* out, std::size_t frames)
{
    // position never exceeds layout.frames, so the subtraction cannot wrap; at the end it gives 0.
    const std::size_t count = std::min(frames, layout.frames - position);
    const std::size_t samples = count * layout.channels;
    // With stereo sound starting at byte 44 and position 100, reading starts at 44 + 100 * 2 * 2 =
    // 444.
    const std::size_t first = layout.dataStart + position * layout.channels * 2;
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(le16(bytes, first + 2 * i));
    position += count;
    return count;
}

bool WavSoundFile::rewind()
{
    position = 0;
    return true;
}

}  // namespace QEL::audio
