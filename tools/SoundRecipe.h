#pragma once

// Sound effects and ambient loops as recipes of voices.
//
// Lines:
//   rate <Hz>; length <seconds>; loop <yes|no>; peak <0..1> (the loudest sample);
//   voice <tone|noise> [options]
// Voice options:
//   at=t1,t2,...      start times (default 0); scatter=<n> seed=<s> adds n random starts
//   attack= hold= decay=   envelope (seconds); gain=
//   wave= pitch= pitchto= spread=<semitones>  (tones: an exponential glide over the
//                      envelope; spread detunes each start at random)
//   filter=<lowpass|highpass|bandpass> cutoff= cutoffto= q=
//   wobble=<Hz>,<depth> (amplitude), sweep=<Hz>,<octaves> (cutoff)
//   bed=yes           sounds for the whole length (loops only)
//
// A loop plays seamlessly: voices that run past the end continue at the start, beds
// fade their overrun into their beginning, and wobble and sweep rates are rounded to
// whole cycles per loop.

#include "tools/Recipe.h"

#include <vector>

namespace QEL::tools {

struct RenderedSound {
    int rate = 44100;
    std::vector<float> samples;  // mono
};

RenderedSound renderSound(const std::vector<RecipeLine>& recipe);

}  // namespace QEL::tools
