/*
 * Turns a recipe into a jointed model made of tapered boxes. The constructor reads the lines in
 * order, so parts and poses can refer only to swatches and parts declared above them. buildPose
 * walks the parts in that order, places each box relative to its parent and collects them in one
 * mesh. atlasMap paints the swatches that the mesh's texture coordinates point into, and icon
 * brings the two together.
 */
#include "tools/ModelRecipe.h"

#include "tools/ContentError.h"
#include "tools/MaterialLibrary.h"
#include "tools/MeshBuilder.h"
#include "tools/Noise.h"

#include <cmath>
#include <sstream>

namespace QEL::tools {

namespace {

constexpr float degrees = 3.14159265f / 180.0f;

// A missing key gives the fallback, but a key that is present must hold three numbers.
Vector3 parseTriple(const RecipeLine& line, const std::string& key, Vector3 fallback = {})
{
    if (!line.has(key))
        return fallback;
    std::stringstream text(line.text(key));
    std::string item;
    float values[3];
    for (float& value : values) {
        if (!std::getline(text, item, ','))
            line.fail(key + " needs three numbers separated by commas");
        try {
            value = parseNumber(item, key);
        } catch (const ContentError& e) {
            line.fail(e.what());
        }
    }
    // Three items have been read by now, so a further one, such as the 4 in "1,2,3,4", is refused.
    if (std::getline(text, item, ','))
        line.fail(key + " needs three numbers separated by commas");
    return {values[0], values[1], values[2]};
}

// A rigid placement: the images of the unit axes and of the origin (row vectors).
struct Frame {
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin;

    Vector3 apply(const Vector3& p) const { return x * p.x + y * p.y + z * p.z + origin; }
    // Directions leave out the origin, which moves points only.
    Vector3 turn(const Vector3& d) const { return x * d.x + y * d.y + z * d.z; }

    // The result applies this frame first and outer second. The axes are directions and only turn,
    // while the origin is a point and also moves: origin (0, 1, 0) inside an unturned outer frame
    // at (0, 2, 0) lands on (0, 3, 0).
    Frame then(const Frame& outer) const { return {outer.turn(x), outer.turn(y), outer.turn(z), outer.apply(origin)}; }
};

// Rotation about z, then x, then y; angles in degrees.
Frame rotation(const Vector3& angles)
{
    Quaternion qz = fromAxisAngle({0, 0, 1}, angles.z * degrees);
    Quaternion qx = fromAxisAngle({1, 0, 0}, angles.x * degrees);
    Quaternion qy = fromAxisAngle({0, 1, 0}, angles.y * degrees);
    // A frame stores the images of the unit axes, so turning those three captures the whole
    // rotation. The innermost call acts first.
    auto turn = [&](Vector3 v) { return rotate(qy, rotate(qx, rotate(qz, v))); };
    return {turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1}), {}};
}

}  // namespace

ModelRecipe::ModelRecipe(const std::vector<RecipeLine>& recipe)
{
    for (const RecipeLine& line : recipe) {
        const std::string& key = line.keyword();
        if (key == "atlas") {
            line.allowOnly({"size", "cells", "seed"});
            atlasSize_ = line.integer("size", atlasSize_);
            atlasCells_ = line.integer("cells", atlasCells_);
            seed_ = uint32_t(line.integer("seed", 1));
        } else if (key == "swatch") {
            line.allowOnly({"specular", "emissive", "grain"});
            // The index follows the order of the recipe, whatever order swatches_ is walked in,
            // and decides the atlas cell.
            Swatch swatch{int(swatches_.size()), line.wordColour(2), line.colour("specular", {0, 0, 0, 1}),
                          line.colour("emissive", {0, 0, 0, 1}), line.number("grain", 0.0f)};
            // Uses the cell count read so far, so an atlas line belongs above the swatches. With 4
            // cells a side, indexes 0 to 15 fit.
            if (swatch.index >= atlasCells_ * atlasCells_)
                line.fail("the atlas has no room for another swatch");
            if (!swatches_.emplace(line.word(1), swatch).second)
                line.fail("swatch '" + line.word(1) + "' is defined twice");
        } else if (key == "material") {
            for (const auto& [option, value] : line.options)
                if (!isMaterialKey(option))
                    line.fail("'" + option + "' is not a material property");
            materialName_ = line.word(1);
            materialProperties_ = Properties(line.options.begin(), line.options.end());
        } else if (key == "part") {
            addPart(line);
        } else if (key == "pose") {
            addPose(line);
        } else if (key == "icon") {
            setIcon(line);
        } else {
            line.fail("unknown model line '" + key + "'");
        }
    }
    if (materialName_.empty() || parts_.empty() || poses_.empty())
        throw ContentError("a model needs a material, parts and poses");
}

