// Drawing: the device state of a draw turned into GL state, vertex inputs, textures,
// samplers and the program with its uniforms.
#include "platform/gpu/opengl/GLDevice.h"
#include "platform/gpu/opengl/KeyBuilder.h"
#include "platform/gpu/opengl/MatrixMath.h"

#include <cmath>

namespace QEL::gpu::gl {

namespace {

using RS = RenderState;
using SS = SamplerState;

// OpenGL packs Direct3D's separate min and mip filters into one value. Anisotropic counts as
// linear here, its degree being set apart in applySamplers: min Anisotropic with mip Point gives
// GL_LINEAR_MIPMAP_NEAREST. A mip filter outside the listed cases selects the forms without
// mipmaps, which read the base level only.
GLenum minFilter(uint32_t min, uint32_t mip)
{
    const bool linear =
        min == static_cast<uint32_t>(TextureFilter::Linear) || min == static_cast<uint32_t>(TextureFilter::Anisotropic);
    switch (static_cast<TextureFilter>(mip)) {
    case TextureFilter::Point:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::Linear:
    case TextureFilter::Anisotropic:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
}

// Magnification has no mip levels to choose between, so everything but Point, Anisotropic
// included, becomes linear.
GLenum magFilter(uint32_t mag)
{
    return mag == static_cast<uint32_t>(TextureFilter::Point) ? GL_NEAREST : GL_LINEAR;
}

// These codes go into the draw context from which program keys are built: 0 without a texture, 1
// for a flat one, 2 for a cube, 3 for a volume. Changing a number here changes what the key
// builder sees.
uint8_t kindOf(const BaseTexture* texture)
{
    if (!texture)
        return 0;
    switch (texture->kind()) {
    case TextureKind::Cube:
        return 2;
    case TextureKind::Volume:
        return 3;
    default:
        return 1;
    }
}

// The "both" factors set the source factor and the destination factor at once.
void blendFactors(uint32_t source, uint32_t dest, GLenum& glSource, GLenum& glDest)
{
    // The plain translation comes first and is overwritten for the "both" factors, in which case
    // the caller's `dest` has no effect at all.
    glSource = blendFactor(source);
    glDest = blendFactor(dest);
    if (source == static_cast<uint32_t>(Blend::BothSrcAlpha)) {
        glSource = GL_SRC_ALPHA;
        glDest = GL_ONE_MINUS_SRC_ALPHA;
    } else if (source == static_cast<uint32_t>(Blend::BothInvSrcAlpha)) {
        glSource = GL_ONE_MINUS_SRC_ALPHA;
        glDest = GL_SRC_ALPHA;
    }
}

// Only the function and the three operations differ between the two faces, which is why they are
// parameters; the reference value and both masks are read from states that the faces share.
StencilFace stencilFace(const DeviceState& state, RenderState func, RenderState fail, RenderState depthFail,
                        RenderState pass)
{
    StencilFace face;
    face.func = compareFunction(state.renderState(func));
    face.ref = static_cast<GLint>(state.renderState(RS::StencilRef));
    face.mask = state.renderState(RS::StencilMask);
    face.fail = stencilOperation(state.renderState(fail));
    face.depthFail = stencilOperation(state.renderState(depthFail));
    face.pass = stencilOperation(state.renderState(pass));
    face.writeMask = state.renderState(RS::StencilWriteMask);
    return face;
}

// A location of -1 means the linked program has no such uniform, as happens when generated code
// does not need it; the upload is then skipped.
void uniformColor(GLint location, const ColorValue& c)
{
    if (location >= 0)
        glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Matrices are sent as stored: a row-major matrix read column-major is its transpose, so
// `M * v` in GLSL is the row vector v times M.
void uploadWorld(const FixedUniforms& u, const DeviceState& state)
{
    // World stands on the left because vectors are rows: v * World * View applies the world matrix
    // first. The product depends on both transforms, so a change of either must move the version
    // of the World group.
    const Matrix worldView = multiply(state.transform(TransformType::World), state.transform(TransformType::View));
    if (u.worldView >= 0)
        glUniformMatrix4fv(u.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    if (u.normalMatrix >= 0)
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix(worldView).data());
}

void uploadProjection(const FixedUniforms& u, const DeviceState& state)
{
    if (u.projection >= 0)
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, &state.transform(TransformType::Projection).m[0][0]);
}

void uploadTextureMatrices(const FixedUniforms& u, const DeviceState& state)
{
    // The matrices form one uniform array, so a single location decides for all stages.
    if (u.textureMatrix < 0)
        return;
    std::array<Matrix, maxTextureStages> matrices;
    for (uint32_t stage = 0; stage < maxTextureStages; ++stage)
        matrices[stage] = state.transform(textureTransform(stage));
    // Sends all stages in one call, used or not; this relies on the matrices lying next to each
    // other in the array.
    glUniformMatrix4fv(u.textureMatrix, maxTextureStages, GL_FALSE, &matrices[0].m[0][0]);
}

void uploadViewport(const FixedUniforms& u, const Viewport& viewport)
{
    if (u.viewport >= 0)
        glUniform4f(u.viewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                    static_cast<float>(viewport.width), static_cast<float>(viewport.height));
}

// Lights go to the program in camera space.
void uploadLights(const FixedUniforms& u, const DeviceState& state)
{
    if (u.globalAmbient >= 0) {
        // The global ambient colour has its own location check ahead of the early return, since it
        // can be in use in a program that has no light arrays.
        const auto ambient = unpackColor(state.renderState(RS::Ambient));
        glUniform4fv(u.globalAmbient, 1, ambient.data());
    }
    // The diffuse array stands for the whole set: a program without it gets none of the other
    // light arrays either.
    if (u.lightDiffuse < 0)
        return;
    uint32_t count = 0;
    const auto lights = state.activeLights(count);
    // Positions and directions pass through the view matrix, so moving the camera makes the
    // uploaded lights stale even when no light changed. The version of the Lights group has to
    // move with the view transform.
    const Matrix& view = state.transform(TransformType::View);
    // Zero-filled, because the full arrays are uploaded below: slots from `count` on reach the
    // program as zeros and not as leftovers of earlier lights.
    std::array<std::array<float, 4>, maxActiveLights> diffuse{}, specular{}, ambient{}, position{}, direction{},
        attenuation{}, spot{};
    for (uint32_t i = 0; i < count; ++i) {
        const Light& light = *lights[i];
        diffuse[i] = {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
        specular[i] = {light.specular.r, light.specular.g, light.specular.b, light.specular.a};
        ambient[i] = {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
        // The 1 as fourth component lets the view's translation act on a position. The result's
        // own fourth component is not needed, so the next line reuses it for the range.
        position[i] = transformRow({light.position.x, light.position.y, light.position.z, 1}, view);
        position[i][3] = light.range;
        // The 0 as fourth component keeps the view's translation out: a direction only turns.
        auto along = transformRow({light.direction.x, light.direction.y, light.direction.z, 0}, view);
        const float length = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
        // Normalizes and reverses in one step, so the vector sent points back against the light's
        // travel. In an identity view the direction (0, 0, 2) has length 2 and scale -0.5, giving
        // (0, 0, -1). A zero direction gets scale 0 and stays zero instead of dividing by zero.
        const float scale = length > 0 ? -1 / length : 0;
        direction[i] = {along[0] * scale, along[1] * scale, along[2] * scale, light.falloff};
        attenuation[i] = {light.attenuation0, light.attenuation1, light.attenuation2, 0};
        // The angles cover the full cone, hence the halves: with theta at 60 degrees the inner
        // cosine is cos 30, about 0.866. Sending cosines lets a program compare them with a dot
        // product and need no angles.
        spot[i] = {std::cos(light.theta / 2), std::cos(light.phi / 2), 0, 0};
    }
    // Each array is tested on its own, as a linked program may have dropped some of them.
    const auto upload = [](GLint location, const auto& values) {
        if (location >= 0)
            glUniform4fv(location, maxActiveLights, values[0].data());
    };
    upload(u.lightDiffuse, diffuse);
    upload(u.lightSpecular, specular);
    upload(u.lightAmbient, ambient);
    upload(u.lightPosition, position);
    upload(u.lightDirection, direction);
    upload(u.lightAttenuation, attenuation);
    upload(u.lightSpot, spot);
}

void uploadMaterial(const FixedUniforms& u, const Material& material)
{
    uniformColor(u.materialDiffuse, material.diffuse);
    uniformColor(u.materialAmbient, material.ambient);
    uniformColor(u.materialSpecular, material.specular);
    uniformColor(u.materialEmissive, material.emissive);
    if (u.materialPower >= 0)
        glUniform1f(u.materialPower, material.power);
}

void uploadFog(const FixedUniforms& u, const DeviceState& state)
{
    // A projection that puts the view depth into w lets table fog measure eye distance.
    const bool wFriendly = state.transform(TransformType::Projection).m[2][3] != 0;
    if (u.fogParameters >= 0)
        glUniform4f(u.fogParameters, state.renderFloat(RS::FogStart), state.renderFloat(RS::FogEnd),
                    state.renderFloat(RS::FogDensity), wFriendly ? 1.0f : 0.0f);
    if (u.fogColor >= 0)
        glUniform4fv(u.fogColor, 1, unpackColor(state.renderState(RS::FogColor)).data());
}

void uploadPixel(const FixedUniforms& u, const DeviceState& state)
{
    if (u.textureFactor >= 0)
        glUniform4fv(u.textureFactor, 1, unpackColor(state.renderState(RS::TextureFactor)).data());
    // A disabled test is sent as the Always function, so this uniform needs no separate on/off
    // switch beside it.
    const bool test = state.renderFlag(RS::AlphaTestEnable);
    if (u.alphaFunc >= 0)
        glUniform1i(u.alphaFunc,
                    test ? static_cast<GLint>(state.renderState(RS::AlphaFunc)) : static_cast<GLint>(Cmp::Always));
    // Only the low eight bits count, so a reference of 0x1FF is sent as 255. It goes out as an
    // integer, not scaled to 0..1.
    if (u.alphaRef >= 0)
        glUniform1i(u.alphaRef, static_cast<GLint>(state.renderState(RS::AlphaRef) & 0xFF));
}

void uploadPoints(const FixedUniforms& u, const DeviceState& state)
{
    // The point states are stored as raw bits of floats, so they are read with renderFloat and not
    // as integers.
    if (u.pointParameters >= 0)
        glUniform4f(u.pointParameters, state.renderFloat(RS::PointSize), state.renderFloat(RS::PointSizeMin),
                    state.renderFloat(RS::PointSizeMax), 0);
    if (u.pointScale >= 0)
        glUniform4f(u.pointScale, state.renderFloat(RS::PointScaleA), state.renderFloat(RS::PointScaleB),
                    state.renderFloat(RS::PointScaleC), 0);
}

}  // namespace

void GLDevice::applyViewportAndScissor()
{
    // The half pixel between Direct3D's and OpenGL's pixel centres is made up in every
    // vertex program (see ClipSpace.h).
    shared->cache.viewport({static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                            static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height)});
    // Direct3D's minZ and maxZ are window depths from 0 to 1, which is the range glDepthRange
    // takes, so they pass through unscaled.
    shared->cache.depthRange(viewport.minZ, viewport.maxZ);
    const bool scissor = state.renderFlag(RS::ScissorTestEnable);
    shared->cache.enable(Capability::ScissorTest, scissor);
    // The rectangle holds edges while GL wants a size: left 10 and right 110 become a width of
    // 100. The top edge passes as it is, without being counted from the bottom, because y is
    // flipped into the targets. While the test is off the old box may stay.
    if (scissor)
        shared->cache.scissor({scissorRect.left, scissorRect.top, scissorRect.right - scissorRect.left,
                               scissorRect.bottom - scissorRect.top});
}

void GLDevice::applyBlendState()
{
    GLStateCache& cache = shared->cache;
    const bool blending = state.renderFlag(RS::AlphaBlendEnable);
    cache.enable(Capability::Blend, blending);
    // The old factors can stay in GL while blending is off; every draw comes through here, so they
    // are set again once it is turned on.
    if (!blending)
        return;
    BlendState blend;
    blendFactors(state.renderState(RS::SrcBlend), state.renderState(RS::DestBlend), blend.sourceColor, blend.destColor);
    blend.equationColor = blendEquation(state.renderState(RS::BlendOp));
    // Without separate alpha blending, alpha follows the colour settings in full, including what a
    // "both" factor turned them into. With it, the alpha pair is translated by itself and its own
    // "both" factors apply to it alone.
    if (state.renderFlag(RS::SeparateAlphaBlendEnable)) {
        blendFactors(state.renderState(RS::SrcBlendAlpha), state.renderState(RS::DestBlendAlpha), blend.sourceAlpha,
                     blend.destAlpha);
        blend.equationAlpha = blendEquation(state.renderState(RS::BlendOpAlpha));
    } else {
        blend.sourceAlpha = blend.sourceColor;
        blend.destAlpha = blend.destColor;
        blend.equationAlpha = blend.equationColor;
    }
    cache.blend(blend);
    // The constant colour matters only to factors that refer to it, but is kept current whenever
    // blending is on.
    cache.blendColor(unpackColor(state.renderState(RS::BlendFactor)));
}

void GLDevice::applyStencilState()
{
    // Three conditions must hold: the state asks for it, the device's depth buffer has a stencil
    // part, and the current target is drawn with depth.
    const bool stencil =
        state.renderFlag(RS::StencilEnable) && depth.attachment == GL_DEPTH_STENCIL_ATTACHMENT && targetHasDepth;
    shared->cache.enable(Capability::StencilTest, stencil);
    if (!stencil)
        return;
    // Clockwise triangles on the screen are OpenGL's front faces (see applyRenderStates).
    const StencilFace clockwise =
        stencilFace(state, RS::StencilFunc, RS::StencilFail, RS::StencilZFail, RS::StencilPass);
    // With two-sided mode off both faces get the same settings, so the winding of a triangle makes
    // no difference to the stencil.
    const StencilFace counterClockwise =
        state.renderFlag(RS::TwoSidedStencilMode)
            ? stencilFace(state, RS::CcwStencilFunc, RS::CcwStencilFail, RS::CcwStencilZFail, RS::CcwStencilPass)
            : clockwise;
    shared->cache.stencil(GL_FRONT, clockwise);
    shared->cache.stencil(GL_BACK, counterClockwise);
}

void GLDevice::applyRenderStates()
{
    GLStateCache& cache = shared->cache;
    // OpenGL writes no depth while the depth test is disabled, so the function and write mask need
    // no setting in that case. Direct3D's ZEnable works the same way.
    const bool depthTest = state.renderFlag(RS::ZEnable) && targetHasDepth;
    cache.enable(Capability::DepthTest, depthTest);
    if (depthTest) {
        cache.depthFunc(compareFunction(state.renderState(RS::ZFunc)));
        cache.depthMask(state.renderFlag(RS::ZWriteEnable));
    }
    // With y flipped into the targets, a triangle clockwise on the screen is counter-clockwise
    // in OpenGL's window coordinates: OpenGL's front faces are the screen's clockwise ones.
    const auto cull = static_cast<CullMode>(state.renderState(RS::CullMode));
    // Any value other than Cw and Ccw draws both sides; the face chosen on the next line then has
    // no effect.
    cache.enable(Capability::CullFace, cull == CullMode::Cw || cull == CullMode::Ccw);
    cache.cullFace(cull == CullMode::Cw ? GL_FRONT : GL_BACK);
    cache.polygonMode(polygonMode(state.renderState(RS::FillMode)));
    const uint32_t writes = state.renderState(RS::ColorWriteEnable) & colorWrite::All;
    cache.colorMask(targetOpaque ? writes & ~colorWrite::Alpha : writes);
    const float bias = state.renderFloat(RS::DepthBias);
    const float slope = state.renderFloat(RS::SlopeScaleDepthBias);
    const bool offset = bias != 0 || slope != 0;
    // OpenGL has a separate offset switch for each polygon mode, and the fill mode may be any of
    // the three, so all are switched together.
    for (Capability c : {Capability::OffsetFill, Capability::OffsetLine, Capability::OffsetPoint})
        cache.enable(c, offset);
    // Direct3D gives the bias as a depth value, OpenGL in units of the smallest step the depth
    // buffer resolves, so it is multiplied by 2 to the power of the depth bits. With 24 bits, a
    // bias of 0.0001 becomes 0.0001 * 16777216, about 1678 units. A bit count of 0 is taken as 24.
    // The slope factor needs no conversion.
    if (offset)
        cache.polygonOffset(slope, bias * std::ldexp(1.0f, static_cast<int>(depth.depthBits ? depth.depthBits : 24)));
    applyBlendState();
    applyStencilState();
    applyViewportAndScissor();
}

bool GLDevice::applyVertexInputs(int32_t baseVertex)
{
    // The base vertex is part of the test because it is baked into the attribute pointers when the
    // GL cannot add it to the indices.
    if (!inputsChanged && baseVertex == inputsBaseVertex)
        return true;
    uint32_t enabled = 0;
    for (const GLVertexDeclaration::Attribute& attribute : declaration->attributes()) {
        const Stream& stream = streams[attribute.stream];
        // The attribute's bit stays clear, so the loop below turns its array off and gives it a
        // constant.
        if (!stream.buffer)
            continue;
        // Worked out in 64 bits so that a negative base vertex stays negative and does not wrap.
        // Stream offset 0, attribute offset 12, stride 32 and base 4 give 12 + 128 = 140 bytes;
        // base -1 gives -20, which is refused below.
        const int64_t offset = int64_t{stream.offset} + attribute.offset + int64_t{baseVertex} * stream.stride;
        // A vertex before the start of its buffer: only indices that add the base back
        // could reach it, and re-pointed attributes cannot.
        if (offset < 0)
            return false;
        // The attribute pointer call records whichever array buffer is bound at that moment, so
        // the binding has to come first. The last argument is then a byte offset into that buffer,
        // passed as a pointer.
        shared->cache.bindArrayBuffer(stream.buffer->name());
        glVertexAttribPointer(attribute.location, attribute.format.size, attribute.format.type,
                              attribute.format.normalized, static_cast<GLsizei>(stream.stride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
        enabled |= 1u << attribute.location;
    }
    inputsChanged = false;
    inputsBaseVertex = baseVertex;
    // Compares the arrays wanted with those already on and switches only the differences.
    for (GLuint location = 0; location < 16; ++location) {
        const uint32_t bit = 1u << location;
        if ((enabled & bit) && !(enabledAttributes & bit))
            glEnableVertexAttribArray(location);
        if (!(enabled & bit) && (enabledAttributes & bit)) {
            glDisableVertexAttribArray(location);
            // A disabled array makes the shader read the attribute's constant value; setting it
            // here gives an input without data a known (0, 0, 0, 1).
            glVertexAttrib4f(location, 0, 0, 0, 1);
        }
    }
    enabledAttributes = enabled;
    return true;
}

void GLDevice::applyTextures()
{
    for (uint32_t stage = 0; stage < maxTextureStages; ++stage) {
        const StageTexture& bound = textures[stage];
        // Only the target matching the texture's kind is bound. The unit's other targets keep what
        // they had, which a sampler of this kind does not read.
        if (bound.bindable) {
            shared->cache.bindTexture(stage, bound.bindable->glTarget(), bound.bindable->glName());
            continue;
        }
        // Direct3D reads opaque black from a stage without a texture; so does OpenGL from
        // texture 0, which never has an image.
        for (GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D})
            shared->cache.bindTexture(stage, target, 0);
    }
}

void GLDevice::applySamplers()
{
    for (uint32_t stage = 0; stage < maxTextureStages; ++stage) {
        auto& sent = samplersSent[stage];
        auto value = [&](SamplerState s) { return state.samplerState(stage, s); };
        // Reads `samplersSent` before the end of the loop body overwrites it, so a state used by
        // two parameters, such as the min filter, still shows as changed for both.
        auto changed = [&](SamplerState s) { return !samplersKnown || sent[static_cast<uint32_t>(s)] != value(s); };
        const GLuint sampler = samplers[stage];
        const GLenum wraps[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
        const SamplerState addresses[] = {SS::AddressU, SS::AddressV, SS::AddressW};
        // The GL address mode depends on the features as well as on the state, since mirror-once
        // and some modes are not there in every GL.
        for (int axis = 0; axis < 3; ++axis)
            if (changed(addresses[axis]))
                glSamplerParameteri(sampler, wraps[axis],
                                    static_cast<GLint>(addressMode(value(addresses[axis]), shared->features.mirrorOnce,
                                                                   shared->features.es)));
        if (changed(SS::BorderColor))
            shared->flavour->samplerBorderColor(sampler, unpackColor(value(SS::BorderColor)));
        if (changed(SS::MagFilter))
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter(value(SS::MagFilter))));
        // Both filters go into the one GL value, so a change in either sends it again.
        if (changed(SS::MinFilter) || changed(SS::MipFilter))
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                static_cast<GLint>(minFilter(value(SS::MinFilter), value(SS::MipFilter))));
        // The state holds the bits of a float in an integer, so they are reinterpreted, not
        // converted.
        if (changed(SS::MipMapLodBias))
            shared->flavour->samplerLodBias(sampler, bitsFloat(value(SS::MipMapLodBias)));
        // Direct3D's "max" level is the most detailed one allowed, which is the smallest level
        // number and so OpenGL's minimum LOD. A value of 2 keeps levels 0 and 1 from being used.
        if (changed(SS::MaxMipLevel))
            glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(value(SS::MaxMipLevel)));
        const bool anisotropic = value(SS::MinFilter) == static_cast<uint32_t>(TextureFilter::Anisotropic);
        // Turning the anisotropic min filter on or off changes the degree too, even with
        // MaxAnisotropy untouched. Other filters force it to 1, which means none. A request of 0
        // is raised to 1, and 16 on a GL that allows 8 becomes 8.
        if (shared->features.anisotropic && (changed(SS::MaxAnisotropy) || changed(SS::MinFilter))) {
            const float wanted = anisotropic ? static_cast<float>(std::max(value(SS::MaxAnisotropy), 1u)) : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, std::min(wanted, shared->features.maxAnisotropy));
        }
        // Copies every state, also those with no GL parameter above, so the record equals the
        // device state for this stage.
        for (uint32_t i = 0; i < samplerStateCount; ++i)
            sent[i] = state.samplerState(stage, static_cast<SamplerState>(i));
    }
    // Set only after the loop over the stages: set any earlier, the remaining stages would be
    // compared with values never sent.
    samplersKnown = true;
}

