// Level sources of any text through the level compiler and the scene writer, with the
// game's material library: a scene comes out or a ContentError names what is wrong.
#include "tools/ContentError.h"
#include "tools/LevelCompiler.h"
#include "tools/SceneWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QEL::tools;
    static const MaterialLibrary materials = MaterialLibrary::read(QEL_SOURCE_DIR "/content/materials.txt");
    try {
        encodeScene(
            compileLevel(parseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz"), materials));
    } catch (const ContentError&) {}
    return 0;
}
