/*
 * Turns the lines of a text score into a looping stereo buffer. parseScore collects settings,
 * instruments and patterns, and only then expands the song line into timed events, since tempo and
 * step counts may follow the patterns. renderMusic synthesises each event separately with
 * renderNote or renderDrum, mixes it in at its start time and adds a share to a mono echo send.
 * addEcho needs that send complete, so it follows the mixing, and normalising comes last to cover
 * the echo too.
 */
#include "tools/MusicScore.h"

#include "tools/ContentError.h"
#include "tools/Noise.h"
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace QEL::tools {

namespace {

constexpr float twoPi = 6.28318531f;

enum class DrumKind { Kick, Snare, Hat };

struct Instrument {
    bool drum = false;
    Wave wave = Wave::Saw;
    int voices = 1;
    float detune = 0.0f;  // cents between the outermost unison voices
    float attack = 0.01f, decay = 0.3f, sustain = 0.7f, release = 0.3f;
    float cutoff = 2000.0f, q = 0.707f, filterEnv = 0.0f;
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;
    DrumKind kind = DrumKind::Kick;
    float pitch = 60.0f;
    float gain = 0.5f, pan = 0.0f, echo = 0.0f;
};

struct NoteEvent {
    // Points into Score::instruments. Map elements stay put when others are added or the map is
    // moved, but a copied Score would have events pointing into the original.
    const Instrument* instrument;
    std::vector<float> frequencies;  // empty for drums
    double start, gate;              // seconds
    float velocity;
};

struct Score {
    float tempo = 120.0f;
    int rate = 44100, steps = 16, beats = 4;
    float echoTime = 0.75f, echoFeedback = 0.3f;
    std::map<std::string, Instrument> instruments;
    std::vector<NoteEvent> events;
    double length = 0.0;

    // A bar's length divided by its steps: tempo 120, 4 beats and 16 steps give 0.5 * 4 / 16 =
    // 0.125 s.
    double stepSeconds() const { return 60.0 / tempo * beats / steps; }
};

std::pair<float, float> parsePair(const RecipeLine& line, const std::string& key)
{
    std::stringstream text(line.text(key));
    std::string a, b;
    if (!std::getline(text, a, ',') || !std::getline(text, b, ','))
        line.fail(key + " needs two numbers");
    try {
        return {parseNumber(a, key), parseNumber(b, key)};
    } catch (const ContentError& e) {
        line.fail(e.what());
    }
}

// Options left out keep the struct's defaults, except a drum's kind, which is required. Drums and
// voices allow different options, so cutoff on a drum is an error.
Instrument parseInstrument(const RecipeLine& line)
{
    Instrument in;
    in.drum = line.keyword() == "drum";
    in.gain = line.number("gain", in.gain);
    in.pan = line.number("pan", 0.0f);
    in.echo = line.number("echo", 0.0f);
    if (in.drum) {
        line.allowOnly({"kind", "pitch", "decay", "gain", "pan", "echo"});
        const std::string& kind = line.text("kind");
        if (kind == "kick")
            in.kind = DrumKind::Kick;
        else if (kind == "snare")
            in.kind = DrumKind::Snare;
        else if (kind == "hat")
            in.kind = DrumKind::Hat;
        else
            line.fail("drum kind must be kick, snare or hat");
        in.pitch = line.number("pitch", 60.0f);
        in.decay = line.number("decay", 0.3f);
        return in;
    }
    line.allowOnly({"wave", "voices", "detune", "attack", "decay", "sustain", "release", "cutoff", "q", "filterenv",
                    "vibrato", "gain", "pan", "echo"});
    try {
        in.wave = parseWave(line.text("wave", "saw"));
    } catch (const ContentError& e) {
        line.fail(e.what());
    }
    // At least one voice, since renderNote divides by the root of the number of phases.
    in.voices = std::max(1, line.integer("voices", 1));
    in.detune = line.number("detune", 0.0f);
    in.attack = line.number("attack", in.attack);
    in.decay = line.number("decay", in.decay);
    in.sustain = line.number("sustain", in.sustain);
    in.release = line.number("release", in.release);
    in.cutoff = line.number("cutoff", in.cutoff);
    in.q = line.number("q", in.q);
    in.filterEnv = line.number("filterenv", 0.0f);
    if (line.has("vibrato"))
        std::tie(in.vibratoRate, in.vibratoDepth) = parsePair(line, "vibrato");
    return in;
}

std::vector<float> parseChord(const RecipeLine& line, const std::string& token)
{
    std::vector<float> frequencies;
    std::stringstream text(token);
    std::string note;
    while (std::getline(text, note, '+')) {
        try {
            frequencies.push_back(noteFrequency(note));
        } catch (const ContentError& e) {
            line.fail(e.what());
        }
    }
    return frequencies;
}

// The steps of one pattern, per track, in the order written.
struct Pattern {
    int bars = 1;
    std::map<std::string, std::vector<std::pair<std::string, const RecipeLine*>>> tracks;
};

// Appends the events of one playing of the pattern, beginning at `start` seconds. A note opens one
// step long and each "-" directly after it adds a step: with steps of 0.125 s, "D3 - - ." gets a
// gate of 0.375 s.
void addPatternEvents(Score& score, const Pattern& pattern, double start)
{
    double step = score.stepSeconds();
    for (const auto& [name, steps] : pattern.tracks) {
        const Instrument& instrument = score.instruments.at(name);
        constexpr size_t none = ~size_t(0);
        // An index, because push_back may move the events. It starts afresh for each track and
        // each playing, so a leading "-" does not extend a note of the previous pattern.
        size_t open = none;  // the sounding note, still being held
        for (size_t k = 0; k < steps.size(); ++k) {
            const auto& [token, line] = steps[k];
            double time = start + double(k) * step;
            if (token == "-") {
                if (open != none)
                    score.events[open].gate += step;
                continue;
            }
            // Any token but "-" ends the held note. A drum hit leaves this at none, so "-" after
            // it is a rest.
            open = none;
            if (token == ".")
                continue;
            if (instrument.drum) {
                if (token != "x" && token != "X")
                    line->fail("a drum step is x, X, - or .");
                score.events.push_back({&instrument, {}, time, step, token == "X" ? 1.0f : 0.6f});
            } else {
                open = score.events.size();
                score.events.push_back({&instrument, parseChord(*line, token), time, step, 1.0f});
            }
        }
    }
}

// An instrument must be declared before a pattern that uses it. Tempo, rate, steps and beats hold
// for the whole song; the last value given wins.
Score parseScore(const std::vector<RecipeLine>& lines)
{
    Score score;
    std::map<std::string, Pattern> patterns;
    const RecipeLine* songLine = nullptr;
    Pattern* current = nullptr;
    for (const RecipeLine& line : lines) {
        const std::string& key = line.keyword();
        if (current) {
            if (key == "end") {
                current = nullptr;
            } else if (!score.instruments.count(key)) {
                line.fail("unknown instrument '" + key + "'");
            } else {
                auto& track = current->tracks[key];
                for (size_t i = 1; i < line.words.size(); ++i)
                    if (line.words[i] != "|")
                        track.push_back({line.words[i], &line});
            }
            continue;
        }
        if (key == "tempo")
            score.tempo = line.wordNumber(1);
        else if (key == "rate")
            score.rate = int(line.wordNumber(1));
        else if (key == "steps")
            score.steps = int(line.wordNumber(1));
        else if (key == "beats")
            score.beats = int(line.wordNumber(1));
        else if (key == "echo") {
            line.allowOnly({"time", "feedback"});
            score.echoTime = line.number("time");
            score.echoFeedback = line.number("feedback");
        } else if (key == "instrument" || key == "drum") {
            if (!score.instruments.emplace(line.word(1), parseInstrument(line)).second)
                line.fail("'" + line.word(1) + "' is defined twice");
        } else if (key == "pattern") {
            current = &patterns[line.word(1)];
            current->bars = line.integer("bars", 1);
        } else if (key == "song") {
            songLine = &line;
        } else {
            line.fail("unknown score line '" + key + "'");
        }
    }
    if (current)
        throw ContentError("a pattern is not closed by 'end'");
    if (!songLine)
        throw ContentError("the score has no song line");

    // Events point into the instrument map, which no longer changes.
    for (size_t i = 1; i < songLine->words.size(); ++i) {
        auto it = patterns.find(songLine->words[i]);
        if (it == patterns.end())
            songLine->fail("unknown pattern '" + songLine->words[i] + "'");
        // Each track must fill the pattern exactly: 2 bars of 16 steps need 32 tokens, not
        // counting "|". A pattern without tracks passes and adds silence of its length.
        size_t expected = size_t(it->second.bars) * size_t(score.steps);
        for (const auto& [name, steps] : it->second.tracks)
            if (steps.size() != expected)
                songLine->fail("pattern '" + it->first + "' track '" + name + "' has " + std::to_string(steps.size()) +
                               " steps, not " + std::to_string(expected));
        addPatternEvents(score, it->second, score.length);
        score.length += double(expected) * score.stepSeconds();
    }
    return score;
}

std::vector<float> renderNote(const NoteEvent& note, float rate, uint32_t seed)
{
    const Instrument& in = *note.instrument;
    float tail = in.release;
    auto count = size_t((note.gate + tail) * rate);
    std::vector<float> out(count, 0.0f);
    Filter filter(FilterKind::Lowpass, rate, in.q);
    // One phase per frequency and voice, in cycles from 0 to 1. Hashed starting points keep the
    // voices from starting in step, yet repeat for the same seed.
    std::vector<double> phases;
    for (size_t f = 0; f < note.frequencies.size() * size_t(in.voices); ++f)
        phases.push_back(hashUnit(seed, int(f)));
    // Voices out of step add up by power, not amplitude, hence the root: a three-note chord with
    // three voices per note is scaled by 1/3.
    float voiceGain = 1.0f / std::sqrt(float(phases.size()));
    float releaseLevel = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / rate;
        float level;
        if (t < note.gate) {
            // A linear rise to 1, then an exponential fall towards sustain: with sustain 0.7 the
            // level one decay time after the peak is 0.7 + 0.3 * 0.37 = 0.81. An attack of 0 skips
            // the first branch and its division.
            level = t < in.attack
                        ? t / in.attack
                        : in.sustain + (1.0f - in.sustain) * std::exp(-(t - in.attack) / std::max(in.decay, 1e-3f));
            // Remembered so that the release fades from the level actually reached, even in
            // mid-attack; a jump here would click.
            releaseLevel = level;
        } else {
            level = releaseLevel * std::exp(-5.0f * (t - float(note.gate)) / std::max(in.release, 1e-3f));
        }
        float vibrato = std::pow(2.0f, in.vibratoDepth * std::sin(twoPi * in.vibratoRate * t) / 12.0f);
        float sum = 0.0f;
        size_t v = 0;
        for (float frequency : note.frequencies)
            for (int u = 0; u < in.voices; ++u, ++v) {
                // Spreads the voices evenly around the written pitch: detune 10 with three voices
                // gives -5, 0 and 5 cents. A single voice would divide by zero, so it gets no
                // spread.
                float spread = in.voices > 1 ? (float(u) / float(in.voices - 1) - 0.5f) * in.detune : 0.0f;
                sum += waveAt(in.wave, float(phases[v]));
                phases[v] += frequency * vibrato * std::pow(2.0f, spread / 1200.0f) / rate;
                phases[v] -= std::floor(phases[v]);
            }
        // The filter opens with the envelope: cutoff 2000 and filterenv 2 give 8000 Hz at level 1
        // and 4000 Hz at level 0.5.
        float cutoff = in.cutoff * std::pow(2.0f, in.filterEnv * level);
        out[i] = filter.process(sum * voiceGain, cutoff) * level * in.gain * note.velocity;
    }
    return out;
}

// The length comes from decay alone and the event's gate is not used, so the tempo does not alter
// the sound. The envelope ends at exp(-5), about 0.007.
std::vector<float> renderDrum(const NoteEvent& note, float rate, uint32_t seed)
{
    const Instrument& in = *note.instrument;
    auto count = size_t(in.decay * rate);
    std::vector<float> out(count);
    NoiseSource noise(seed);
    Filter filter(in.kind == DrumKind::Hat ? FilterKind::Highpass : FilterKind::Bandpass, rate,
                  in.kind == DrumKind::Hat ? 0.7f : 0.8f);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / rate;
        float env = std::exp(-5.0f * t / in.decay);
        float value = 0.0f;
        switch (in.kind) {
        case DrumKind::Kick: {
            // A falling sine: the skin's pitch drops quickly after the strike.
            float pitch = in.pitch * (1.0f + 2.0f * std::exp(-t / 0.03f));
            // The phase accumulates because the pitch changes: with pitch 60 it starts at 180 Hz
            // and is near 104 Hz after 0.03 s. The noise is a click lasting a few milliseconds.
            value = std::sin(twoPi * float(phase)) * env + noise.next() * std::exp(-t / 0.004f) * 0.3f;
            phase += pitch / rate;
            break;
        }
        case DrumKind::Snare:
            value = filter.process(noise.next(), 2200.0f) * env * 1.5f + std::sin(twoPi * float(phase)) * env * 0.5f;
            phase += in.pitch / rate;
            break;
        case DrumKind::Hat:
            value = filter.process(noise.next(), 7000.0f) * env;
            break;
        }
        out[i] = value * in.gain * note.velocity;
    }
    return out;
}

