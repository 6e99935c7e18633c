/*
 * Decides where a shader input or output goes from its stage, direction and semantic.
 * interfaceSlot splits the semantic into name and index, finds the row of `rules` for that stage,
 * direction and name, and passes index plus element to the row's function. That function alone
 * judges whether the index has a place. An unknown name and an index out of range both come back
 * as nothing, so a caller cannot tell them apart.
 */
#include "platform/hlsl/StageInterface.h"

#include "platform/gpu/Semantics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

namespace QEL::hlsl {

namespace {

using gpu::DeclUsage;
using gpu::ShaderStage;
using Kind = InterfaceSlot::Kind;

// A semantic split into its upper-case name and its index: "TexCoord3" -> ("TEXCOORD", 3).
struct ParsedSemantic {
    std::string name;
    uint32_t index = 0;
};

// Fails for a text that is empty or all digits, and for more than two trailing digits, which keeps
// the index at 99 or less and its sum from overflowing.
std::optional<ParsedSemantic> parseSemantic(std::string_view semantic)
{
    size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1])))
        --digits;
    if (digits == 0 || semantic.size() - digits > 2)
        return std::nullopt;
    ParsedSemantic parsed;
    for (char c : semantic.substr(0, digits))
        parsed.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char c : semantic.substr(digits))
        parsed.index = parsed.index * 10 + static_cast<uint32_t>(c - '0');
    return parsed;
}

// Turns the negative result of a location lookup into nothing.
std::optional<InterfaceSlot> location(int value)
{
    if (value < 0)
        return std::nullopt;
    return InterfaceSlot{Kind::Location, value};
}

// A built-in exists once, so POSITION1, or the second element of an array on POSITION, has no
// slot.
std::optional<InterfaceSlot> builtIn(Kind kind, uint32_t index)
{
    if (index != 0)
        return std::nullopt;
    return InterfaceSlot{kind, -1};
}

using SlotOf = std::optional<InterfaceSlot> (*)(uint32_t index);

struct Rule {
    ShaderStage stage;
    InterfaceDirection direction;
    std::string_view name;
    SlotOf slot;
};

// The usage is a template argument so that each instance has the plain signature SlotOf needs; a
// capturing lambda would not convert to it.
template <DeclUsage usage>
std::optional<InterfaceSlot> attribute(uint32_t index)
{
    return location(gpu::attributeLocation(usage, index));
}

std::optional<InterfaceSlot> colorVarying(uint32_t index)
{
    return location(gpu::varyingLocationColor(index));
}
std::optional<InterfaceSlot> texCoordVarying(uint32_t index)
{
    return location(gpu::varyingLocationTexCoord(index));
}
std::optional<InterfaceSlot> fogVarying(uint32_t index)
{
    // The fog location takes no index, so the check has to be made here.
    return index == 0 ? location(gpu::varyingLocationFog()) : std::nullopt;
}
std::optional<InterfaceSlot> position(uint32_t index)
{
    return builtIn(Kind::Position, index);
}
std::optional<InterfaceSlot> pointSize(uint32_t index)
{
    return builtIn(Kind::PointSize, index);
}
std::optional<InterfaceSlot> fragDepth(uint32_t index)
{
    return builtIn(Kind::FragDepth, index);
}
// Render target n is fragment output n; the device draws into target 0 only, but a program
// may still write more.
std::optional<InterfaceSlot> renderTarget(uint32_t index)
{
    return index < 4 ? location(static_cast<int>(index)) : std::nullopt;
}

constexpr auto In = InterfaceDirection::Input;
constexpr auto Out = InterfaceDirection::Output;
constexpr auto Vertex = ShaderStage::Vertex;
constexpr auto Pixel = ShaderStage::Pixel;

// Names must be upper case and without an index, as parseSemantic delivers them. Vertex outputs
// and pixel inputs share the same varying functions; giving one side another function would break
// the match between separately compiled programs. A pixel input named POSITION has no row and so
// no slot.
constexpr std::array rules{
    Rule{Vertex, In, "POSITION", attribute<DeclUsage::Position>},
    Rule{Vertex, In, "NORMAL", attribute<DeclUsage::Normal>},
    Rule{Vertex, In, "TANGENT", attribute<DeclUsage::Tangent>},
    Rule{Vertex, In, "BINORMAL", attribute<DeclUsage::Binormal>},
    Rule{Vertex, In, "COLOR", attribute<DeclUsage::Color>},
    Rule{Vertex, In, "TEXCOORD", attribute<DeclUsage::TexCoord>},
    Rule{Vertex, In, "BLENDWEIGHT", attribute<DeclUsage::BlendWeight>},
    Rule{Vertex, In, "BLENDINDICES", attribute<DeclUsage::BlendIndices>},
    Rule{Vertex, Out, "POSITION", position},
    Rule{Vertex, Out, "SV_POSITION", position},
    Rule{Vertex, Out, "PSIZE", pointSize},
    Rule{Vertex, Out, "COLOR", colorVarying},
    Rule{Vertex, Out, "TEXCOORD", texCoordVarying},
    Rule{Vertex, Out, "FOG", fogVarying},
    Rule{Pixel, In, "COLOR", colorVarying},
    Rule{Pixel, In, "TEXCOORD", texCoordVarying},
    Rule{Pixel, In, "FOG", fogVarying},
    Rule{Pixel, Out, "COLOR", renderTarget},
    Rule{Pixel, Out, "SV_TARGET", renderTarget},
    Rule{Pixel, Out, "DEPTH", fragDepth},
    Rule{Pixel, Out, "SV_DEPTH", fragDepth},
};

}  // namespace

std::optional<InterfaceSlot> interfaceSlot(ShaderStage stage, InterfaceDirection direction, std::string_view semantic,
                                           uint32_t element)
{
    const auto parsed = parseSemantic(semantic);
    if (!parsed)
        return std::nullopt;
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) {
        return r.stage == stage && r.direction == direction && r.name == parsed->name;
    });
    if (rule == rules.end())
        return std::nullopt;
    // For a pixel output "color1" with element 1 the index is 1 + 1 = 2, hence location 2; with
    // element 3 it is 4, past the last target, and gives nothing.
    return rule->slot(parsed->index + element);
}

}  // namespace QEL::hlsl
