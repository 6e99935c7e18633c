// Compiles a level source into a scene file:
//   qel_levelc <level source> <material library> <output .qel3d>

#include "tools/ContentError.h"
#include "tools/LevelCompiler.h"
#include "tools/SceneWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace QEL::tools;
    if (argc != 4) {
        std::fprintf(stderr, "usage: qel_levelc <level source> <material library> <output>\n");
        return 2;
    }
    try {
        SceneData scene = compileLevel(readLevel(argv[1]), MaterialLibrary::read(argv[2]));
        writeBinaryFile(argv[3], encodeScene(scene));
    } catch (const ContentError& e) {
        std::fprintf(stderr, "qel_levelc: %s\n", e.what());
        return 1;
    }
    return 0;
}