LinkedProgram* GLDevice::chooseProgram(PrimitiveType type)
{
    // The null test matters after a failure: the flag is already cleared then, but without a
    // program the choice is made again at the next draw.
    if (!programChoiceChanged && currentProgram && type == currentPrimitive)
        return currentProgram;
    DrawContext draw{state, *declaration, {}, vertexShader, pixelShader, type};
    for (uint32_t stage = 0; stage < maxTextureStages; ++stage)
        draw.textureKinds[stage] = kindOf(textures[stage].texture);
    // The pixel key is built before the vertex key because the generated vertex stage is made to
    // suit the generated pixel stage. With a compiled pixel shader there is no such key, and the
    // vertex key builder gets null.
    std::optional<PixelKey> pixelKey;
    if (!pixelShader)
        pixelKey = buildPixelKey(draw);
    const GLuint pixel = pixelShader ? pixelShader->shaderObject() : programs->fixedPixel(*pixelKey);
    const GLuint vertex = vertexShader ? vertexShader->shaderObject()
                                       : programs->fixedVertex(buildVertexKey(draw, pixelKey ? &*pixelKey : nullptr));
    // Compiled and generated stages mix freely, as linking works on shader objects. The two shader
    // pointers are null for generated stages.
    currentProgram = programs->link(vertex, pixel, vertexShader, pixelShader);
    currentPrimitive = type;
    programChoiceChanged = false;
    return currentProgram;
}

