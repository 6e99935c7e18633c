/*
 * Renders a sound recipe into mono samples. renderSound reads the global lines, then builds a
 * Voice from each voice line and lets it add its starts to one shared buffer, and finally scales
 * the buffer to the wanted peak. A Voice parses its options once in the constructor; mixInto then
 * renders each start through synthesise, as an enveloped event or as a bed. Randomness comes from
 * the seed, so a recipe gives the same sound on each run.
 */
#include "tools/SoundRecipe.h"

#include "tools/ContentError.h"
#include "tools/Noise.h"
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace QEL::tools {

namespace {

constexpr float twoPi = 6.28318531f;
constexpr float bedFade = 0.25f;  // seconds of overrun faded into a bed's start

// With a depth of 0 the value is 0, which leaves both the amplitude and the cutoff formula in
// synthesise at a factor of 1.
struct Modulation {
    float rate = 0.0f, depth = 0.0f;
    float at(float t) const { return depth == 0.0f ? 0.0f : std::sin(twoPi * rate * t); }
};

// Splits a comma-separated option into numbers. An empty item, as in "1,,2", reaches parseNumber
// and fails, and the error is raised again through the line because parseNumber knows just the
// key.
std::vector<float> parseList(const RecipeLine& line, const std::string& key)
{
    std::vector<float> values;
    std::stringstream text(line.text(key));
    std::string item;
    while (std::getline(text, item, ',')) {
        try {
            values.push_back(parseNumber(item, key));
        } catch (const ContentError& e) {
            line.fail(e.what());
        }
    }
    return values;
}

Modulation parseModulation(const RecipeLine& line, const std::string& key, float loopLength)
{
    if (!line.has(key))
        return {};
    std::vector<float> values = parseList(line, key);
    if (values.size() != 2)
        line.fail(key + " needs a rate and a depth");
    float rate = values[0];
    if (loopLength > 0.0f)
        rate = std::max(1.0f, std::round(rate * loopLength)) / loopLength;
    return {rate, values[1]};
}

// One voice line, ready to be mixed. loopLength_ doubles as the loop flag: 0 stands for a sound
// that does not loop.
class Voice {
public:
    Voice(const RecipeLine& line, int rate, float length, bool loop)
        : rate_(float(rate)), loopLength_(loop ? length : 0.0f)
    {
        line.allowOnly({"at", "scatter", "seed", "attack", "hold", "decay", "gain", "wave", "pitch", "pitchto",
                        "spread", "filter", "cutoff", "cutoffto", "q", "wobble", "sweep", "bed"});
        const std::string& type = line.word(1);
        if (type != "tone" && type != "noise")
            line.fail("a voice is a tone or noise");
        tone_ = type == "tone";
        bed_ = line.text("bed", "no") == "yes";
        if (bed_ && !loop)
            line.fail("bed=yes needs loop yes");
        envelope_ = {line.number("attack", 0.005f), line.number("hold", 0.0f), line.number("decay", 0.2f)};
        gain_ = line.number("gain", 1.0f);
        try {
            wave_ = parseWave(line.text("wave", "sine"));
            filterKind_ = parseFilter(line.text("filter", "none"));
        } catch (const ContentError& e) {
            line.fail(e.what());
        }
        pitch_ = line.number("pitch", 440.0f);
        // The end values default to the start values, which turns glide into a constant.
        pitchTo_ = line.number("pitchto", pitch_);
        cutoff_ = line.number("cutoff", 1000.0f);
        cutoffTo_ = line.number("cutoffto", cutoff_);
        q_ = line.number("q", 0.707f);
        spread_ = line.number("spread", 0.0f);
        wobble_ = parseModulation(line, "wobble", loopLength_);
        sweep_ = parseModulation(line, "sweep", loopLength_);
        // Scattered starts are added to this list, so scatter=3 without "at" gives four starts,
        // the first at 0.
        starts_ = line.has("at") ? parseList(line, "at") : std::vector<float>{0.0f};
        // The line number as default seed makes voices without a seed differ from each other. It
        // also means that moving such a line changes its sound.
        seed_ = uint32_t(line.integer("seed", line.lineNumber));
        for (int k = 0; k < line.integer("scatter", 0); ++k)
            starts_.push_back(hashUnit(seed_, k) * length);
    }

    // Adds every start of the voice; samples past the end wrap to the start in a loop.
    void mixInto(std::vector<float>& out) const
    {
        for (size_t k = 0; k < starts_.size(); ++k) {
            // Detune is a frequency factor within plus or minus spread semitones; a hash of 1 with
            // spread=12 gives 2^1, an octave up. Using seed_ + 1 keeps these draws apart from
            // those that placed the scattered starts.
            float detune = std::pow(2.0f, spread_ * (2.0f * hashUnit(seed_ + 1, int(k)) - 1.0f) / 12.0f);
            std::vector<float> sound = bed_ ? renderBed(k) : renderEvent(k, detune);
            auto first = long(std::lround(starts_[k] * rate_));
            for (size_t i = 0; i < sound.size(); ++i) {
                // In a loop the modulo wraps a tail as often as needed, even if the event is
                // longer than the loop. Otherwise samples past the end are dropped.
                long at = first + long(i);
                if (loopLength_ > 0.0f)
                    at %= long(out.size());
                if (at < long(out.size()))
                    out[size_t(at)] += sound[i];
            }
        }
    }

private:
    float rate_, loopLength_;
    bool tone_ = true, bed_ = false;
    Envelope envelope_;
    float gain_ = 1.0f;
    Wave wave_ = Wave::Sine;
    FilterKind filterKind_ = FilterKind::None;
    float pitch_, pitchTo_, cutoff_, cutoffTo_, q_, spread_;
    Modulation wobble_, sweep_;
    std::vector<float> starts_;
    uint32_t seed_;

    // Moves by equal ratios in equal times: from 200 to 800 the halfway value is 400. The clamp
    // holds the end value once the duration is over.
    float glide(float from, float to, float t, float duration) const
    {
        return from * std::pow(to / from, std::clamp(t / duration, 0.0f, 1.0f));
    }

    // One voice sample stream of the given duration; `level(t)` shapes its amplitude.
    template <typename Level>
    std::vector<float> synthesise(size_t index, float duration, float detune, Level level) const
    {
        // Adding the start's index gives each start its own noise instead of a repeated copy.
        NoiseSource noise(seed_ * 31u + uint32_t(index));
        Filter filter(filterKind_, rate_, q_);
        std::vector<float> samples(size_t(duration * rate_));
        double phase = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            float t = float(i) / rate_;
            float source;
            if (tone_) {
                source = waveAt(wave_, float(phase));
                // Phase is accumulated step by step because the frequency changes during a glide;
                // computing it as frequency times t would give wrong pitches. Wrapping it to 0..1
                // keeps its precision over long sounds.
                phase += glide(pitch_, pitchTo_, t, duration) * detune / rate_;
                phase -= std::floor(phase);
            } else {
                source = noise.next();
            }
            // Sweep depth counts octaves, so a depth of 1 moves the cutoff between half and double
            // its value.
            float cutoff = glide(cutoff_, cutoffTo_, t, duration) * std::pow(2.0f, sweep_.depth * sweep_.at(t));
            // Wobble just lowers the level: a depth of 0.5 swings the factor between 1 and 0.5.
            float amplitude = gain_ * level(t) * (1.0f - wobble_.depth * (0.5f + 0.5f * wobble_.at(t)));
            samples[i] = filter.process(source, cutoff) * amplitude;
        }
        return samples;
    }

    std::vector<float> renderEvent(size_t index, float detune) const
    {
        return synthesise(index, envelope_.length(), detune, [this](float t) { return envelope_.at(t); });
    }

    // A bed covers the loop plus an overrun that is faded into its own beginning, so the
    // seam at the loop point continues the sound without a jump.
    std::vector<float> renderBed(size_t index) const
    {
        // Beds ignore the envelope and detune. A 2 s loop at 44100 Hz renders 99225 samples, of
        // which 88200 are kept and 11025 are the overrun.
        std::vector<float> sound = synthesise(index, loopLength_ + bedFade, 1.0f, [](float) { return 1.0f; });
        size_t length = size_t(loopLength_ * rate_), fade = sound.size() - length;
        for (size_t i = 0; i < fade; ++i) {
            float t = float(i) / float(fade);
            // At i = 0 the result is purely sound[length], the sample that follows the last one
            // kept, which makes the wrap continuous. The square roots make the two weights'
            // squares add up to 1, so the noise level does not dip during the fade.
            sound[i] = sound[i] * std::sqrt(t) + sound[length + i] * std::sqrt(1.0f - t);
        }
        sound.resize(length);
        return sound;
    }
};

}  // namespace

