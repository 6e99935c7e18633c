// Depth pass of the per-pixel pipeline: lays down every opaque surface's depth so that
// the light passes after it shade each pixel once. The colour is black, the base onto
// which the lights add; alpha-tested materials keep their cut-outs through optTexture.

float4x4 matProjViewMatrix;
float4x4 matWorldMatrix;
sampler2D diffuseTexture : register(s0);

struct VertexOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

VertexOutput vs_main(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    VertexOutput output;
    output.position = mul(mul(float4(position, 1), matWorldMatrix), matProjViewMatrix);
    output.uv = uv;
    return output;
}

float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    float alpha = 1;
    if (optTexture)
        alpha = tex2D(diffuseTexture, uv).a;
    return float4(0, 0, 0, alpha);
}
