// What decides the text of a generated fixed-function program. Two draws whose keys are
// equal share one compiled program; the values that only feed uniforms stay out of keys.
#pragma once

#include "platform/gpu/ResourceChecks.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace QEL::gpu::gl {

// Keys order by their bytes, every member being one byte or an array of them: the web
// build's library cannot yet order std::arrays by <=>.
template <typename Key>
bool bytesBefore(const Key& a, const Key& b)
{
    static_assert(std::has_unique_object_representations_v<Key>, "no padding or bytes of no meaning");
    return std::memcmp(&a, &b, sizeof(Key)) < 0;
}

inline constexpr uint32_t varyingCount = 11;  // Color0, Color1, TexCoord0-7, Fog

// The varyings one side of a program pair has, by location: 0 absent, else 1-4 components.
struct VaryingLayout {
    std::array<uint8_t, varyingCount> components{};
    bool operator==(const VaryingLayout&) const = default;
};

enum class TexCoordSource : uint8_t { Vertex, CameraNormal, CameraPosition, CameraReflection, SphereMap };

struct TexCoordKey {
    TexCoordSource source = TexCoordSource::Vertex;
    uint8_t index = 0;           // the vertex's coordinate set, for TexCoordSource::Vertex
    uint8_t transformCount = 0;  // 0: coordinates are not transformed
    bool operator==(const TexCoordKey&) const = default;
};

// 0 no light, else the light's type code.
struct VertexKey {
    bool pretransformed = false;
    bool lighting = false;
    bool normalizeNormals = false;
    bool localViewer = false;
    bool specular = false;
    bool flat = false;
    bool pointScale = false;
    bool rangeFog = false;
    uint8_t fogMode = 0;  // vertex fog: 0 none, 1 exp, 2 exp2, 3 linear
    // Material colour sources resolved against the vertex: 0 material, 1 colour 0, 2 colour 1.
    uint8_t diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
    std::array<uint8_t, maxActiveLights> lightTypes{};
    bool hasNormal = false, hasColor0 = false, hasColor1 = false;
    std::array<uint8_t, 8> inputTexCoordSize{};  // components of TEXCOORDn, 0 when absent
    std::array<TexCoordKey, 8> texCoords{};
    VaryingLayout outputs;
    bool operator==(const VertexKey&) const = default;
    bool operator<(const VertexKey& other) const { return bytesBefore(*this, other); }
};

struct StageKey {
    uint8_t colorOp = 1, colorArg0 = 0, colorArg1 = 0, colorArg2 = 0;
    uint8_t alphaOp = 1, alphaArg0 = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint8_t resultArg = 1;
    uint8_t textureKind = 0;     // 0 none, 1 2-D, 2 cube, 3 volume
    uint8_t projectedCount = 0;  // divide by coordinate n (1-4) before sampling; 0 not projected
    bool operator==(const StageKey&) const = default;
};

enum class PixelFog : uint8_t { None, Vertex, TableExp, TableExp2, TableLinear };

struct PixelKey {
    std::array<StageKey, maxTextureStages> stages{};
    uint8_t stageCount = 0;  // stages before the first disabled one
    bool specular = false;
    bool flat = false;
    bool pointSprite = false;
    PixelFog fog = PixelFog::None;
    VaryingLayout inputs;
    bool operator==(const PixelKey&) const = default;
    bool operator<(const PixelKey& other) const { return bytesBefore(*this, other); }
};

// The varyings a generated pixel half reads (all four-component, fog one).
VaryingLayout varyingsNeeded(const PixelKey& key);
// Whether stage `stage` of the key reads its texture.
bool stageSamples(const StageKey& stage);

}  // namespace QEL::gpu::gl
