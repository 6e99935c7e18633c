// Per-pixel lighting: diffuse colour x light colour x attenuation x N.L, plus a
// Blinn-Phong highlight. The attenuation volume holds the falloff over one radius around
// the light; beyond the radius it is black.
//
// Two ways to draw it:
// - vs_main / ps_main: one light's contribution, drawn additively over the depth pass,
//   once per light (fits the smallest pixel shaders). Lighting happens in the object's
//   space, or in the tangent space when a normal map gives the normals.
// - vs_lights / ps_lights: the object's lights, sixteen at a time, with the emissive map and
//   the fog in one pass, for devices with loops and registers to spare. An object with more
//   than sixteen lights is drawn again with the next sixteen (laterLights), added on top.
//   Lighting happens in world space, and the falloff is worked out rather than read.

float4x4 matViewProj;
float4x4 matWorld;
float4x4 matWorldInverse;
float3 lightPosition;
float radius;
float4 viewPosition;

sampler2D diffuseMap : register(s0);
sampler2D normalMap : register(s1);
sampler2D specularMap : register(s2);
sampler3D attenuationMap : register(s3);
sampler2D emissiveMap : register(s4);
float4 diffuseColor;
float4 lightColor;
float shininess;

// The lights of vs_lights / ps_lights: position (xyz) and the volume's texels per world
// unit, 8 / radius (w), and colour; only the first lightCount count.
int lightCount;
bool laterLights;
float4 lightPositions[16];
float4 lightColors[16];
float density;
float4 fogColor;

// What the maps say about a surface point, read once however many lights reach it.
struct Surface {
    float4 diffuse;
    float3 normal;
    float3 specular;
};

Surface readSurface(float2 uv, float3 vertexNormal)
{
    Surface surface;
    surface.diffuse = tex2D(diffuseMap, uv) * diffuseColor;
    surface.normal = normalize(vertexNormal);
    if (optBumpMap)
        surface.normal = normalize(tex2D(normalMap, uv).xyz * 2 - 1);
    surface.specular = 0;
    if (optSpecular)
        surface.specular = tex2D(specularMap, uv).rgb;
    return surface;
}

// One light's share of a surface point; toLight and toViewer in the surface normal's
// space, lightSpace the point's offset from the light in radii.
float3 shade(Surface surface, float3 toLight, float3 toViewer, float3 lightSpace, float3 colour)
{
    toLight = normalize(toLight);
    float lambert = saturate(dot(surface.normal, toLight));
    // The volume is symmetric about the light, so only the distance along each axis counts.
    float attenuation = tex3D(attenuationMap, abs(lightSpace)).r;
    float3 result = surface.diffuse.rgb * lambert;
    if (optSpecular) {
        float3 halfway = normalize(toLight + normalize(toViewer));
        float highlight = pow(max(dot(surface.normal, halfway), 0.0001), shininess);
        result += surface.specular * highlight * (lambert > 0);
    }
    return result * colour * attenuation;
}

// A direction expressed in the tangent frame (tangent, bitangent, normal).
float3 toTangentSpace(float3 v, float3 tangent, float3 bitangent, float3 normal)
{
    return float3(dot(v, tangent), dot(v, bitangent), dot(v, normal));
}

float3 bitangentOf(float3 normal, float4 tangent)
{
    return cross(normal, tangent.xyz) * tangent.w;
}

struct VertexOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 toLight : TEXCOORD1;
    float3 toViewer : TEXCOORD2;
    float3 normal : TEXCOORD3;
    float3 lightSpace : TEXCOORD4;  // offset from the light in radii
};

VertexOutput vs_main(float3 position : POSITION, float2 uv : TEXCOORD0, float3 normal : NORMAL,
                     float4 tangent : TANGENT)
{
    VertexOutput output;
    float4 world = mul(float4(position, 1), matWorld);
    output.position = mul(world, matViewProj);
    output.uv = uv;
    output.lightSpace = (world.xyz - lightPosition) / radius;

    float3 toLight = mul(float4(lightPosition, 1), matWorldInverse).xyz - position;
    float3 toViewer = 0;
    if (optSpecular)
        toViewer = mul(float4(viewPosition.xyz, 1), matWorldInverse).xyz - position;
    output.normal = normal;
    if (optBumpMap) {
        float3 bitangent = bitangentOf(normal, tangent);
        toLight = toTangentSpace(toLight, tangent.xyz, bitangent, normal);
        toViewer = toTangentSpace(toViewer, tangent.xyz, bitangent, normal);
        output.normal = float3(0, 0, 1);
    }
    output.toLight = toLight;
    output.toViewer = toViewer;
    return output;
}

