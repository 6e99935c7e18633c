// Exponential-squared fog by distance from the viewer. Lit surfaces are covered with
// the fog colour, blended by the fog amount over what the light passes drew. Additive
// surfaces and particles (optAdditive) cannot be covered, since they add light: their
// own texture fades to black instead.

float4x4 matViewProjMatrix;
float4x4 matWorldMatrix;

float4 viewPosition;
float density;
float4 fogColor;
sampler2D diffuseMap : register(s0);

struct VertexOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 world : TEXCOORD1;
    float4 colour : COLOR0;
};

VertexOutput vs_main(float3 position : POSITION, float2 uv : TEXCOORD0, float4 colour : COLOR0)
{
    VertexOutput output;
    float4 world = mul(float4(position, 1), matWorldMatrix);
    output.position = mul(world, matViewProjMatrix);
    output.uv = uv;
    output.world = world.xyz;
    output.colour = colour;
    return output;
}

// Scene meshes carry no vertex colour: their stream holds the bits of the float -1,
// which arrive as (128, 0, 0, 191) / 255. Those vertices count as white.
float4 vertexTint(float4 colour)
{
    float4 sceneMarker = float4(128, 0, 0, 191) / 255;
    return all(abs(colour - sceneMarker) < 0.5 / 255) ? float4(1, 1, 1, 1) : colour;
}

float4 ps_main(float2 uv : TEXCOORD0, float3 world : TEXCOORD1, float4 colour : COLOR0) : COLOR
{
    float depth = distance(world, viewPosition.xyz) * density;
    float clearness = exp(-depth * depth);
    if (optAdditive) {
        float4 surface = tex2D(diffuseMap, uv) * vertexTint(colour);
        return float4(surface.rgb * clearness, surface.a);
    }
    return float4(fogColor.rgb, 1 - clearness);
}
