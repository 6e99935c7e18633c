#pragma once

#include "tools/Recipe.h"
#include "tools/SceneData.h"

#include <map>
#include <string>

namespace QEL::tools {

// The named surface materials that levels and models draw with: one line per material,
// "material <name> key=value ...", the keys being the engine's material properties.
class MaterialLibrary {
public:
    static MaterialLibrary read(const std::string& path);
    static MaterialLibrary parse(const std::string& text, const std::string& source);

    bool contains(const std::string& name) const { return materials_.count(name) != 0; }
    // Fails when the name is unknown.
    const Properties& properties(const std::string& name) const;

private:
    std::map<std::string, Properties> materials_;
};

// The property keys the engine's material builder reads.
bool isMaterialKey(const std::string& key);

}  // namespace QEL::tools
