// Builds one output of a model recipe in content/models:
//   qel_modelc <recipe> pose <pose name> <output .qel3d/.QEL3D>
//   qel_modelc <recipe> map <diffuse|normal|specular|emissive> <output .tga>
//   qel_modelc <recipe> icon <size in pixels> <output .png>

#include "tools/ContentError.h"
#include "tools/ModelRecipe.h"
#include "tools/SceneWriter.h"
#include "tools/TextureWriters.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace QEL::tools;
    std::string what = argc == 5 ? argv[2] : "";
    if (what != "pose" && what != "map" && what != "icon") {
        std::fprintf(stderr, "usage: qel_modelc <recipe> pose <name> <output> | <recipe> map <map> <output> |"
                             " <recipe> icon <size> <output>\n");
        return 2;
    }
    try {
        ModelRecipe model(readRecipe(argv[1]));
        if (what == "pose")
            writeBinaryFile(argv[4], encodeScene(model.buildPose(argv[3])));
        else if (what == "map")
            writeTexture(model.atlasMap(argv[3]), argv[4]);
        else
            writePng(model.icon(int(parseNumber(argv[3], "icon size"))), argv[4]);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "qel_modelc: %s\n", e.what());
        return 1;
    }
    return 0;
}
