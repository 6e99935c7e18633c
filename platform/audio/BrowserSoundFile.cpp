/*
 * Opens sound files in the browser build: the whole file is read, WAV bytes go to WavSoundFile,
 * and the rest go to the browser's decoder. That decoder is asynchronous, so open returns before
 * the sound exists, and decoding() tells when the wait is over. The decoded floats stay in
 * Module.qelDecodes under an id, and readFileFrames converts them to 16-bit stereo from a position
 * that rewind resets. The destructor frees the entry.
 */
#include "platform/audio/BrowserSoundFile.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/audio/WavSoundFile.h"

namespace QEL::audio {

namespace {

// Decodings live on the module, by id, until freed. State 0 while decoding, 1 done,
// 2 failed. The decoder resamples to its context's rate.
EM_JS(int, qel_decode_start, (const std::uint8_t* bytes, int size, int rate), {
    const Decoder = globalThis.OfflineAudioContext || globalThis.webkitOfflineAudioContext;
    if (!Decoder)
        return 0;
    const decodes = Module.qelDecodes || (Module.qelDecodes = {next : 1, items : {}});
    const id = decodes.next++;
    const item = {state : 0, left : null, right : null};
    decodes.items[id] = item;
    const copy = HEAPU8.slice(bytes, bytes + size);
    new Decoder(2, 1, rate)
        .decodeAudioData(copy.buffer)
        .then(
            function(buffer) {
                // The callback holds the item itself, not its id, so a decoding freed before it
                // finishes fills an object that nobody looks up any more.
                item.left = buffer.getChannelData(0);
                item.right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : item.left;
                item.state = 1;
            },
            function() { item.state = 2; });
    return id;
});

EM_JS(int, qel_decode_state, (int id), { return Module.qelDecodes.items[id].state; });

EM_JS(int, qel_decode_frames, (int id), {
    const item = Module.qelDecodes.items[id];
    return item.state == 1 ? item.left.length : 0;
});

// Floats are scaled by 32767, rounded and clamped, because decoded sound can exceed full scale:
// 0.5 becomes 16384, and 1.2 would be 39320 but is held at 32767. The shift turns the byte address
// into an index of 16-bit values.
EM_JS(void, qel_decode_read, (int id, std::int16_t* out, int first, int frames), {
    const item = Module.qelDecodes.items[id];
    const at = out >> 1;
    for (let i = 0; i < frames; ++i) {
        HEAP16[at + 2 * i] = Math.max(-32768, Math.min(32767, Math.round(item.left[first + i] * 32767)));
        HEAP16[at + 2 * i + 1] = Math.max(-32768, Math.min(32767, Math.round(item.right[first + i] * 32767)));
    }
});

EM_JS(void, qel_decode_free, (int id), { delete Module.qelDecodes.items[id]; });

// Failure needs no constant: whatever is neither decoding nor decoded reads as empty.
constexpr int DECODING = 0;
constexpr int DECODED = 1;

}  // namespace

// The browser build has no libsndfile: WAV is read by our own reader, everything else
// is left to the browser.
std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, bool mono, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read sound file \"" + path + "\"";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (WavSoundFile::looksLikeWav(bytes))
        return WavSoundFile::fromBytes(std::move(bytes), path, mono, error);
    return BrowserSoundFile::decode(bytes, path, mono, error);
}

std::unique_ptr<SoundFile> BrowserSoundFile::decode(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                                    bool mono, std::string& error)
{
    if (bytes.empty()) {
        error = "sound file \"" + path + "\" holds no sound";
        return nullptr;
    }
    // The bytes are copied before this returns, so the caller's vector may go away while the
    // decoding runs.
    const int id = qel_decode_start(bytes.data(), static_cast<int>(bytes.size()), DECODE_RATE);
    if (id == 0) {
        error = "sound file \"" + path + "\" cannot be decoded: the browser offers no audio decoder";
        return nullptr;
    }
    return std::unique_ptr<SoundFile>(new BrowserSoundFile(id, mono));
}

// Channel count and rate are fixed up front because the base class needs them before the decoding
// has finished.
BrowserSoundFile::BrowserSoundFile(int decodeId, bool mono) : SoundFile(2, mono, DECODE_RATE), decodeId(decodeId) {}

BrowserSoundFile::~BrowserSoundFile()
{
    qel_decode_free(decodeId);
}

bool BrowserSoundFile::decoding() const
{
    return qel_decode_state(decodeId) == DECODING;
}

// Zero frames can mean still decoding, failed or at the end; decoding() singles out the first.
// position never passes the total, so the subtraction cannot wrap: with 1000 frames and position
// 900, a request for 256 gives 100 and the next gives 0.
std::size_t BrowserSoundFile::readFileFrames(std::int16_t* out, std::size_t frames)
{
    if (qel_decode_state(decodeId) != DECODED)
        return 0;
    const auto total = static_cast<std::size_t>(qel_decode_frames(decodeId));
    const std::size_t count = std::min(frames, total - position);
    qel_decode_read(decodeId, out, static_cast<int>(position), static_cast<int>(count));
    position += count;
    return count;
}

bool BrowserSoundFile::rewind()
{
    position = 0;
    return true;
}

}  // namespace QEL::audio
