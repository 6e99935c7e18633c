#pragma once

#include "tools/Image.h"
#include "tools/Recipe.h"

#include <vector>

namespace QEL::tools {

// Particle and glow pictures, drawn on black so that additive blending shows only the
// bright parts.
//
// explosion: frame <n> of a fireball flip-book: a hot, dense ball that swells, cools
// and breaks up into ragged wisps. Lines: size, frames, seed, colour <position> <#c>.
Image explosionFrame(const std::vector<RecipeLine>& recipe, int frame);

// smoke: a soft grey puff whose alpha thins out towards a ragged rim (alpha-blended).
// Lines: size, seed, colour <#c>.
Image smokePuff(const std::vector<RecipeLine>& recipe);

// portal: a glowing doorway in the middle of the picture (portalOpeningWidth and
// portalOpeningHeight of it): a bright frame at its sides and top, light swirling in from
// it towards a dark middle, and a halo fading out around it to the picture's edge.
// Lines: size, seed, colour <position> <#c>.
Image portalGlow(const std::vector<RecipeLine>& recipe);

}  // namespace QEL::tools
