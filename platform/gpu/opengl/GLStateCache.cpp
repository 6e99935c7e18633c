/*
 * Keeps a copy of the GL state and passes on only the calls that change it. Each setter compares
 * the new value with the copy, records it, counts the call and sends it, through the flavour where
 * desktop GL and ES differ. This works only while changes to this state go through here, since a
 * direct GL call would leave the copy stale and a needed call could be skipped. The forget methods
 * keep the copy right when a bound object is deleted.
 */
#include "platform/gpu/opengl/GLStateCache.h"

#include "core/KeyedRows.h"

namespace QEL::gpu::gl {

namespace {

constexpr KeyedRow<Capability, GLenum> capabilityNames[] = {
    {Capability::Blend, GL_BLEND},
    {Capability::DepthTest, GL_DEPTH_TEST},
    {Capability::StencilTest, GL_STENCIL_TEST},
    {Capability::CullFace, GL_CULL_FACE},
    {Capability::ScissorTest, GL_SCISSOR_TEST},
    {Capability::OffsetFill, GL_POLYGON_OFFSET_FILL},
    {Capability::OffsetLine, GL_POLYGON_OFFSET_LINE},
    {Capability::OffsetPoint, GL_POLYGON_OFFSET_POINT},
    {Capability::ProgramPointSize, GL_PROGRAM_POINT_SIZE},
};
// enable() indexes the table by the capability's value, so a row out of order would switch the
// wrong GL state.
static_assert(rowsRunUpTo(capabilityNames, Capability::Count), "one row per capability, in its order");

// Each texture unit has a separate binding per target. Targets other than cube and 3D share the 2D
// slot, so a new kind of target needs its own.
GLuint& binding(auto& unit, GLenum target)
{
    if (target == GL_TEXTURE_CUBE_MAP)
        return unit.textureCube;
    if (target == GL_TEXTURE_3D)
        return unit.texture3D;
    return unit.texture2D;
}

}  // namespace

void GLStateCache::enable(Capability capability, bool on)
{
    bool& current = capabilities[static_cast<std::size_t>(capability)];
    if (current == on)
        return;
    current = on;
    ++calls;
    const GLenum name = capabilityNames[static_cast<std::size_t>(capability)].value;
    // This relies on the enum's order: OffsetLine and the capabilities after it are those ES
    // lacks, and must stay last.
    if (capability >= Capability::OffsetLine)
        flavour.enableDesktopCapability(name, on);
    else
        on ? glEnable(name) : glDisable(name);
}

// Factors and equations are compared apart, so changing only the equation sends one call and
// leaves the factors alone.
void GLStateCache::blend(const BlendState& state)
{
    if (state == blendState)
        return;
    if (state.sourceColor != blendState.sourceColor || state.destColor != blendState.destColor ||
        state.sourceAlpha != blendState.sourceAlpha || state.destAlpha != blendState.destAlpha) {
        ++calls;
        glBlendFuncSeparate(state.sourceColor, state.destColor, state.sourceAlpha, state.destAlpha);
    }
    if (state.equationColor != blendState.equationColor || state.equationAlpha != blendState.equationAlpha) {
        ++calls;
        glBlendEquationSeparate(state.equationColor, state.equationAlpha);
    }
    blendState = state;
}

void GLStateCache::blendColor(const std::array<float, 4>& colour)
{
    if (colour == blendConstant)
        return;
    blendConstant = colour;
    ++calls;
    glBlendColor(colour[0], colour[1], colour[2], colour[3]);
}

void GLStateCache::depthFunc(GLenum func)
{
    if (func == depthCompare)
        return;
    depthCompare = func;
    ++calls;
    glDepthFunc(func);
}

void GLStateCache::depthMask(bool write)
{
    if (write == depthWrite)
        return;
    depthWrite = write;
    ++calls;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

// Bits 1, 2, 4 and 8 open red, green, blue and alpha: a mask of 7 writes colour and keeps the
// stored alpha.
void GLStateCache::colorMask(uint32_t mask)
{
    if (mask == colourMask)
        return;
    colourMask = mask;
    ++calls;
    glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
                mask & 8 ? GL_TRUE : GL_FALSE);
}

// The two faces have separate copies. Function, operations and write mask are sent apart, each
// only if one of its values changed.
void GLStateCache::stencil(GLenum face, const StencilFace& state)
{
    StencilFace& current = stencilFaces[face == GL_BACK ? 1 : 0];
    if (state == current)
        return;
    if (state.func != current.func || state.ref != current.ref || state.mask != current.mask) {
        ++calls;
        glStencilFuncSeparate(face, state.func, state.ref, state.mask);
    }
    if (state.fail != current.fail || state.depthFail != current.depthFail || state.pass != current.pass) {
        ++calls;
        glStencilOpSeparate(face, state.fail, state.depthFail, state.pass);
    }
    if (state.writeMask != current.writeMask) {
        ++calls;
        glStencilMaskSeparate(face, state.writeMask);
    }
    current = state;
}

void GLStateCache::cullFace(GLenum face)
{
    if (face == culledFace)
        return;
    culledFace = face;
    ++calls;
    glCullFace(face);
}

void GLStateCache::polygonMode(GLenum mode)
{
    if (mode == fillMode)
        return;
    fillMode = mode;
    ++calls;
    // The flavour may do nothing here, as on ES, yet the change is recorded and counted.
    flavour.polygonMode(mode);
}

void GLStateCache::polygonOffset(float factor, float units)
{
    if (offset[0] == factor && offset[1] == units)
        return;
    offset = {factor, units};
    ++calls;
    glPolygonOffset(factor, units);
}

void GLStateCache::viewport(const std::array<GLint, 4>& area)
{
    if (area == viewportArea)
        return;
    viewportArea = area;
    ++calls;
    glViewport(area[0], area[1], area[2], area[3]);
}

void GLStateCache::depthRange(float nearValue, float farValue)
{
    if (depthRangeValues[0] == nearValue && depthRangeValues[1] == farValue)
        return;
    depthRangeValues = {nearValue, farValue};
    ++calls;
    flavour.depthRange(nearValue, farValue);
}

// Clears obey the write masks, so a closed one would keep old contents. Going through the setters
// lets the next draw's masks be seen as changes and sent again.
void GLStateCache::openWriteMasks()
{
    colorMask(15);
    depthMask(true);
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        // A copy is edited, not the record itself, or stencil() would see no difference and send
        // nothing.
        StencilFace open = stencilFaces[face == GL_BACK ? 1 : 0];
        open.writeMask = 0xFFFFFFFF;
        stencil(face, open);
    }
}

