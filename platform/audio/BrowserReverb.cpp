/*
 * Adds a room reverb to the audio graph that emscripten's OpenAL builds, using an input gain that
 * feeds a convolver. Both nodes live in Module.qelReverbs on the JavaScript side, and the C++
 * object holds only the id that finds them. create needs a current OpenAL context; apply then
 * gives the convolver an impulse response, and send links or unlinks one voice's panner. The
 * destructor detaches the nodes and drops their entry.
 */
#include "platform/audio/BrowserReverb.h"

#include <emscripten.h>

#include "platform/audio/ReverbImpulse.h"

namespace QEL::audio {

namespace {

EM_JS(int, qel_reverb_available, (), { return typeof ConvolverNode != 'undefined' ? 1 : 0; });

// Ids start at 1, which leaves 0 to mean that there is no context to join. Normalizing is off so
// that the response keeps the level it was computed with.
EM_JS(int, qel_reverb_create, (), {
    const ctx = AL.currentCtx;
    if (!ctx || typeof ctx.audioCtx.createConvolver != 'function')
        return 0;
    const reverbs = Module.qelReverbs || (Module.qelReverbs = {next : 1, items : {}});
    const input = ctx.audioCtx.createGain();
    const convolver = ctx.audioCtx.createConvolver();
    convolver.normalize = false;
    input.connect(convolver);
    convolver.connect(ctx.gain);
    const id = reverbs.next++;
    reverbs.items[id] = {ctx : ctx, input : input, convolver : convolver};
    return id;
});

// Web Audio refuses a convolver buffer whose rate differs from the context's, so the response must
// be made at this rate.
EM_JS(int, qel_reverb_rate, (int id), { return Module.qelReverbs.items[id].ctx.audioCtx.sampleRate; });

// The pointers are byte addresses while HEAPF32 counts floats, hence the shift: address 4096 is
// index 1024. copyToChannel copies, so the C++ arrays need to live only until this returns.
EM_JS(void, qel_reverb_set, (int id, const float* left, const float* right, int frames, int rate), {
    const reverb = Module.qelReverbs.items[id];
    const buffer = reverb.ctx.audioCtx.createBuffer(2, frames, rate);
    buffer.copyToChannel(HEAPF32.subarray(left >> 2, (left >> 2) + frames), 0);
    buffer.copyToChannel(HEAPF32.subarray(right >> 2, (right >> 2) + frames), 1);
    reverb.convolver.buffer = buffer;
});

// A panner is made for a source when it is given a mono buffer, and dropped (with its
// connections) for a stereo one; the send is marked on the panner it was made from.
// (Loose equality in these bridges: the C++ formatter would split a strict one.)
EM_JS(void, qel_reverb_send, (int id, int source, int wet), {
    const reverb = Module.qelReverbs.items[id];
    const src = reverb.ctx.sources[source];
    if (!src || !src.panner)
        return;
    const sending = src.panner.qelReverb == reverb.input;
    if (wet && !sending) {
        src.panner.connect(reverb.input);
        src.panner.qelReverb = reverb.input;
    } else if (!wet && sending) {
        // Disconnecting a node that is not connected throws, so this runs only when the mark says
        // the link exists.
        src.panner.disconnect(reverb.input);
        src.panner.qelReverb = null;
    }
});

EM_JS(void, qel_reverb_free, (int id), {
    const reverb = Module.qelReverbs.items[id];
    reverb.input.disconnect();
    reverb.convolver.disconnect();
    delete Module.qelReverbs.items[id];
});

}  // namespace

bool BrowserReverb::available()
{
    return qel_reverb_available() != 0;
}

std::unique_ptr<BrowserReverb> BrowserReverb::create()
{
    const int id = qel_reverb_create();
    return id == 0 ? nullptr : std::unique_ptr<BrowserReverb>(new BrowserReverb(id));
}

BrowserReverb::BrowserReverb(int id) : id(id) {}

BrowserReverb::~BrowserReverb()
{
    qel_reverb_free(id);
}

void BrowserReverb::apply(const ReverbProperties& properties)
{
    const ImpulseResponse response = ReverbImpulse::make(properties, qel_reverb_rate(id));
    qel_reverb_set(id, response.left.data(), response.right.data(), static_cast<int>(response.left.size()),
                   response.rate);
}

void BrowserReverb::send(unsigned source, bool wet)
{
    qel_reverb_send(id, static_cast<int>(source), wet ? 1 : 0);
}

}  // namespace QEL::audio
