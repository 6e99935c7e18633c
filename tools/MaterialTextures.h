#pragma once

#include "tools/ColourRamp.h"
#include "tools/Image.h"
#include "tools/Noise.h"
#include "tools/Recipe.h"

#include <string>
#include <vector>

namespace QEL::tools {

// The maps of one level or prop surface, all derived from one tiling height field:
// "diffuse" (colour ramp over the height, with a noise tint; alpha cut where the
// height is low when the recipe asks), "normal" (tangent-space, x along u, y along
// growing v (towards the top of the image), z out of the surface, stored as
// rgb = n * 0.5 + 0.5), "specular" and "emissive" (ramps over the height).
//
// Recipe lines: size <w> [h]; seed <n>; layer <noise|cracks|bricks|plates|grate> ...;
// colour|specular|emissive <position> <#colour>; tint scale= amount=; alpha below=;
// bump <strength>.
class MaterialTextures {
public:
    explicit MaterialTextures(const std::vector<RecipeLine>& recipe);

    Image make(const std::string& map) const;

private:
    int width_ = 256, height_ = 256;
    uint32_t seed_ = 1;
    std::vector<float> heights_;
    ColourRamp colour_, specular_, emissive_;
    int tintScale_ = 8;
    float tintAmount_ = 0.0f;
    float alphaBelow_ = -1.0f;
    float bump_ = 2.0f;

    float heightAt(int x, int y) const;
    void addLayer(const RecipeLine& line);
    Image diffuse() const;
    Image normal() const;
    Image fromRamp(const ColourRamp& ramp) const;
};

}  // namespace QEL::tools
