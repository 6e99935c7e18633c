/*
 * Turns recipe text into a lookup from material name to property set. read loads the file and
 * passes its text to parse, which checks a line's shape and keys before storing it, so a finished
 * library holds only known keys. properties then answers lookups by name.
 */
#include "tools/MaterialLibrary.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <array>

namespace QEL::tools {

bool isMaterialKey(const std::string& key)
{
    static const std::array<const char*, 10> keys = {"diffusemap",   "normalmap", "specularmap", "emissivemap",
                                                     "diffusecolor", "shininess", "additive",    "alphatested",
                                                     "doublesided",  "wireframe"};
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

MaterialLibrary MaterialLibrary::read(const std::string& path)
{
    return parse(readTextFile(path), path);
}

MaterialLibrary MaterialLibrary::parse(const std::string& text, const std::string& source)
{
    MaterialLibrary library;
    for (const RecipeLine& line : parseRecipe(text, source)) {
        if (line.keyword() != "material" || line.words.size() != 2)
            line.fail("expected: material <name> key=value ...");
        for (const auto& [key, value] : line.options)
            if (!isMaterialKey(key))
                line.fail("'" + key + "' is not a material property");
        // emplace leaves an existing entry alone and reports false, so a repeated name stops the
        // parse instead of replacing the first definition.
        if (!library.materials_.emplace(line.word(1), Properties(line.options.begin(), line.options.end())).second)
            line.fail("material '" + line.word(1) + "' is defined twice");
    }
    return library;
}

// The reference points into the map, so it lasts only as long as the library does.
const Properties& MaterialLibrary::properties(const std::string& name) const
{
    auto it = materials_.find(name);
    if (it == materials_.end())
        throw ContentError("unknown material '" + name + "'");
    return it->second;
}

}  // namespace QEL::tools
