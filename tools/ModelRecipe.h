#pragma once

// Low-poly figures and props built from boxes. A recipe declares colour swatches (the
// model's texture atlas), the model's material, a tree of parts (each a box hanging
// from a joint of its parent) and named poses that turn the joints. Every pose becomes
// one scene file; the atlas becomes the material's maps.
//
// Model space: origin at the body's centre, y up, the figure facing -z. A part's
// rotation is given in degrees about z, then x, then y; a positive x angle swings a
// hanging limb forwards (towards -z).
//
// Lines:
//   atlas size=<pixels> cells=<swatches per side>
//   swatch <name> <#colour> [specular=#c] [emissive=#c] [grain=<0..1>]
//   material <name> key=value ...            (engine material properties)
//   part <name> parent=<part|root> joint=x,y,z box=w,h,d [offset=x,y,z] [taper=<s>]
//        [rotate=x,y,z] swatch=<name>        (taper scales the top face's width and depth;
//                                             rotate is a fixed rest rotation)
//   pose <name> [lift=dy] [<part>=rx,ry,rz ...]
//   icon pose=<name> turn=<degrees> tilt=<degrees> backdrop=#colour
//                                            (the desktop's picture of the game, see IconPicture.h)

#include "tools/IconPicture.h"
#include "tools/Image.h"
#include "tools/Recipe.h"
#include "tools/SceneData.h"

#include <map>
#include <string>
#include <vector>

namespace QEL::tools {

class ModelRecipe {
public:
    explicit ModelRecipe(const std::vector<RecipeLine>& recipe);

    bool hasPose(const std::string& name) const { return poses_.count(name) != 0; }
    // One mesh of one part, one material, one object at the origin.
    SceneData buildPose(const std::string& name) const;
    // "diffuse", "normal", "specular" or "emissive" map of the atlas.
    Image atlasMap(const std::string& map) const;
    // The picture the recipe's icon line describes, `size` pixels square.
    Image icon(int size) const;

private:
    struct Swatch {
        int index = 0;
        Colour colour, specular, emissive;
        float grain = 0.0f;
    };
    struct Part {
        std::string name, parent, swatch;
        Vector3 joint, box, offset, rest;
        float taper = 1.0f;
    };
    struct Pose {
        float lift = 0.0f;
        std::map<std::string, Vector3> angles;  // per part: x, y, z degrees
    };

    int atlasSize_ = 128, atlasCells_ = 4;
    uint32_t seed_ = 1;
    std::map<std::string, Swatch> swatches_;
    std::string materialName_;
    Properties materialProperties_;
    std::vector<Part> parts_;  // parents before children
    std::map<std::string, Pose> poses_;
    std::string iconPose_;
    IconView iconView_;

    void addPart(const RecipeLine& line);
    void addPose(const RecipeLine& line);
    void setIcon(const RecipeLine& line);
};

}  // namespace QEL::tools