void GLStateCache::scissor(const std::array<GLint, 4>& area)
{
    if (area == scissorArea)
        return;
    scissorArea = area;
    ++calls;
    glScissor(area[0], area[1], area[2], area[3]);
}

void GLStateCache::pointSize(float size)
{
    if (size == pointSizeValue)
        return;
    pointSizeValue = size;
    ++calls;
    flavour.pointSize(size);
}

void GLStateCache::useProgram(GLuint id)
{
    if (id == program)
        return;
    program = id;
    ++calls;
    glUseProgram(id);
}

void GLStateCache::bindFramebuffer(GLuint id)
{
    if (id == framebuffer)
        return;
    framebuffer = id;
    ++calls;
    glBindFramebuffer(GL_FRAMEBUFFER, id);
}

// Sends the recorded binding without comparing, for when GL's own binding may no longer match it.
void GLStateCache::rebindFramebuffer()
{
    ++calls;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GLStateCache::activeTexture(uint32_t unit)
{
    if (unit == activeUnit)
        return;
    activeUnit = unit;
    ++calls;
    glActiveTexture(GL_TEXTURE0 + unit);
}

void GLStateCache::bindTexture(uint32_t unit, GLenum target, GLuint texture)
{
    GLuint& bound = binding(units[unit], target);
    // Returning here leaves the active unit as it was. Code that goes on to change the texture
    // must select the unit with activeTexture itself.
    if (bound == texture)
        return;
    // GL binds to the active unit, so the unit is selected first.
    activeTexture(unit);
    bound = texture;
    ++calls;
    glBindTexture(target, texture);
}

void GLStateCache::bindArrayBuffer(GLuint buffer)
{
    if (buffer == arrayBuffer)
        return;
    arrayBuffer = buffer;
    ++calls;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

// GL keeps this binding in the vertex array object, so the record holds only while the same one
// stays bound.
void GLStateCache::bindElementBuffer(GLuint buffer)
{
    if (buffer == elementBuffer)
        return;
    elementBuffer = buffer;
    ++calls;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

// Deleting a texture unbinds it in GL, and its name may be given out again. If name 7 stayed
// recorded, binding a new texture 7 would be skipped. A texture can be bound on several units, so
// all are searched.
void GLStateCache::forgetTexture(GLuint texture)
{
    for (UnitBindings& unit : units)
        for (GLuint* bound : {&unit.texture2D, &unit.textureCube, &unit.texture3D})
            if (*bound == texture)
                *bound = 0;
}

// One buffer can be bound for both vertices and indices, so both records are checked.
void GLStateCache::forgetBuffer(GLuint buffer)
{
    if (arrayBuffer == buffer)
        arrayBuffer = 0;
    if (elementBuffer == buffer)
        elementBuffer = 0;
}

// Deleting the bound framebuffer returns GL to framebuffer 0, which the record then matches.
void GLStateCache::forgetFramebuffer(GLuint id)
{
    if (framebuffer == id)
        framebuffer = 0;
}

// GL keeps a deleted program in use until another replaces it. Clearing the record makes the next
// useProgram with a real program reach GL.
void GLStateCache::forgetProgram(GLuint id)
{
    if (program == id)
        program = 0;
}

}  // namespace QEL::gpu::gl
