// One light's contribution to a surface, drawn additively over the depth pass:
// diffuse colour x light colour x attenuation x N.L, plus a Blinn-Phong highlight.
// Lighting happens in the object's space, or in its tangent space when a normal map
// gives the normals. The attenuation volume holds the falloff over one radius around
// the light; beyond the radius it is black.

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
float4 diffuseColor;
float4 lightColor;
float shininess;

struct VertexOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 toLight : TEXCOORD1;
    float3 toViewer : TEXCOORD2;
    float3 normal : TEXCOORD3;
    float3 lightSpace : TEXCOORD4;  // offset from the light in radii
};

// A direction expressed in the tangent frame (tangent, bitangent, normal).
float3 toTangentSpace(float3 v, float3 tangent, float3 bitangent, float3 normal)
{
    return float3(dot(v, tangent), dot(v, bitangent), dot(v, normal));
}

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
        float3 bitangent = cross(normal, tangent.xyz) * tangent.w;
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
    float3 normal = normalize(input.normal);
    if (optBumpMap)
        normal = normalize(tex2D(normalMap, input.uv).xyz * 2 - 1);
    float3 toLight = normalize(input.toLight);
    float lambert = saturate(dot(normal, toLight));
    // The volume is symmetric about the light, so only the distance along each axis counts.
    float attenuation = tex3D(attenuationMap, abs(input.lightSpace)).r;

    float4 diffuse = tex2D(diffuseMap, input.uv) * diffuseColor;
    float3 colour = diffuse.rgb * lambert;
    if (optSpecular) {
        float3 halfway = normalize(toLight + normalize(input.toViewer));
        float highlight = pow(max(dot(normal, halfway), 0.0001), shininess);
        colour += tex2D(specularMap, input.uv).rgb * highlight * (lambert > 0);
    }
    return float4(colour * lightColor.rgb * attenuation, diffuse.a);
}
