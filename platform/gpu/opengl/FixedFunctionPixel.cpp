/*
 * Generates the GLSL of a pixel program that reproduces fixed-function texture stages, fog and
 * alpha test for one PixelKey. The text is built by string pieces: argument names a source,
 * operation combines up to three of them, and emitStage writes the result to the shader variables
 * current or temp, which carry the colour from stage to stage. Specular, fog and the alpha test
 * then follow in that order. varyingsNeeded must agree with what the generated text reads, as both
 * work from the same key and the same locations.
 */
#include "platform/gpu/Semantics.h"
#include "platform/gpu/States.h"
#include "platform/gpu/opengl/FixedFunctionShaders.h"

#include <sstream>

namespace QEL::gpu::gl {

namespace {

// Indexed by component count; entry 0 is a filler, since absent varyings are skipped before the
// lookup. samplerTypes is indexed by textureKind in the same way.
const char* const vecTypes[] = {"", "float", "vec2", "vec3", "vec4"};
const char* const samplerTypes[] = {"", "sampler2D", "samplerCube", "sampler3D"};

bool argumentIsTexture(uint8_t argument)
{
    // The mask removes the modifier bits, so a complemented or alpha-replicated texture still
    // counts as a texture.
    return (argument & textureArg::SelectMask) == textureArg::Texture;
}

bool usesArgument0(uint8_t op)
{
    return op == static_cast<uint8_t>(TextureOp::MultiplyAdd) || op == static_cast<uint8_t>(TextureOp::Lerp);
}

// True for Disable as well, which opReadsTexture rejects before asking.
bool usesArgument1(uint8_t op)
{
    return op != static_cast<uint8_t>(TextureOp::SelectArg2);
}
bool usesArgument2(uint8_t op)
{
    return op != static_cast<uint8_t>(TextureOp::SelectArg1);
}

bool opReadsTexture(uint8_t op, uint8_t arg0, uint8_t arg1, uint8_t arg2)
{
    if (op == static_cast<uint8_t>(TextureOp::Disable))
        return false;
    // BlendTextureAlpha takes its weight from the texture, so it needs a sample even if neither
    // argument names one.
    return op == static_cast<uint8_t>(TextureOp::BlendTextureAlpha) || (usesArgument0(op) && argumentIsTexture(arg0)) ||
           (usesArgument1(op) && argumentIsTexture(arg1)) || (usesArgument2(op) && argumentIsTexture(arg2));
}

// Replication is applied before the complement, so a texture argument of stage 1 with both
// modifiers becomes `(1.0 - tex1.aaaa)`. The parentheses keep the subtraction whole when operation
// puts the text into a product.
std::string argument(uint8_t value, uint32_t stage)
{
    std::string source;
    switch (value & textureArg::SelectMask) {
    case textureArg::Current:
        source = "current";
        break;
    case textureArg::Texture:
        source = "tex" + std::to_string(stage);
        break;
    case textureArg::TFactor:
        source = "qel_textureFactor";
        break;
    case textureArg::Specular:
        source = "specular";
        break;
    case textureArg::Temp:
        source = "temp";
        break;
    default:
        source = "diffuse";
        break;
    }
    if (value & textureArg::AlphaReplicate)
        source = source + ".aaaa";
    if (value & textureArg::Complement)
        source = "(1.0 - " + source + ")";
    return source;
}

// The operation on whole vec4 arguments; the caller keeps the channels it needs.
std::string operation(uint8_t op, const std::string& a0, const std::string& a1, const std::string& a2, uint32_t stage)
{
    const std::string tex = "tex" + std::to_string(stage);
    // Most results are bare expressions without outer parentheses, so the caller has to enclose
    // them before adding a swizzle or another operator, as emitStage does.
    switch (static_cast<TextureOp>(op)) {
    case TextureOp::SelectArg1:
        return a1;
    case TextureOp::SelectArg2:
        return a2;
    case TextureOp::Modulate2x:
        return a1 + " * " + a2 + " * 2.0";
    case TextureOp::Modulate4x:
        return a1 + " * " + a2 + " * 4.0";
    case TextureOp::Add:
        return a1 + " + " + a2;
    case TextureOp::AddSigned:
        return a1 + " + " + a2 + " - 0.5";
    case TextureOp::AddSigned2x:
        return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case TextureOp::Subtract:
        return a1 + " - " + a2;
    // With both arguments at 0.5 this gives 0.5 + 0.5 * 0.5 = 0.75, so the sum approaches 1
    // without passing it.
    case TextureOp::AddSmooth:
        return a1 + " + " + a2 + " * (1.0 - " + a1 + ")";
    // mix returns its second operand at weight 1, hence the swapped order: full alpha selects
    // argument 1, zero alpha argument 2.
    case TextureOp::BlendDiffuseAlpha:
        return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case TextureOp::BlendTextureAlpha:
        return "mix(" + a2 + ", " + a1 + ", " + tex + ".a)";
    case TextureOp::BlendFactorAlpha:
        return "mix(" + a2 + ", " + a1 + ", qel_textureFactor.a)";
    case TextureOp::BlendCurrentAlpha:
        return "mix(" + a2 + ", " + a1 + ", current.a)";
    // Channels in 0..1 stand for vector components in -1..1. Removing 0.5 leaves half of each
    // component, and the factor 4 makes up for both halves: 4 * 0.5 * 0.5 = 1.
    case TextureOp::DotProduct3:
        return "vec4(4.0 * dot((" + a1 + ").rgb - 0.5, (" + a2 + ").rgb - 0.5))";
    case TextureOp::MultiplyAdd:
        return a0 + " + " + a1 + " * " + a2;
    case TextureOp::Lerp:
        return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default:
        return a1 + " * " + a2;  // Modulate, and any unknown operation
    }
}

void declareInputs(std::ostringstream& out, const PixelKey& key, GlslDialect dialect)
{
    for (uint32_t v = 0; v < varyingCount; ++v) {
        const uint32_t components = key.inputs.components[v];
        if (!components)
            continue;
        // Flat shading concerns the two colours at locations 0 and 1; coordinates and fog stay
        // interpolated.
        const bool flat = key.flat && v < 2;
        out << varyingLayout(static_cast<int>(v), dialect) << (flat ? "flat " : "") << "in " << vecTypes[components]
            << " " << varyingName(static_cast<int>(v)) << ";\n";
    }
}

void declareUniforms(std::ostringstream& out, const PixelKey& key)
{
    for (uint32_t stage = 0; stage < key.stageCount; ++stage)
        if (key.stages[stage].textureKind)
            out << "uniform " << samplerTypes[key.stages[stage].textureKind] << " qel_texture" << stage << ";\n";
    out << "uniform vec4 qel_textureFactor;\n"
           "uniform vec4 qel_fogColor;\n"
           "uniform vec4 qel_fogParameters;\n"  // start, end, density, 1 when the distance is w
           "layout(location = 0) out vec4 qel_fragColor;\n";
}

// An input the key lacks is not declared, so its name must not appear in the text; the fallback
// constant stands in. Narrower inputs are widened to vec4.
std::string varyingOr(const PixelKey& key, uint32_t location, const char* fallback)
{
    const uint32_t components = key.inputs.components[location];
    return components ? widenToVec4(varyingName(static_cast<int>(location)), components) : fallback;
}

std::string coordinates(const PixelKey& key, const StageKey& stage, uint32_t index)
{
    if (key.pointSprite)
        return "vec4(qel_pointCoord, 0.0, 1.0)";
    std::string coords = varyingOr(key, 2 + index, "vec4(0.0, 0.0, 0.0, 1.0)");
    // Projection divides the whole vector by its last used component. A count of 3 yields `(c /
    // c.z)`, and a count of 4 divides by w.
    if (stage.projectedCount) {
        const char* last[] = {"", ".x", ".y", ".z", ".w"};
        coords = "(" + coords + " / " + coords + last[stage.projectedCount] + ")";
    }
    return coords;
}

void emitSample(std::ostringstream& out, const PixelKey& key, uint32_t index)
{
    const StageKey& stage = key.stages[index];
    out << "    vec4 tex" << index << " = ";
    const std::string coords = coordinates(key, stage, index);
    // A 2-D sampler takes two coordinates; cube and volume samplers take three.
    out << "texture(qel_texture" << index << ", " << coords << (stage.textureKind == 1 ? ".xy" : ".xyz") << ");\n";
}

void emitStage(std::ostringstream& out, const PixelKey& key, uint32_t index)
{
    const StageKey& stage = key.stages[index];
    const bool toTemp = (stage.resultArg & textureArg::SelectMask) == textureArg::Temp;
    const char* target = toTemp ? "temp" : "current";
    if (stageSamples(stage) && !stage.textureKind) {
        // Direct3D passes the current colour through a stage that reads a missing texture.
        if (toTemp)
            out << "    temp = current;\n";
        return;
    }
    // The sample is declared outside the braces below, under a name carrying the stage number, so
    // stages cannot clash.
    if (stageSamples(stage))
        emitSample(out, key, index);
    const std::string colour = operation(stage.colorOp, argument(stage.colorArg0, index),
                                         argument(stage.colorArg1, index), argument(stage.colorArg2, index), index);
    // With the alpha operation off, alpha is carried over from current, even when the stage writes
    // to temp.
    const bool alphaOff = stage.alphaOp == static_cast<uint8_t>(TextureOp::Disable);
    const std::string alpha =
        alphaOff ? "current"
                 : operation(stage.alphaOp, argument(stage.alphaArg0, index), argument(stage.alphaArg1, index),
                             argument(stage.alphaArg2, index), index);
    // Colour and alpha are both computed before the target is assigned, so the alpha operation
    // still sees the previous stage's colour. The braces let every stage reuse the two local
    // names. Clamping happens per stage: 0.75 * 0.75 * 2.0 = 1.125 is passed on as 1.
    out << "    {\n"
        << "        vec4 colourResult = clamp(" << colour << ", 0.0, 1.0);\n"
        << "        float alphaResult = clamp((" << alpha << ").a, 0.0, 1.0);\n";
    // A dot product as colour operation also fills alpha.
    if (stage.colorOp == static_cast<uint8_t>(TextureOp::DotProduct3))
        out << "        alphaResult = colourResult.a;\n";
    out << "        " << target << " = vec4(colourResult.rgb, alphaResult);\n"
        << "    }\n";
}

// A factor of 1 keeps the colour and 0 gives pure fog colour; alpha is left alone. For linear fog
// from 10 to 50, a distance of 20 gives (50 - 20) / (50 - 10) = 0.75.
void emitFog(std::ostringstream& out, const PixelKey& key)
{
    std::string factor;
    // Eye distance (w) under a perspective projection, else the depth value, as table fog does.
    const std::string distance = "(qel_fogParameters.w != 0.0 ? 1.0 / gl_FragCoord.w : gl_FragCoord.z)";
    switch (key.fog) {
    case PixelFog::Vertex:
        // Without a fog varying from the vertex side the factor is 1, which means no fog.
        factor = key.inputs.components[varyingLocationFog()] ? varyingName(varyingLocationFog()) : "1.0";
        break;
    case PixelFog::TableExp:
        factor = "exp(-" + distance + " * qel_fogParameters.z)";
        break;
    case PixelFog::TableExp2:
        factor = "exp(-(" + distance + " * qel_fogParameters.z) * (" + distance + " * qel_fogParameters.z))";
        break;
    case PixelFog::TableLinear:
        factor = "(qel_fogParameters.y - " + distance + ") / (qel_fogParameters.y - qel_fogParameters.x)";
        break;
    default:
        return;
    }
    out << "    current.rgb = mix(qel_fogColor.rgb, current.rgb, clamp(" << factor << ", 0.0, 1.0));\n";
}

}  // namespace

bool stageSamples(const StageKey& stage)
{
    return opReadsTexture(stage.colorOp, stage.colorArg0, stage.colorArg1, stage.colorArg2) ||
           opReadsTexture(stage.alphaOp, stage.alphaArg0, stage.alphaArg1, stage.alphaArg2);
}

// Both colours are requested unconditionally because the generated main reads them at its start.
// Location 2 + stage has to match the one coordinates uses, and point sprites need none since they
// take their coordinates from gl_PointCoord.
VaryingLayout varyingsNeeded(const PixelKey& key)
{
    VaryingLayout layout;
    layout.components[0] = 4;
    layout.components[1] = 4;
    for (uint32_t stage = 0; stage < key.stageCount; ++stage)
        if (key.stages[stage].textureKind && stageSamples(key.stages[stage]) && !key.pointSprite)
            layout.components[2 + stage] = 4;
    if (key.fog == PixelFog::Vertex)
        layout.components[varyingLocationFog()] = 1;
    return layout;
}

// Missing y and z become 0 and a missing w becomes 1, so a widened coordinate divided by w stays
// unchanged.
std::string widenToVec4(const std::string& name, uint32_t components)
{
    switch (components) {
    case 1:
        return "vec4(" + name + ", 0.0, 0.0, 1.0)";
    case 2:
        return "vec4(" + name + ", 0.0, 1.0)";
    case 3:
        return "vec4(" + name + ", 1.0)";
    default:
        return name;
    }
}

std::string alphaTestFunction()
{
    return "uniform int qel_alphaFunc;\n"
           "uniform int qel_alphaRef;\n"
           "bool qel_alphaPasses(float alpha) {\n"
           "    int a = int(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);\n"
           "    switch (qel_alphaFunc) {\n"
           "    case 1: return false;\n"
           "    case 2: return a < qel_alphaRef;\n"
           "    case 3: return a == qel_alphaRef;\n"
           "    case 4: return a <= qel_alphaRef;\n"
           "    case 5: return a > qel_alphaRef;\n"
           "    case 6: return a != qel_alphaRef;\n"
           "    case 7: return a >= qel_alphaRef;\n"
           "    default: return true;\n"
           "    }\n"
           "}\n";
}

std::string fixedPixelSource(const PixelKey& key, GlslDialect dialect)
{
    std::ostringstream out;
    out << programHeader(dialect);
    declareInputs(out, key, dialect);
    declareUniforms(out, key);
    out << alphaTestFunction();
    // Absent colours default to white diffuse and zero specular, so neither alters a modulate or
    // the specular sum.
    out << "void main() {\n"
        << "    vec4 diffuse = " << varyingOr(key, 0, "vec4(1.0)") << ";\n"
        << "    vec4 specular = " << varyingOr(key, 1, "vec4(0.0)") << ";\n"
        << "    vec4 current = diffuse;\n"
        << "    vec4 temp = vec4(0.0);\n";
    // Sprite v runs down the picture. Desktop GL is told to count it from the bottom of its
    // window coordinates, which hold the picture upside down; ES always counts from the top.
    if (key.pointSprite)
        out << "    vec2 qel_pointCoord = "
            << (dialect == GlslDialect::Es300 ? "vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y)" : "gl_PointCoord")
            << ";\n";
    // Order matters, as each stage reads what earlier ones left in current and temp.
    for (uint32_t stage = 0; stage < key.stageCount; ++stage)
        emitStage(out, key, stage);
    // Added after the last stage and ahead of fog, so highlights fade into the fog too. Only rgb
    // changes, which leaves the alpha for the test as the stages produced it.
    if (key.specular)
        out << "    current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    emitFog(out, key);
    out << "    if (!qel_alphaPasses(current.a)) discard;\n"
        << "    qel_fragColor = current;\n"
        << "}\n";
    return out.str();
}

}  // namespace QEL::gpu::gl