bool GLDevice::applyProgram(PrimitiveType type)
{
    LinkedProgram* program = chooseProgram(type);
    if (!program)
        return false;
    // Must come before the uniforms: glUniform calls write to the program in use.
    shared->cache.useProgram(program->program);
    uploadUniforms(*program);
    // Compiled shaders take their constants from a binding of their own for each stage, so vertex
    // and pixel constants do not overwrite each other.
    if (vertexShader)
        vertexShader->bindConstants(vertexConstantBinding);
    if (pixelShader)
        pixelShader->bindConstants(pixelConstantBinding);
    // Generated vertex programs size points themselves; compiled ones get the state's size.
    shared->cache.enable(Capability::ProgramPointSize, !vertexShader);
    // OpenGL rejects a point size of 0 or less, so anything below 1 becomes 1.
    if (vertexShader)
        shared->cache.pointSize(std::max(state.renderFloat(RS::PointSize), 1.0f));
    return true;
}

// Uniform values live in the GL program, so each program remembers the version of each group it
// last received. If a program got the lights at version 5 and they moved to 6 while another was in
// use, its next draw sees 5 against 6 and uploads them. Groups whose version still matches cost
// one comparison.
void GLDevice::uploadUniforms(LinkedProgram& program)
{
    const FixedUniforms& u = program.uniforms;
    auto stale = [&](UniformGroup group) {
        const auto index = static_cast<std::size_t>(group);
        // A new program counts as stale in every group, whatever its `sent` numbers happen to
        // hold. The check also records the version, so it may be asked once per group and draw,
        // and the upload has to follow.
        const bool result = !program.everSent || program.sent[index] != state.version(group);
        program.sent[index] = state.version(group);
        return result;
    };
    if (stale(UniformGroup::World))
        uploadWorld(u, state);
    if (stale(UniformGroup::Projection))
        uploadProjection(u, state);
    if (stale(UniformGroup::TextureMatrices))
        uploadTextureMatrices(u, state);
    // The values come from the device's own `viewport` but the version from `state`, so a new
    // viewport reaches programs only if that group's version moves too.
    if (stale(UniformGroup::Viewport))
        uploadViewport(u, viewport);
    if (stale(UniformGroup::Lights))
        uploadLights(u, state);
    if (stale(UniformGroup::Material))
        uploadMaterial(u, state.material());
    if (stale(UniformGroup::Fog))
        uploadFog(u, state);
    if (stale(UniformGroup::Pixel))
        uploadPixel(u, state);
    if (stale(UniformGroup::Points))
        uploadPoints(u, state);
    // Set after the last group, since each `stale` call above depends on it still being false
    // during a first upload.
    program.everSent = true;
    // The swaps come from the vertex declaration and have no version in `state`; the value itself
    // is compared with the one last sent to this program.
    const uint32_t swaps = declaration->redBlueSwaps();
    if (u.swapRedBlue >= 0 && program.redBlueSwapsSent != swaps) {
        glUniform1i(u.swapRedBlue, static_cast<GLint>(swaps));
        program.redBlueSwapsSent = swaps;
    }
}