void ModelRecipe::addPart(const RecipeLine& line)
{
    line.allowOnly({"parent", "joint", "box", "offset", "taper", "rotate", "swatch"});
    Part part{line.word(1),
              line.text("parent"),
              line.text("swatch"),
              parseTriple(line, "joint"),
              parseTriple(line, "box"),
              parseTriple(line, "offset"),
              parseTriple(line, "rotate"),
              line.number("taper", 1.0f)};
    // Checked here so that buildPose can look the swatch up without a test of its own.
    if (!swatches_.count(part.swatch))
        line.fail("unknown swatch '" + part.swatch + "'");
    // "root" is the frame that buildPose supplies itself. Having parents come first lets buildPose
    // find each parent's frame in a single pass and rules out cycles.
    bool parentKnown = part.parent == "root";
    for (const Part& p : parts_)
        parentKnown = parentKnown || p.name == part.parent;
    if (!parentKnown)
        line.fail("parent '" + part.parent + "' must be declared before its children");
    // Names are the keys of the frames in buildPose and of the angles in a pose, so two parts must
    // not share one.
    for (const Part& p : parts_)
        if (p.name == part.name)
            line.fail("part '" + part.name + "' is defined twice");
    parts_.push_back(part);
}

void ModelRecipe::addPose(const RecipeLine& line)
{
    Pose pose;
    for (const auto& [key, value] : line.options) {
        // lift raises the whole model, so this key is taken before the part names are searched.
        if (key == "lift") {
            pose.lift = line.number("lift");
            continue;
        }
        bool known = false;
        for (const Part& p : parts_)
            known = known || p.name == key;
        if (!known)
            line.fail("pose turns unknown part '" + key + "'");
        pose.angles[key] = parseTriple(line, key);
    }
    if (!poses_.emplace(line.word(1), pose).second)
        line.fail("pose '" + line.word(1) + "' is defined twice");
}

void ModelRecipe::setIcon(const RecipeLine& line)
{
    line.allowOnly({"pose", "turn", "tilt", "backdrop"});
    // The name is looked up only when icon runs, so the icon line may stand above its pose.
    iconPose_ = line.text("pose");
    iconView_ = {line.number("turn"), line.number("tilt"), line.colour("backdrop")};
}

Image ModelRecipe::icon(int size) const
{
    if (iconPose_.empty())
        throw ContentError("the model has no icon line");
    const SceneData pose = buildPose(iconPose_);
    // buildPose makes exactly one mesh with one part, so the two front calls reach the whole
    // model.
    return iconPicture(pose.meshes.front().parts.front(), atlasMap("diffuse"), iconView_, size);
}

