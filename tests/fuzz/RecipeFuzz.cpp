// Recipes of any text: parsed, every option read as a number, a whole number and a colour,
// and the whole recipe made into material maps, at 16 x 16 pixels so that an input takes
// no longer than a moment. A ContentError names what is wrong; nothing else may happen.
#include "tools/ContentError.h"
#include "tools/MaterialTextures.h"
#include "tools/Recipe.h"

namespace {

void readEveryOption(const QEL::tools::RecipeLine& line)
{
    for (const auto& entry : line.options) {
        for (auto read : {+[](const QEL::tools::RecipeLine&l, const std::string&k) { l.number(k); },
                          +[](const QEL::tools::RecipeLine&l, const std::string&k) { l.integer(k, 0); },
                          +[](const QEL::tools::RecipeLine&l, const std::string&k) { l.colour(k); }}) {
            try {
                read(line, entry.first);
            } catch (const QEL::tools::ContentError&) {}
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QEL::tools;
    try {
        // The last size line decides, so the maps stay small whatever the input says.
        const std::vector<RecipeLine> recipe =
            parseRecipe(std::string(reinterpret_cast<const char*>(data), size) + "\nsize 16\n", "fuzz");
        for (const RecipeLine& line : recipe)
            readEveryOption(line);
        const MaterialTextures maps(recipe);
        for (const char* map : {"diffuse", "normal", "specular", "emissive"})
            maps.make(map);
    } catch (const ContentError&) {}
    return 0;
}