float4 ps_main(VertexOutput input) : COLOR
{
    Surface surface = readSurface(input.uv, input.normal);
    float3 colour = shade(surface, input.toLight, input.toViewer, input.lightSpace, lightColor.rgb);
    return float4(colour, surface.diffuse.a);
}

// The surface frame in world space; the world matrix only rotates, moves and scales
// evenly, so angles are those of the object's space.
struct LightsOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 world : TEXCOORD1;
    float3 normal : TEXCOORD2;
    float3 tangent : TEXCOORD3;
    float3 bitangent : TEXCOORD4;
};

LightsOutput vs_lights(float3 position : POSITION, float2 uv : TEXCOORD0, float3 normal : NORMAL,
                       float4 tangent : TANGENT)
{
    LightsOutput output;
    float4 world = mul(float4(position, 1), matWorld);
    output.position = mul(world, matViewProj);
    output.uv = uv;
    output.world = world.xyz;
    output.normal = mul(normal, (float3x3)matWorld);
    output.tangent = mul(tangent.xyz, (float3x3)matWorld);
    output.bitangent = mul(bitangentOf(normal, tangent), (float3x3)matWorld);
    return output;
}

// The falloff as the filtered volume gives it, without reading it: filtering flattens each
// axis within half a texel of the light, and over the distance r (in texels) that is left
// the volume's (1 - r/7)^0.8, blended between texels, follows a cubic in sqrt(1 - r/7.2)
// to within 9/255 (fitted to the filtered 8-bit texels, exact at the light).
float falloff(float3 offset, float texelsPerUnit)
{
    float3 texels = max(abs(offset) * texelsPerUnit - 0.5, 0);
    float s = sqrt(saturate(1 - length(texels) / 7.2));
    return saturate(s * (-0.01887 + s * (1.41331 - s * 0.39444)));
}

// x^n for the highlight as (1 - n(1 - x)/16)^16: within 4/255 for the shininess of our
// materials, and four multiplications instead of a logarithm and an exponential.
float highlightPower(float x, float steepness)
{
    float power = saturate(1 - steepness * (1 - x));
    power *= power;
    power *= power;
    power *= power;
    return power * power;
}

// Everything a light's share needs from the surface point, worked out once per pixel.
struct LitPoint {
    float3 world;
    float3 normal;    // unit, world space
    float3 toViewer;  // unit, world space
    float steepness;  // shininess / 16
};

float3 shadeLight(Surface surface, LitPoint lit, float4 light, float4 colour)
{
    float3 toLight = light.xyz - lit.world;
    float3 direction = toLight * rsqrt(dot(toLight, toLight));
    float lambert = saturate(dot(lit.normal, direction));
    float3 result = surface.diffuse.rgb * lambert;
    if (optSpecular) {
        float3 halfway = normalize(direction + lit.toViewer);
        float highlight = highlightPower(dot(lit.normal, halfway), lit.steepness);
        result += surface.specular * highlight * (lambert > 0);
    }
    return result * colour.rgb * falloff(toLight, light.w);
}

LitPoint litPoint(Surface surface, LightsOutput input)
{
    LitPoint lit;
    lit.world = input.world;
    lit.normal = surface.normal;
    if (optBumpMap)
        lit.normal = normalize(surface.normal.x * input.tangent + surface.normal.y * input.bitangent +
                               surface.normal.z * input.normal);
    lit.toViewer = normalize(viewPosition.xyz - input.world);
    lit.steepness = shininess / 16;
    return lit;
}

float4 ps_lights(LightsOutput input) : COLOR
{
    Surface surface = readSurface(input.uv, input.normal);
    LitPoint lit = litPoint(surface, input);
    float3 colour = 0;
    for (int i = 0; i < lightCount; ++i)
        colour += shadeLight(surface, lit, lightPositions[i], lightColors[i]);
    // Each pass of the per-light way saturates in the frame; the sum of positive shares
    // saturates the same way at the end.
    colour = saturate(colour);
    // exp² fog by the distance from the viewer, as fog.sh draws it.
    float depth = distance(input.world, viewPosition.xyz) * density;
    float clearness = exp(-depth * depth);
    // The object's first draw laid down the fog and the glow already.
    if (laterLights)
        return float4(colour * clearness, surface.diffuse.a);
    if (optEmissive)
        colour = saturate(colour + tex2D(emissiveMap, input.uv).rgb);
    return float4(lerp(fogColor.rgb, colour, clearness), surface.diffuse.a);
}