SceneData ModelRecipe::buildPose(const std::string& name) const
{
    auto poseIt = poses_.find(name);
    if (poseIt == poses_.end())
        throw ContentError("the model has no pose '" + name + "'");
    const Pose& pose = poseIt->second;

    ScenePart mesh;
    MeshBuilder builder(mesh);
    std::map<std::string, Frame> frames;
    // Every part hangs from root directly or through its parents, so the lift moves them all.
    frames["root"] = Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, pose.lift, 0}};
    float cell = 1.0f / float(atlasCells_);
    for (const Part& part : parts_) {
        auto angle = pose.angles.find(part.name);
        // The rest rotation acts first and the pose turns the result. A part the pose does not
        // name gets a zero turn and keeps its rest position relative to its parent.
        Frame local = rotation(part.rest).then(rotation(angle == pose.angles.end() ? Vector3{} : angle->second));
        // Both rotations have their origin at zero, so the joint can simply be set afterwards. It
        // is given in the parent's axes.
        local.origin = part.joint;
        Frame world = local.then(frames.at(part.parent));
        frames[part.name] = world;

        // The middle of the swatch, away from its neighbours, so mipmaps do not bleed.
        int index = swatches_.at(part.swatch).index;
        const int column = index % atlasCells_, row = index / atlasCells_;
        // With 4 cells a side a cell is 0.25 wide, so column 1 uses u from 0.325 to 0.425.
        float u0 = (float(column) + 0.3f) * cell, u1 = u0 + 0.4f * cell;
        // Atlas rows count from the top while v grows upwards, hence the subtraction: row 0 of 4
        // uses v from 0.825 to 0.925.
        float v1 = 1.0f - (float(row) + 0.3f) * cell, v0 = v1 - 0.4f * cell;
        const std::array<std::pair<float, float>, 4> uvs = {{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};

        std::array<Vector3, 8> corners;
        // The bits of i pick the sides as boxFaces expects: corner 5 is maximum x, minimum y,
        // maximum z.
        for (int i = 0; i < 8; ++i) {
            bool top = i & 2;
            // Only the top corners are scaled. The upper and lower edges of a side stay parallel,
            // so the side stays planar, as addQuad requires.
            float spread = top ? part.taper : 1.0f;
            Vector3 p{(i & 1 ? 0.5f : -0.5f) * part.box.x * spread, (top ? 0.5f : -0.5f) * part.box.y,
                      (i & 4 ? 0.5f : -0.5f) * part.box.z * spread};
            // The offset is added before the frame is applied, so the box turns about its joint
            // and not about its own centre.
            corners[size_t(i)] = world.apply(p + part.offset);
        }
        for (const auto& face : boxFaces) {
            std::array<QuadCorner, 4> quad;
            for (size_t k = 0; k < 4; ++k)
                quad[k] = {corners[size_t(face[k])], uvs[k].first, uvs[k].second};
            builder.addQuad(quad);
        }
    }
    SceneData scene;
    scene.meshes.push_back({{std::move(mesh)}});
    scene.materials.push_back({{}, materialName_, materialProperties_});
    scene.objects.push_back({0, 0, {}});
    return scene;
}

Image ModelRecipe::atlasMap(const std::string& map) const
{
    if (map != "diffuse" && map != "normal" && map != "specular" && map != "emissive")
        throw ContentError("no atlas map named '" + map + "'");
    // The normal map is a single colour, the stored form of a normal pointing straight out of the
    // surface.
    Image image(atlasSize_, atlasSize_, map == "normal" ? Colour{0.5f, 0.5f, 1.0f, 1.0f} : Colour{0, 0, 0, 1});
    if (map == "normal")
        return image;
    // An atlas size that is a multiple of the cell count keeps the painted cells in step with the
    // texture coordinates in buildPose, which divide the atlas exactly.
    int cell = atlasSize_ / atlasCells_;
    TileNoise grain(seed_);
    for (const auto& [name, swatch] : swatches_) {
        Colour base = map == "diffuse" ? swatch.colour : map == "specular" ? swatch.specular : swatch.emissive;
        int cx = (swatch.index % atlasCells_) * cell, cy = (swatch.index / atlasCells_) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                float u = float(cx + x) / float(atlasSize_), v = float(cy + y) / float(atlasSize_);
                // Grain changes the diffuse map only. u and v span the whole atlas, so each swatch
                // shows its own stretch of the noise; a grain of 0 leaves the colour plain.
                float shade = map == "diffuse" ? 1.0f + swatch.grain * grain.fractal(u, v, 8, 3, 0.5f) : 1.0f;
                image.at(cx + x, cy + y) = {base.r * shade, base.g * shade, base.b * shade, 1.0f};
            }
    }
    return image;
}

}  // namespace QEL::tools
