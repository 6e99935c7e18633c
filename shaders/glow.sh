// The glow: a full-screen quad that tints (vs_quad, ps_quad), a separable blur of the
// small glow target (vs_glow, ps_glow), drawn at the target's size or, the last row pass,
// over the whole frame; the blurred glow laid over the frame with one filtered read
// (vs_composite, ps_composite); and the surfaces that shine by themselves
// (vs_emissive, ps_emissive). The quad's corners are already in clip space.

// Blur: `blur` is twice the tap spacing in texture units along the row (hdir) or the
// column. A full-screen quad's coordinates reach each pixel half a texel before its
// centre; `offset`, that half texel, moves the taps back onto the centre when the blur
// reads a map of the size it draws.
float blur;
bool hdir;
float2 offset;
sampler2D glowMap : register(s2);

float4x4 matViewProjMatrix;
float4x4 matWorldMatrix;
sampler2D diffuseMap : register(s0);
sampler2D emissiveMap : register(s1);

struct QuadOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
};

QuadOutput vs_quad(float3 position : POSITION, float4 colour : COLOR0)
{
    QuadOutput output;
    output.position = float4(position.xy, 0, 1);
    output.colour = colour;
    return output;
}

float4 ps_quad(float4 colour : COLOR0) : COLOR
{
    return colour;
}

struct BlurOutput {
    float4 position : POSITION;
    float2 tap0 : TEXCOORD0;
    float2 tap1 : TEXCOORD1;
    float2 tap2 : TEXCOORD2;
    float2 tap3 : TEXCOORD3;
    float2 tap4 : TEXCOORD4;
    float2 tap5 : TEXCOORD5;
    float2 tap6 : TEXCOORD6;
    float2 tap7 : TEXCOORD7;
};

BlurOutput vs_glow(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    float2 direction = hdir ? float2(1, 0) : float2(0, 1);
    float2 step = direction * blur * 0.5;
    float2 centre = uv + offset;
    BlurOutput output;
    output.position = float4(position.xy, 0, 1);
    output.tap0 = centre - step * 3.5;
    output.tap1 = centre - step * 2.5;
    output.tap2 = centre - step * 1.5;
    output.tap3 = centre - step * 0.5;
    output.tap4 = centre + step * 0.5;
    output.tap5 = centre + step * 1.5;
    output.tap6 = centre + step * 2.5;
    output.tap7 = centre + step * 3.5;
    return output;
}

// Gaussian weights (sigma of two taps) of the taps at 0.5, 1.5, 2.5 and 3.5 from the
// centre; the eight sum to one.
float4 ps_glow(BlurOutput input) : COLOR
{
    float4 sum = (tex2D(glowMap, input.tap3) + tex2D(glowMap, input.tap4)) * 0.2020;
    sum += (tex2D(glowMap, input.tap2) + tex2D(glowMap, input.tap5)) * 0.1574;
    sum += (tex2D(glowMap, input.tap1) + tex2D(glowMap, input.tap6)) * 0.0955;
    sum += (tex2D(glowMap, input.tap0) + tex2D(glowMap, input.tap7)) * 0.0451;
    return sum;
}

struct CompositeOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

// `offset` (half a glow texel) puts the read where a row blur drawn over the whole frame
// centres its taps, so both ways of finishing the glow light the same pixels.
CompositeOutput vs_composite(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    CompositeOutput output;
    output.position = float4(position.xy, 0, 1);
    output.uv = uv + offset;
    return output;
}

// The small glow map stretched over the frame: its bilinear filter smooths the steps.
float4 ps_composite(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(glowMap, uv);
}

struct EmissiveOutput {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

EmissiveOutput vs_emissive(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    EmissiveOutput output;
    output.position = mul(mul(float4(position, 1), matWorldMatrix), matViewProjMatrix);
    output.uv = uv;
    return output;
}

// The emissive map's light, cut out where the diffuse texture is (for alpha-tested
// surfaces); without an emissive map, the diffuse texture shines.
float4 ps_emissive(float2 uv : TEXCOORD0) : COLOR
{
    float4 diffuse = tex2D(diffuseMap, uv);
    if (optTextured)
        return float4(tex2D(emissiveMap, uv).rgb, diffuse.a);
    return diffuse;
}
