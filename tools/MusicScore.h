#pragma once

// Music from a text score: instruments (synthesised voices and drums), patterns of
// steps written as a grid, and a song that strings the patterns together. The song
// loops: notes and echoes that run past its end continue at its start.
//
// Lines:
//   tempo <beats per minute>; rate <Hz>; steps <steps per bar>; beats <beats per bar>
//   echo time=<beats> feedback=<0..1>
//   instrument <name> wave= voices= detune=<cents> attack= decay= sustain= release=
//              cutoff= q= filterenv=<octaves> vibrato=<Hz>,<semitones> gain= pan=<-1..1> echo=<send>
//   drum <name> kind=<kick|snare|hat> pitch= decay= gain= pan= echo=
//   pattern <name> bars=<n>
//     <instrument or drum> <step> <step> ... | ...   (lines of one track join up)
//   end
//   song <pattern> <pattern> ...
// Steps of an instrument: a note ("D3", "Bb2", "F#4") or chord ("D3+F3+A3") starts,
// "-" holds, "." releases. Steps of a drum: "x" hit, "X" accented hit, "." or "-" rest.
// "|" separates bars for the reader and is ignored.

#include "tools/Recipe.h"

#include <vector>

namespace QEL::tools {

struct RenderedMusic {
    int rate = 44100;
    std::vector<float> interleaved;  // stereo
};

RenderedMusic renderMusic(const std::vector<RecipeLine>& lines);

}  // namespace QEL::tools
