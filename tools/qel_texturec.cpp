// Generates one texture from a recipe in content/textures:
//   qel_texturec <recipe> <output .tga or .qel.texture> [variant] [--fonts=<folder>]
// Recipes that draw text name a font file in the font folder.
// The recipe's "kind" line chooses the generator; the variant picks one of several
// outputs of a recipe (a material's diffuse, normal, specular or emissive map; an
// explosion's frame number).

#include "tools/ContentError.h"
#include "tools/EffectTextures.h"
#include "tools/MaterialTextures.h"
#include "tools/MenuTextures.h"
#include "tools/TextureWriters.h"

#include <cstdio>
#include <string>

namespace {

using namespace QEL::tools;

Image generate(const std::vector<RecipeLine>& recipe, const std::string& variant, const std::string& fonts)
{
    const std::string& kind = requireLine(recipe, "kind").word(1);
    if (kind == "material")
        return MaterialTextures(recipe).make(variant);
    if (kind == "explosion")
        return explosionFrame(recipe, int(parseNumber(variant, "explosion frame")));
    if (kind == "smoke")
        return smokePuff(recipe);
    if (kind == "portal")
        return portalGlow(recipe);
    if (kind == "bar")
        return menuBar(recipe);
    if (kind == "border")
        return menuBorder(recipe);
    if (kind == "picture")
        return textPicture(recipe, fonts);
    if (kind == "glyphs")
        return glyphSheet(recipe, fonts);
    throw ContentError("unknown texture kind '" + kind + "'");
}

}  // namespace

int main(int argc, char** argv)
{
    std::string fonts, variant;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--fonts=", 0) == 0)
            fonts = arg.substr(8);
        else
            paths.push_back(arg);
    }
    if (paths.size() < 2 || paths.size() > 3) {
        std::fprintf(stderr, "usage: qel_texturec <recipe> <output> [variant] [--fonts=<folder>]\n");
        return 2;
    }
    if (paths.size() == 3)
        variant = paths[2];
    try {
        writeTexture(generate(readRecipe(paths[0]), variant, fonts), paths[1]);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "qel_texturec: %s\n", e.what());
        return 1;
    }
    return 0;
}