RenderedSound renderSound(const std::vector<RecipeLine>& recipe)
{
    allowKeywords(recipe, {"rate", "length", "loop", "peak", "voice"});
    RenderedSound sound;
    sound.rate = int(requireLine(recipe, "rate").wordNumber(1));
    float length = requireLine(recipe, "length").wordNumber(1);
    const RecipeLine* loopLine = findLine(recipe, "loop");
    bool loop = loopLine && loopLine->word(1) == "yes";
    const RecipeLine* peakLine = findLine(recipe, "peak");
    float peak = peakLine ? peakLine->wordNumber(1) : 0.9f;
    if (sound.rate < 8000 || length <= 0.0f)
        throw ContentError("a sound needs a rate of at least 8000 and a length");

    // The buffer has its final size before mixing, since mixInto wraps or cuts at out.size().
    sound.samples.assign(size_t(length * float(sound.rate)), 0.0f);
    for (const RecipeLine& line : recipe)
        if (line.keyword() == "voice")
            Voice(line, sound.rate, length, loop).mixInto(sound.samples);

    float loudest = 0.0f;
    for (float s : sound.samples)
        loudest = std::max(loudest, std::fabs(s));
    // This also protects the division by loudest below.
    if (loudest == 0.0f)
        throw ContentError("the sound is silent");
    // Scaling comes after all voices are summed, so their gains matter only relative to each
    // other. A loudest sample of 1.8 with peak 0.9 halves everything; a quiet mix is raised.
    for (float& s : sound.samples)
        s *= peak / loudest;
    return sound;
}

}  // namespace QEL::tools
