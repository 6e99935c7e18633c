// The reverb 3-D voices send to in the browser, whose OpenAL has no effects: a Web Audio
// convolver with the room's impulse response (ReverbImpulse), fed from the panners of
// the voices that send to it and playing into the context's output. It joins the node
// graph emscripten's OpenAL builds, so it depends on that library's names for its
// context, sources and panners (kept as they are without closure compilation).
#pragma once

#include <memory>

#include "platform/audio/ReverbProperties.h"

namespace QEL::audio {

class BrowserReverb {
public:
    // Whether the browser offers convolvers.
    static bool available();
    // Null when there is no current context to join. Adds nothing until a first apply.
    static std::unique_ptr<BrowserReverb> create();
    ~BrowserReverb();
    BrowserReverb(const BrowserReverb&) = delete;
    BrowserReverb& operator=(const BrowserReverb&) = delete;

    void apply(const ReverbProperties& properties);
    // Connects the voice's source to the reverb, or disconnects it.
    void send(unsigned source, bool wet);

private:
    explicit BrowserReverb(int id);

    int id;
};

}  // namespace QEL::audio
