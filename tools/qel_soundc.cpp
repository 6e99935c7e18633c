// Synthesises a sound effect or ambient loop from a recipe in content/sounds:
//   qel_soundc <recipe> <output .wav>

#include "tools/AudioFiles.h"
#include "tools/ContentError.h"
#include "tools/SoundRecipe.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace QEL::tools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: qel_soundc <recipe> <output.wav>\n");
        return 2;
    }
    try {
        RenderedSound sound = renderSound(readRecipe(argv[1]));
        writeWav(argv[2], sound.samples, sound.rate, 1);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "qel_soundc: %s\n", e.what());
        return 1;
    }
    return 0;
}
