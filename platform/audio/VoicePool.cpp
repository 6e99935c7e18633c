/*
 * Hands out voices and packs each one's index and generation into a positive channel number.
 * claim() picks a voice, advances its generation and resets its state; channelOf() then encodes
 * it, and find() decodes the number and rejects an outdated generation. The index is the voice's
 * place in the vector, so voices must not be reordered.
 */
#include "platform/audio/VoicePool.h"

namespace QEL::audio {

namespace {

constexpr int INDEX_BITS = 12;
constexpr std::uint32_t INDEX_MASK = (1u << INDEX_BITS) - 1;
// Generations run from 1 up to this and wrap, keeping channels positive and non-zero.
constexpr std::uint32_t MAX_GENERATION = (1u << (31 - INDEX_BITS)) - 1;

static_assert(VoicePool::MAX_VOICES == 1 << INDEX_BITS);

}  // namespace

VoicePool::VoicePool(const std::vector<unsigned>& sources)
{
    for (unsigned source : sources) {
        if (voices.size() == MAX_VOICES)
            break;
        voices.push_back(Voice{.source = source});
    }
}

Voice* VoicePool::claim(Voice::Use use, const std::function<bool(const Voice&)>& sounding)
{
    Voice* voice = pickVoice(sounding);
    if (!voice)
        return nullptr;
    // Wrapping to 1 rather than 0 keeps voice 0 from getting channel 0, which find() rejects.
    voice->generation = voice->generation == MAX_GENERATION ? 1 : voice->generation + 1;
    voice->use = use;
    voice->looping = false;
    voice->is3D = false;
    voice->sample = 0;
    voice->stream = 0;
    voice->startOrder = nextStartOrder++;
    return voice;
}

Voice* VoicePool::pickVoice(const std::function<bool(const Voice&)>& sounding)
{
    Voice* oldest = nullptr;
    for (Voice& voice : voices) {
        if (voice.use == Voice::Use::idle)
            return &voice;
        if (voice.use != Voice::Use::sample)
            continue;
        // The first idle or ended voice in the vector is taken at once; a playing one is given up
        // only when the whole scan finds neither.
        if (!sounding(voice))
            return &voice;
        if (!voice.looping && (!oldest || voice.startOrder < oldest->startOrder))
            oldest = &voice;
    }
    return oldest;
}

Channel VoicePool::channelOf(const Voice& voice) const
{
    // The index comes from the address, so `voice` must be the pool's own element and not a copy.
    const auto index = static_cast<std::uint32_t>(&voice - voices.data());
    // Voice 5 in generation 3 gives 3 * 4096 + 5 = 12293, which find() splits back into 5 and 3.
    return static_cast<Channel>((voice.generation << INDEX_BITS) | index);
}

Voice* VoicePool::find(Channel channel)
{
    if (channel <= 0)
        return nullptr;
    const auto bits = static_cast<std::uint32_t>(channel);
    const std::uint32_t index = bits & INDEX_MASK;
    if (index >= voices.size())
        return nullptr;
    Voice& voice = voices[index];
    return voice.generation == (bits >> INDEX_BITS) && voice.use != Voice::Use::idle ? &voice : nullptr;
}

}  // namespace QEL::audio
