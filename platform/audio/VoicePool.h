// The voices of an output and the channel numbers that name them. A channel carries
// its voice's index and the voice's generation, which changes whenever the voice is
// given to a new sound, so a channel kept from an earlier sound no longer matches.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/Types.h"

namespace QEL::audio {

struct Voice {
    enum class Use { idle, sample, stream };

    unsigned source = 0;  // the output's own voice object
    std::uint32_t generation = 0;
    Use use = Use::idle;
    bool looping = false;
    bool is3D = false;
    SampleHandle sample = 0;
    StreamHandle stream = 0;
    std::uint64_t startOrder = 0;
};

class VoicePool {
public:
    static constexpr int MAX_VOICES = 4096;

    explicit VoicePool(const std::vector<unsigned>& sources);

    // A voice for a new sound: an idle one, else the one that has played a non-looping
    // sample for longest; null when every voice loops or streams. Voices whose sample
    // has ended (`sounding` false) count as idle. The voice is marked with `use`, a new
    // generation and start order; the caller sets it up.
    Voice* claim(Voice::Use use, const std::function<bool(const Voice&)>& sounding);

    Channel channelOf(const Voice& voice) const;
    // Null for a channel that names no voice or an earlier sound of its voice.
    Voice* find(Channel channel);

    std::vector<Voice>& all() { return voices; }

private:
    Voice* pickVoice(const std::function<bool(const Voice&)>& sounding);

    std::vector<Voice> voices;
    std::uint64_t nextStartOrder = 0;
};

}  // namespace QEL::audio
