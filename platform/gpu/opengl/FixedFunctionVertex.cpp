/*
 * Builds the text of a GLSL vertex shader that does the work of the fixed-function vertex stage
 * for one VertexKey. fixedVertexSource writes the header and declarations, then main, and the emit
 * helpers append their statements to one shared string stream. Choices held in the key are settled
 * while the text is generated; values such as matrices, lights and fog distances stay uniforms.
 * The helpers also share the GLSL names they write: emitPosition declares viewPosition and
 * emitNormal declares normal, which lighting, texture coordinates, fog and point size read later,
 * so the order of calls matters.
 */
#include "platform/gpu/ClipSpace.h"
#include "platform/gpu/Lighting.h"
#include "platform/gpu/Semantics.h"
#include "platform/gpu/opengl/FixedFunctionShaders.h"

#include <sstream>

namespace QEL::gpu::gl {

namespace {

// Indexed by component count. Entry 0 is a filler, since callers skip varyings with no components.
const char* const vecTypes[] = {"", "float", "vec2", "vec3", "vec4"};
// Cuts a vec4 expression down to the varying's size; a count of 4 needs no cut, so its entry is
// empty.
const char* const swizzles[] = {"", ".x", ".xy", ".xyz", ""};

// Takes no dialect, unlike varyingLayout: GLSL 3.30 and ES 3.00 both accept explicit locations on
// vertex inputs.
std::string location(int value)
{
    return "layout(location = " + std::to_string(value) + ") ";
}

void declareInputs(std::ostringstream& out, const VertexKey& key)
{
    out << location(attributeLocation(DeclUsage::Position, 0)) << "in vec4 inPosition;\n";
    if (key.hasNormal)
        out << location(attributeLocation(DeclUsage::Normal, 0)) << "in vec3 inNormal;\n";
    if (key.hasColor0)
        out << location(attributeLocation(DeclUsage::Color, 0)) << "in vec4 inColor0;\n";
    if (key.hasColor1)
        out << location(attributeLocation(DeclUsage::Color, 1)) << "in vec4 inColor1;\n";
    // The size only decides whether the input exists. It is declared vec4 at any size, and
    // expandedInput later picks the components that the vertex really supplies.
    for (uint32_t i = 0; i < 8; ++i)
        if (key.inputTexCoordSize[i])
            out << location(attributeLocation(DeclUsage::TexCoord, i)) << "in vec4 inTexCoord" << i << ";\n";
}

void declareOutputs(std::ostringstream& out, const VertexKey& key, GlslDialect dialect)
{
    // The code that assigns varyings tests these same counts, so a varying is written exactly when
    // it is declared here.
    for (uint32_t v = 0; v < varyingCount; ++v) {
        const uint32_t components = key.outputs.components[v];
        if (!components)
            continue;
        // Flat shading covers just the two colours, varyings 0 and 1; texture coordinates and fog
        // stay interpolated. The pixel shader has to declare the same qualifier for its matching
        // inputs.
        const bool flat = key.flat && v < 2;
        out << varyingLayout(static_cast<int>(v), dialect) << (flat ? "flat " : "") << "out " << vecTypes[components]
            << " " << varyingName(static_cast<int>(v)) << ";\n";
    }
}

void declareUniforms(std::ostringstream& out)
{
    // Declared whatever the key says. The linker may drop those that main does not use, so a
    // lookup of a uniform's location can give -1.
    out << viewportUniform
        << "uniform mat4 qel_worldView;\n"
           "uniform mat4 qel_projection;\n"
           "uniform mat3 qel_normalMatrix;\n"
           "uniform mat4 qel_textureMatrix[8];\n"
           "uniform vec4 qel_lightDiffuse[8];\n"
           "uniform vec4 qel_lightSpecular[8];\n"
           "uniform vec4 qel_lightAmbient[8];\n"
           "uniform vec4 qel_lightPosition[8];\n"   // camera space; w = range
           "uniform vec4 qel_lightDirection[8];\n"  // towards the light, camera space; w = falloff
           "uniform vec4 qel_lightAttenuation[8];\n"
           "uniform vec4 qel_lightSpot[8];\n"  // cos(theta / 2), cos(phi / 2)
           "uniform vec4 qel_materialDiffuse;\n"
           "uniform vec4 qel_materialAmbient;\n"
           "uniform vec4 qel_materialSpecular;\n"
           "uniform vec4 qel_materialEmissive;\n"
           "uniform float qel_materialPower;\n"
           "uniform vec4 qel_globalAmbient;\n"
           "uniform vec4 qel_fogParameters;\n"    // start, end, density, 1 when the distance is w
           "uniform vec4 qel_pointParameters;\n"  // size, min, max
           "uniform vec4 qel_pointScale;\n";      // A, B, C
}

std::string materialColor(uint8_t source, const char* material)
{
    // Sources 1 and 2 name vertex inputs without checking that they were declared, so a key may
    // choose them only with hasColor0 or hasColor1 set. Other values fall back to the material
    // uniform.
    if (source == 1)
        return "inColor0";
    if (source == 2)
        return "inColor1";
    return material;
}

// One light's contribution, unrolled; the light's type decides the code.
void emitLight(std::ostringstream& out, const VertexKey& key, uint32_t i)
{
    const auto type = static_cast<LightType>(key.lightTypes[i]);
    const std::string n = std::to_string(i);
    // The braces give each unrolled light its own scope, so L, d and scale can be declared again
    // for the next one.
    out << "    {\n";
    if (type == LightType::Directional) {
        out << "        vec3 L = qel_lightDirection[" << n << "].xyz;\n        float scale = 1.0;\n";
    } else {
        // The 1e-20 floors keep a vertex at the light's own position, or attenuation factors that
        // are all zero, from dividing by zero. Beyond the range the scale is 0. Within it, factors
        // (1, 0, 0.25) at distance 2 give 1 / (1 + 0 + 1) = 0.5.
        out << "        vec3 toLight = qel_lightPosition[" << n << "].xyz - viewPosition.xyz;\n"
            << "        float d = length(toLight);\n"
            << "        vec3 L = toLight / max(d, 1e-20);\n"
            << "        vec4 a = qel_lightAttenuation[" << n << "];\n"
            << "        float scale = d > qel_lightPosition[" << n
            << "].w ? 0.0 : 1.0 / max(a.x + a.y * d + a.z * d * d, 1e-20);\n";
        // rho is the cosine of the angle off the light's axis, so larger means nearer the centre.
        // With cone cosines 0.9 and 0.7, a rho of 0.8 lies halfway: falloff 1 gives 0.5 and
        // falloff 2 gives 0.25.
        if (type == LightType::Spot)
            out << "        float rho = dot(qel_lightDirection[" << n << "].xyz, L);\n"
                << "        vec4 cone = qel_lightSpot[" << n << "];\n"
                << "        float spot = rho > cone.x ? 1.0 : rho <= cone.y ? 0.0 : "
                   "pow(clamp((rho - cone.y) / max(cone.x - cone.y, 1e-20), 0.0, 1.0), qel_lightDirection["
                << n << "].w);\n"
                << "        scale *= spot;\n";
    }
    // Ambient light fades with distance and cone but ignores the normal. A vertex with a zero
    // normal therefore still gets ambient light, while its diffuse part is 0.
    out << "        float NdotL = dot(normal, L);\n"
        << "        ambientSum += scale * qel_lightAmbient[" << n << "].rgb;\n"
        << "        diffuseSum += scale * max(NdotL, 0.0) * qel_lightDiffuse[" << n << "].rgb;\n";
    // Surfaces turned away from the light get no highlight, even where H would still face the
    // normal. Power 0 is handled apart because GLSL leaves pow undefined for a zero base with a
    // zero exponent.
    if (key.specular)
        out << "        if (NdotL > 0.0) {\n"
            << "            vec3 H = normalize(L + toViewer);\n"
            << "            float NdotH = max(dot(normal, H), 0.0);\n"
            << "            float highlight = qel_materialPower > 0.0 ? pow(NdotH, qel_materialPower) : 1.0;\n"
            << "            specularSum += scale * highlight * qel_lightSpecular[" << n << "].rgb;\n"
            << "        }\n";
    out << "    }\n";
}

void emitLighting(std::ostringstream& out, const VertexKey& key)
{
    const bool local = key.localViewer;
    // View space looks along +z, so a viewer at infinity lies towards -z for every vertex.
    out << "    vec3 toViewer = " << (local ? "-normalize(viewPosition.xyz)" : "vec3(0.0, 0.0, -1.0)") << ";\n"
        << "    vec3 ambientSum = vec3(0.0), diffuseSum = vec3(0.0), specularSum = vec3(0.0);\n";
    for (uint32_t i = 0; i < maxActiveLights; ++i)
        if (key.lightTypes[i])
            emitLight(out, key, i);
    // The sources read the raw inputs or the material, not the diffuse and specular locals that
    // are overwritten here. Clamping waits until the sum is complete: emissive 0.2, ambient 0.5 *
    // (0.2 + 0.4) and diffuse 1.0 * 0.8 add up to 1.3 and end as 1.0. Alpha comes from the diffuse
    // and specular sources alone, untouched by light.
    out << "    vec4 Vd = " << materialColor(key.diffuseSource, "qel_materialDiffuse") << ";\n"
        << "    vec4 Va = " << materialColor(key.ambientSource, "qel_materialAmbient") << ";\n"
        << "    vec4 Vs = " << materialColor(key.specularSource, "qel_materialSpecular") << ";\n"
        << "    vec4 Ve = " << materialColor(key.emissiveSource, "qel_materialEmissive") << ";\n"
        << "    diffuse = vec4(Ve.rgb + Va.rgb * (qel_globalAmbient.rgb + ambientSum) + Vd.rgb * diffuseSum, Vd.a);\n"
        << "    specular = vec4(Vs.rgb * specularSum, Vs.a);\n"
        << "    diffuse = clamp(diffuse, 0.0, 1.0);\n"
        << "    specular = clamp(specular, 0.0, 1.0);\n";
}

void emitPosition(std::ostringstream& out, const VertexKey& key)
{
    // The input's w is already 1 / w; multiplying by w undoes the later perspective divide yet
    // keeps interpolation perspective-correct. In a 640x480 viewport at the origin, pixel (320,
    // 120) becomes ndc (0, -0.5), and depth 0.25 becomes -0.5. Screen y grows downwards and is not
    // negated, which agrees with the flipped y of the other path.
    if (key.pretransformed) {
        // Screen pixels with reciprocal w: back to clip space of the current viewport.
        out << "    float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;\n"
            << "    vec2 ndc = (inPosition.xy - qel_viewport.xy) / qel_viewport.zw * 2.0 - 1.0;\n"
            << "    gl_Position = vec4(ndc.x * w, ndc.y * w, (inPosition.z * 2.0 - 1.0) * w, w);\n"
            << "    vec4 viewPosition = vec4(0.0, 0.0, inPosition.z, 1.0);\n";
        return;
    }
    // Depth arrives as 0..w and GL clips to -w..w, so z = 0 maps to -w and z = w to w. Negating y
    // puts the top of the picture at ndc -1, as for pretransformed vertices.
    out << "    vec4 viewPosition = qel_worldView * vec4(inPosition.xyz, 1.0);\n"
        << "    vec4 clip = qel_projection * viewPosition;\n"
        << "    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);\n";
}

void emitNormal(std::ostringstream& out, const VertexKey& key)
{
    // The name is declared even without a usable normal, because lighting and generated
    // coordinates refer to it.
    const char* raw = key.hasNormal && !key.pretransformed ? "qel_normalMatrix * inNormal" : "vec3(0.0)";
    out << "    vec3 normal = " << raw << ";\n";
    // The floor leaves a zero normal at zero instead of producing NaN.
    if (key.normalizeNormals && key.hasNormal)
        out << "    normal = normal / max(length(normal), 1e-20);\n";
}

// Coordinates as a 4-vector for the texture transform: the first missing component is 1.
std::string expandedInput(const VertexKey& key, uint32_t index)
{
    // The fill is written out because GL's own would turn (u, v) into (u, v, 0, 1). Here it
    // becomes (u, v, 1, 0), so the third column of the texture matrix acts as a translation. An
    // index above 7 or an absent input yields zeros.
    const uint32_t size = index < 8 ? key.inputTexCoordSize[index] : 0;
    const std::string name = "inTexCoord" + std::to_string(index);
    switch (size) {
    case 1:
        return "vec4(" + name + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + name + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + name + ".xyz, 1.0)";
    case 4:
        return name;
    default:
        return "vec4(0.0)";
    }
}

std::string texCoordSource(const VertexKey& key, const TexCoordKey& coords)
{
    // The names reflection and sphere exist only when emitTexCoords has found a slot that needs
    // them.
    switch (coords.source) {
    case TexCoordSource::CameraNormal:
        return "vec4(normal, 1.0)";
    case TexCoordSource::CameraPosition:
        return "vec4(viewPosition.xyz, 1.0)";
    case TexCoordSource::CameraReflection:
        return "vec4(reflection, 1.0)";
    case TexCoordSource::SphereMap:
        return "sphere";
    default:
        return expandedInput(key, coords.index);
    }
}

bool usesSource(const VertexKey& key, TexCoordSource source)
{
    // Texture slot i is varying 2 + i. A slot without output components does not count, so its
    // source causes no extra code.
    for (uint32_t i = 0; i < 8; ++i)
        if (key.outputs.components[2 + i] && key.texCoords[i].source == source)
            return true;
    return false;
}

void emitTexCoords(std::ostringstream& out, const VertexKey& key)
{
    // The sphere map is computed from the reflection vector, so either source brings in the
    // reflection.
    const bool sphere = usesSource(key, TexCoordSource::SphereMap);
    if (sphere || usesSource(key, TexCoordSource::CameraReflection)) {
        const char* incident = key.localViewer ? "normalize(viewPosition.xyz)" : "vec3(0.0, 0.0, 1.0)";
        out << "    vec3 reflection = reflect(" << incident << ", normal);\n";
    }
    // A reflection straight back at the viewer, (0, 0, -1), gives m = 4 and lands on the centre
    // (0.5, 0.5). For (0, 0, 1) m is 0, and the floor again yields the centre.
    if (sphere)
        out << "    float m = 2.0 * sqrt(reflection.x * reflection.x + reflection.y * reflection.y + "
               "(1.0 - reflection.z) * (1.0 - reflection.z));\n"
            << "    vec4 sphere = vec4(reflection.x / max(m, 1e-20) + 0.5, -reflection.y / max(m, 1e-20) + 0.5, 0.0, "
               "1.0);\n";
    for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t components = key.outputs.components[2 + i];
        if (!components)
            continue;
        const TexCoordKey& coords = key.texCoords[i];
        std::string value = texCoordSource(key, coords);
        // The matrix belongs to output slot i, while coords.index picks the input set; the two may
        // differ. The swizzle is applied after the multiplication, so the transform sees all four
        // components.
        if (coords.transformCount)
            value = "(qel_textureMatrix[" + std::to_string(i) + "] * " + value + ")";
        out << "    " << varyingName(varyingLocationTexCoord(i)) << " = " << value << swizzles[components] << ";\n";
    }
}

void emitFog(std::ostringstream& out, const VertexKey& key)
{
    if (!key.outputs.components[varyingLocationFog()])
        return;
    if (key.pretransformed || key.fogMode == 0) {
        // Without a vertex fog mode the caller supplies the fog factor in the specular alpha.
        out << "    " << varyingName(varyingLocationFog()) << " = " << (key.hasColor1 ? "inColor1.a" : "1.0") << ";\n";
        return;
    }
    out << "    float fogDistance = " << (key.rangeFog ? "length(viewPosition.xyz)" : "abs(viewPosition.z)") << ";\n";
    // Indexed by fogMode, which must stay within 0..3; mode 0 has already returned above. A factor
    // of 1 means no fog: linear fog from 10 to 50 gives (50 - 20) / 40 = 0.75 at distance 20.
    const char* factor[] = {"1.0", "exp(-fogDistance * qel_fogParameters.z)",
                            "exp(-(fogDistance * qel_fogParameters.z) * (fogDistance * qel_fogParameters.z))",
                            "(qel_fogParameters.y - fogDistance) / (qel_fogParameters.y - qel_fogParameters.x)"};
    out << "    " << varyingName(varyingLocationFog()) << " = clamp(" << factor[key.fogMode] << ", 0.0, 1.0);\n";
}

void emitPointSize(std::ostringstream& out, const VertexKey& key)
{
    // With scaling, the size is a fraction of the viewport height: height 480, size 0.1 and
    // factors (0, 0, 1) at distance 4 give 480 * 0.1 * sqrt(1 / 16) = 12 pixels. The limits apply
    // to unscaled sizes too.
    std::string size = "qel_pointParameters.x";
    if (key.pointScale && !key.pretransformed)
        size = "qel_viewport.w * qel_pointParameters.x * sqrt(1.0 / max(qel_pointScale.x + qel_pointScale.y * "
               "length(viewPosition.xyz) + qel_pointScale.z * dot(viewPosition.xyz, viewPosition.xyz), 1e-20))";
    out << "    gl_PointSize = clamp(" << size << ", qel_pointParameters.y, qel_pointParameters.z);\n";
}

}  // namespace