// A feedback delay run twice round the loop so that echoes of the song's end sound at
// its start, as they will when it repeats.
void addEcho(std::vector<float>& stereo, const std::vector<float>& send, const Score& score)
{
    size_t frames = send.size();
    auto delay = size_t(score.echoTime * 60.0 / score.tempo * score.rate);
    // With a delay of 0 each sample would read itself, and one longer than the song would
    // underflow the unsigned index below. Such settings add no echo.
    if (delay == 0 || delay >= frames)
        return;
    // In the first pass the reads that wrap round find zeros; in the second they find the tail
    // left by the first.
    std::vector<float> line(frames, 0.0f);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i)
            line[i] = send[i] + score.echoFeedback * line[(i + frames - delay) % frames];
    // The echo leans to the sides alternately so that it widens the sound.
    for (size_t i = 0; i < frames; ++i) {
        float echo = line[(i + frames - delay) % frames];
        stereo[2 * i] += echo * 0.7f;
        // Half the delay on the right puts its repeats midway between those on the left.
        stereo[2 * i + 1] += line[(i + frames - delay / 2) % frames] * 0.7f;
    }
}

}  // namespace

RenderedMusic renderMusic(const std::vector<RecipeLine>& lines)
{
    Score score = parseScore(lines);
    auto frames = size_t(score.length * score.rate);
    if (frames == 0)
        throw ContentError("the song is empty");
    std::vector<float> stereo(2 * frames, 0.0f), send(frames, 0.0f);
    float rate = float(score.rate);
    for (size_t e = 0; e < score.events.size(); ++e) {
        const NoteEvent& note = score.events[e];
        // The event's index is its seed, so repeated notes differ in phase or noise while the
        // whole song renders the same each time.
        std::vector<float> sound =
            note.instrument->drum ? renderDrum(note, rate, uint32_t(e)) : renderNote(note, rate, uint32_t(e));
        // Equal-power panning: pan -1 is the left side alone, 0 gives about 0.707 on both, 1 is
        // the right alone. The squares sum to 1, so loudness stays even.
        float angle = (note.instrument->pan + 1.0f) * 0.25f * 3.14159265f;
        float left = std::cos(angle), right = std::sin(angle);
        auto first = size_t(std::llround(note.start * score.rate));
        for (size_t i = 0; i < sound.size(); ++i) {
            size_t at = (first + i) % frames;  // the song loops
            stereo[2 * at] += sound[i] * left;
            stereo[2 * at + 1] += sound[i] * right;
            send[at] += sound[i] * note.instrument->echo;
        }
    }
    addEcho(stereo, send, score);
    float loudest = 0.0f;
    for (float s : stereo)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest == 0.0f)
        throw ContentError("the song is silent");
    // Brings the peak to 0.89, about 1 dB below full scale, so only the proportions between the
    // instruments' gains matter.
    for (float& s : stereo)
        s *= 0.89f / loudest;
    return {score.rate, std::move(stereo)};
}

}  // namespace QEL::tools