bool GLDevice::prepareDraw(PrimitiveType type, int32_t baseVertex)
{
    // The context is made current before any GL call. With no declaration there is nothing to feed
    // the vertex stage, so the draw is refused first.
    if (!declaration || !shared->activate())
        return false;
    // The whole state is applied at each draw, the framebuffer first. Vertex inputs come before
    // the textures and the program, so a base vertex that cannot be used ends the draw before any
    // program is built.
    shared->cache.bindFramebuffer(target->colorFramebuffer());
    applyRenderStates();
    if (!applyVertexInputs(baseVertex))
        return false;
    applyTextures();
    applySamplers();
    if (!applyProgram(type))
        return false;
    // Reached only when each step succeeded, so the GL draw call follows directly in the caller.
    ++draws;
    return true;
}

Result GLDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    const uint32_t vertices = verticesOfPrimitives(type, primitiveCount);
    if (vertices == 0)
        return Result::Ok;
    // The base vertex is 0 because glDrawArrays takes the start vertex itself, which lets draws
    // from different starts share the same attribute pointers.
    if (!prepareDraw(type, 0))
        return Result::InvalidCall;
    glDrawArrays(primitiveMode(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertices));
    return Result::Ok;
}

Result GLDevice::drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                      uint32_t primitiveCount)
{
    const uint32_t count = verticesOfPrimitives(type, primitiveCount);
    if (count == 0)
        return Result::Ok;
    if (!indices)
        return Result::InvalidCall;
    const BufferDesc desc = indices->desc();
    const uint64_t indexSize = desc.format == Format::Index16 ? 2 : 4;
    // Checked before any GL state changes, in 64 bits so that large values cannot wrap. With
    // 16-bit indices, a start of 6 and a count of 6 need (6 + 6) * 2 = 24 bytes; a buffer of
    // exactly 24 passes.
    if ((static_cast<uint64_t>(startIndex) + count) * indexSize > desc.length)
        return Result::InvalidCall;
    // Without base-vertex draws the attributes start at the base vertex instead.
    const bool glAddsBase = shared->flavour->drawsWithBaseVertex();
    // The base vertex is handed over just once, here or in the draw call below. Given in both
    // places it would be added twice.
    if (!prepareDraw(type, glAddsBase ? 0 : baseVertex))
        return Result::InvalidCall;
    // Bound only after prepareDraw, which makes the context current.
    shared->cache.bindElementBuffer(indices->name());
    // The start index becomes a byte offset into the bound element buffer: index 6 of 16-bit
    // indices begins at byte 12.
    shared->flavour->drawElements(primitiveMode(type), static_cast<GLsizei>(count),
                                  indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                  static_cast<uintptr_t>(startIndex * indexSize), glAddsBase ? baseVertex : 0);
    return Result::Ok;
}

}  // namespace QEL::gpu::gl