std::string programHeader(GlslDialect dialect)
{
    // The version line has to open the shader. GLSL 3.30 needs the extension for the locations
    // that varyingLayout puts on varyings.
    if (dialect == GlslDialect::Desktop330)
        return "#version 330 core\n#extension GL_ARB_separate_shader_objects : require\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp samplerCube;\nprecision highp sampler3D;\n";
}

std::string varyingLayout(int location, GlslDialect dialect)
{
    return dialect == GlslDialect::Desktop330 ? "layout(location = " + std::to_string(location) + ") " : "";
}

std::string fixedVertexSource(const VertexKey& key, GlslDialect dialect)
{
    std::ostringstream out;
    out << programHeader(dialect) << invariantPosition;
    declareInputs(out, key);
    declareOutputs(out, key, dialect);
    declareUniforms(out);
    out << "void main() {\n";
    emitPosition(out, key);
    emitNormal(out, key);
    // Without lighting these values pass straight through; a missing diffuse colour counts as
    // opaque white and a missing specular one as zero. emitLighting overwrites both.
    out << "    vec4 diffuse = " << (key.hasColor0 ? "inColor0" : "vec4(1.0)") << ";\n"
        << "    vec4 specular = " << (key.hasColor1 ? "inColor1" : "vec4(0.0)") << ";\n";
    if (key.lighting && !key.pretransformed)
        emitLighting(out, key);
    const char* colors[] = {"diffuse", "specular"};
    for (uint32_t v = 0; v < 2; ++v)
        if (const uint32_t components = key.outputs.components[v])
            out << "    " << varyingName(static_cast<int>(v)) << " = " << colors[v] << swizzles[components] << ";\n";
    emitTexCoords(out, key);
    emitFog(out, key);
    emitPointSize(out, key);
    out << pixelCentreOffset << "}\n";
    return out.str();
}

}  // namespace QEL::gpu::gl
