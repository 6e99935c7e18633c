#pragma once

#include "tools/Recipe.h"

#include <utility>
#include <vector>

namespace QEL::tools {

// Colours at increasing positions; between keys the colour is interpolated, beyond the
// ends it is held.
class ColourRamp {
public:
    void add(float position, const Colour& colour);
    // Adds the key of a recipe line "<keyword> <position> <#colour>".
    void add(const RecipeLine& line);
    bool empty() const { return keys_.empty(); }
    Colour at(float position) const;

private:
    std::vector<std::pair<float, Colour>> keys_;
};

}  // namespace QEL::tools

namespace QEL::tools {
// The ramp of every line with the keyword.
ColourRamp rampOf(const std::vector<RecipeLine>& recipe, const std::string& keyword);
}  // namespace QEL::tools
