// Renders a song from a score in content/music to MP3:
//   qel_musicc <score> <output .mp3>

#include "tools/AudioFiles.h"
#include "tools/ContentError.h"
#include "tools/MusicScore.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace QEL::tools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: qel_musicc <score> <output.mp3>\n");
        return 2;
    }
    try {
        RenderedMusic music = renderMusic(readRecipe(argv[1]));
        writeMp3(argv[2], music.interleaved, music.rate, 2, 0.75);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "qel_musicc: %s\n", e.what());
        return 1;
    }
    return 0;
}
