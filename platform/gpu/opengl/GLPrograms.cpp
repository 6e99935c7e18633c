/*
 * Builds the vertex inputs and GL programs that draws use. A vertex declaration is turned into
 * attribute locations and formats when it is created. A compiled shader takes its GL object from
 * the cache and keeps its constants in a CPU copy, which reaches the uniform buffer when the block
 * is bound. The cache compiles generated halves by key and compiled ones by text, then links each
 * pair of shader objects once. Because pairs are found by GL object name, programs linked with a
 * shader object must be dropped before that name is deleted.
 */
#include "platform/gpu/opengl/GLPrograms.h"

#include "platform/gpu/opengl/CompiledInterface.h"
#include "platform/gpu/opengl/FixedFunctionShaders.h"

#include <cstdio>
#include <cstring>

namespace QEL::gpu::gl {

namespace {

// GL_BGRA stands in the size field as a layout, not a count, and such an attribute has four
// components.
int componentsOf(const AttributeFormat& format)
{
    return format.size == GL_BGRA ? 4 : format.size;
}

// A transformed position takes location 0, and only with usage index 0. A result of -1 means the
// element has no input, which makes GLVertexDeclaration::create refuse the whole declaration.
int locationOf(const VertexElement& element)
{
    if (element.usage == DeclUsage::PositionT)
        return element.usageIndex == 0 ? 0 : -1;
    return attributeLocation(element.usage, element.usageIndex);
}

// The reported length counts the closing zero. At least one character is kept, so an object
// without a log still gives a readable empty string.
std::string infoLog(GLuint object, bool program)
{
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

// GL gives -1 for a uniform the program lacks or has optimised away, so each half needs to declare
// only what it uses.
FixedUniforms locateUniforms(GLuint program)
{
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    FixedUniforms u;
    u.worldView = at("qel_worldView");
    u.projection = at("qel_projection");
    u.normalMatrix = at("qel_normalMatrix");
    u.textureMatrix = at("qel_textureMatrix");
    u.viewport = at("qel_viewport");
    u.lightDiffuse = at("qel_lightDiffuse");
    u.lightSpecular = at("qel_lightSpecular");
    u.lightAmbient = at("qel_lightAmbient");
    u.lightPosition = at("qel_lightPosition");
    u.lightDirection = at("qel_lightDirection");
    u.lightAttenuation = at("qel_lightAttenuation");
    u.lightSpot = at("qel_lightSpot");
    u.materialDiffuse = at("qel_materialDiffuse");
    u.materialAmbient = at("qel_materialAmbient");
    u.materialSpecular = at("qel_materialSpecular");
    u.materialEmissive = at("qel_materialEmissive");
    u.materialPower = at("qel_materialPower");
    u.globalAmbient = at("qel_globalAmbient");
    u.fogParameters = at("qel_fogParameters");
    u.fogColor = at("qel_fogColor");
    u.pointParameters = at("qel_pointParameters");
    u.pointScale = at("qel_pointScale");
    u.textureFactor = at("qel_textureFactor");
    u.alphaFunc = at("qel_alphaFunc");
    u.alphaRef = at("qel_alphaRef");
    u.swapRedBlue = at("qel_swapRedBlue");
    return u;
}

// Sampler uniforms and constant blocks get their fixed units and bindings once, at link.
void assignBindings(GLuint program, const GLCompiledShader* compiled, GLuint binding)
{
    // Null stands for a generated half, whose samplers assignFixedSamplers handles.
    if (!compiled)
        return;
    const ShaderCode& code = compiled->code();
    for (const SamplerSlot& slot : code.samplers) {
        const GLint location = glGetUniformLocation(program, slot.glslName.c_str());
        // A sampler that is declared but unused may have no location after linking. The uniform
        // call writes to the program in use, so link makes the new one current first.
        if (location >= 0)
            glUniform1i(location, static_cast<GLint>(slot.samplerIndex));
    }
    if (code.constantBlockName.empty())
        return;
    const GLuint block = glGetUniformBlockIndex(program, code.constantBlockName.c_str());
    // A block that the linked program doesn't use has no index, and is left without a binding.
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(program, block, binding);
}

// Stage n reads unit n, so qel_texture2 samples unit 2. Stages the program doesn't sample are
// passed over.
void assignFixedSamplers(GLuint program)
{
    for (uint32_t stage = 0; stage < maxTextureStages; ++stage) {
        const std::string name = "qel_texture" + std::to_string(stage);
        const GLint location = glGetUniformLocation(program, name.c_str());
        if (location >= 0)
            glUniform1i(location, static_cast<GLint>(stage));
    }
}

}  // namespace

// The caller owns the returned object. A failed one is deleted here after its log is printed, so 0
// leaves nothing to clean up.
GLuint compileShader(GLenum stage, const std::string& text)
{
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    std::fprintf(stderr, "QEL gpu: GLSL compile failed:\n%s\n", infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

// One unusable element refuses the whole declaration. Attributes are appended in element order, so
// both lists share their indices, which components() relies on.
std::unique_ptr<GLVertexDeclaration> GLVertexDeclaration::create(std::shared_ptr<GLShared> shared,
                                                                 std::vector<VertexElement> elements)
{
    std::vector<Attribute> attributes;
    bool positionT = false;
    uint32_t swapped = 0;
    for (const VertexElement& element : elements) {
        const int location = locationOf(element);
        const std::optional<AttributeFormat> format = attributeFormat(element.type, shared->features.es);
        // This also keeps a negative location out of the shift below. Swapped inputs at locations
        // 0 and 3, for example, give the mask 1 | 8 = 9.
        if (location < 0 || !format || element.stream >= maxVertexStreams)
            return nullptr;
        attributes.push_back({static_cast<GLuint>(location), element.stream, element.offset, *format});
        if (format->swapRedBlue)
            swapped |= 1u << location;
        positionT = positionT || element.usage == DeclUsage::PositionT;
    }
    return std::unique_ptr<GLVertexDeclaration>(
        new GLVertexDeclaration(std::move(shared), std::move(elements), std::move(attributes), positionT, swapped));
}

GLVertexDeclaration::GLVertexDeclaration(std::shared_ptr<GLShared> shared, std::vector<VertexElement> elements,
                                         std::vector<Attribute> attributes, bool positionT, uint32_t swapped)
    : shared(std::move(shared)),
      list(std::move(elements)),
      inputs(std::move(attributes)),
      hasPositionT(positionT),
      swappedLocations(swapped)
{}

// A declaration owns no GL object, so it needs no context here. The observer is null once the
// device has detached.
GLVertexDeclaration::~GLVertexDeclaration()
{
    if (shared->observer)
        shared->observer->released(this);
}

// Reads the format at the index where the element was found, as the two lists run in parallel.
uint32_t GLVertexDeclaration::components(DeclUsage usage, uint32_t index) const
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].usage == usage && list[i].usageIndex == index)
            return static_cast<uint32_t>(componentsOf(inputs[i].format));
    return 0;
}

std::unique_ptr<GLCompiledShader> GLCompiledShader::create(std::shared_ptr<GLShared> shared, const ShaderCode& code,
                                                           ProgramCache& cache)
{
    if (!shared->activate())
        return nullptr;
    const bool vertex = code.stage == ShaderStage::Vertex;
    // The cache is given the text as GL will compile it: vertex inputs adapted to the context, or
    // the alpha test added to a pixel program. The varyings below are read from the text before
    // those changes.
    const GLuint object = cache.acquireCompiled(code, vertex ? cache.vertexText(code.glsl) : withAlphaTest(code.glsl));
    if (!object)
        return nullptr;
    return std::unique_ptr<GLCompiledShader>(
        new GLCompiledShader(std::move(shared), code, object, declaredVaryings(code.glsl, vertex)));
}

// The constants start as zero bytes and are uploaded at once, so nothing is pending afterwards. A
// program without a constant block gets no uniform buffer, and bindConstants then does nothing.
GLCompiledShader::GLCompiledShader(std::shared_ptr<GLShared> sharedState, ShaderCode code, GLuint object,
                                   VaryingLayout varyings)
    : shared(std::move(sharedState)),
      source(std::move(code)),
      object(object),
      interface(varyings),
      constants(source.constantBlockSize)
{
    if (constants.empty())
        return;
    glGenBuffers(1, &uniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(constants.size()), constants.data(), GL_DYNAMIC_DRAW);
    constantsChanged = false;
}

// The observer hears of the shader first, while its buffer and object still exist. After the
// device is gone activate() fails and the buffer name is left alone, since it belonged to the lost
// context.
GLCompiledShader::~GLCompiledShader()
{
    if (shared->observer) {
        shared->observer->released(this);
        shared->observer->shaderReleased(object);
    }
    if (!shared->activate())
        return;
    if (uniformBuffer)
        glDeleteBuffers(1, &uniformBuffer);
}

bool GLCompiledShader::writeConstants(uint32_t offset, const void* data, uint32_t size)
{
    // Subtracting avoids a 32-bit wrap: offset 4 with size 4294967295 would add up to 3 and seem
    // to fit. In a block of 256 bytes, offset 240 takes 16 bytes but not 17. An empty write is
    // accepted even with null data, if its offset is within or at the end of the block.
    if (offset > constants.size() || size > constants.size() - offset || (size > 0 && !data))
        return false;
    if (size == 0)
        return true;
    std::memcpy(constants.data() + offset, data, size);
    // Only the CPU copy changes here, so several writes before a draw cost one upload in
    // bindConstants.
    constantsChanged = true;
    return true;
}

void GLCompiledShader::bindConstants(GLuint binding)
{
    if (!uniformBuffer)
        return;
    if (constantsChanged) {
        glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(constants.size()), constants.data());
        constantsChanged = false;
    }
    // Bound even when no constant changed, because another program may have taken this binding
    // point since.
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, uniformBuffer);
}

GlslDialect ProgramCache::dialect() const
{
    return shared->flavour->dialect();
}

std::string ProgramCache::vertexText(const std::string& glsl) const
{
    return shared->flavour->es() ? withEsVertexInputs(glsl) : glsl;
}

// Cached failures hold the name 0, which GL ignores when deleting. In the last loop `shared` names
// the map's entry and hides the member.
ProgramCache::~ProgramCache()
{
    if (!shared->activate())
        return;
    for (auto& [halves, linkedProgram] : programs)
        glDeleteProgram(linkedProgram.program);
    for (auto& [key, shader] : vertexHalves)
        glDeleteShader(shader);
    for (auto& [key, shader] : pixelHalves)
        glDeleteShader(shader);
    for (auto& [key, shared] : compiledObjects)
        glDeleteShader(shared.object);
}

GLuint ProgramCache::fixedVertex(const VertexKey& key)
{
    auto found = vertexHalves.find(key);
    if (found != vertexHalves.end())
        return found->second;
    ++compiled;
    // A failure is stored as 0 too, so a key that doesn't compile is tried and logged once, not at
    // every draw. The count includes such failures.
    return vertexHalves[key] = compileShader(GL_VERTEX_SHADER, vertexText(fixedVertexSource(key, dialect())));
}

GLuint ProgramCache::fixedPixel(const PixelKey& key)
{
    auto found = pixelHalves.find(key);
    if (found != pixelHalves.end())
        return found->second;
    ++compiled;
    return pixelHalves[key] = compileShader(GL_FRAGMENT_SHADER, fixedPixelSource(key, dialect()));
}

// Sampler units are set once per linked program, and programs are found by shader object alone.
// Two shaders of the same text that put a sampler on units 0 and 3 therefore need separate
// objects, or the second would sample the first one's unit.
GLuint ProgramCache::acquireCompiled(const ShaderCode& code, const std::string& text)
{
    const bool vertex = code.stage == ShaderStage::Vertex;
    CompiledKey key{vertex, text, {}, code.constantBlockName};
    for (const SamplerSlot& slot : code.samplers)
        key.samplers.emplace_back(slot.glslName, slot.samplerIndex);
    auto found = compiledObjects.find(key);
    if (found == compiledObjects.end()) {
        const GLuint object = compileShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, text);
        // Unlike the generated halves, a failure is not remembered: the same text is compiled
        // again when next asked for.
        if (!object)
            return 0;
        found = compiledObjects.emplace(std::move(key), SharedObject{object, 0}).first;
    }
    // New entries start with no users, so the first program and later ones are counted alike. Each
    // use must be matched by one releaseCompiled.
    ++found->second.users;
    return found->second.object;
}

// The map is ordered by text, so the object is searched for one by one. An unknown name changes
// nothing.
void ProgramCache::releaseCompiled(GLuint shaderObject)
{
    for (auto it = compiledObjects.begin(); it != compiledObjects.end(); ++it) {
        if (it->second.object != shaderObject)
            continue;
        if (--it->second.users > 0)
            return;
        // Linked programs go before the shader: GL may give the freed name to a new shader, and
        // link would then find the old pair under it.
        forget(shaderObject);
        glDeleteShader(shaderObject);
        compiledObjects.erase(it);
        return;
    }
}

LinkedProgram* ProgramCache::link(GLuint vertexShader, GLuint pixelShader, const GLCompiledShader* vertexProgram,
                                  const GLCompiledShader* pixelProgram)
{
    if (!vertexShader || !pixelShader)
        return nullptr;
    const auto halves = std::make_pair(vertexShader, pixelShader);
    auto found = programs.find(halves);
    // An entry without a program records an earlier failure, so the pair isn't linked again.
    if (found != programs.end())
        return found->second.program ? &found->second : nullptr;
    ++linked;
    // The entry is made before linking, so a failure leaves it behind with program 0. Map entries
    // don't move when others are added, so the returned pointer holds until forget erases the
    // pair.
    LinkedProgram& entry = programs[halves];
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, pixelShader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "QEL gpu: GLSL link failed:\n%s\n", infoLog(program, true).c_str());
        glDeleteProgram(program);
        return nullptr;
    }
    entry.program = program;
    entry.uniforms = locateUniforms(program);
    // Sampler units are written to the current program. Switching through the state cache keeps
    // its record of that program right.
    shared->cache.useProgram(program);
    assignFixedSamplers(program);
    assignBindings(program, vertexProgram, vertexConstantBinding);
    assignBindings(program, pixelProgram, pixelConstantBinding);
    return &entry;
}

// Also erases failed pairs, which have no GL program to delete. Pointers that link returned for
// the erased pairs are dangling afterwards.
void ProgramCache::forget(GLuint shaderObject)
{
    for (auto it = programs.begin(); it != programs.end();) {
        if (it->first.first != shaderObject && it->first.second != shaderObject) {
            ++it;
            continue;
        }
        if (it->second.program) {
            // The state cache must drop the id as well, or a later program given the same name
            // could be taken for the one in use.
            shared->cache.forgetProgram(it->second.program);
            glDeleteProgram(it->second.program);
        }
        it = programs.erase(it);
    }
}

}  // namespace QEL::gpu::gl
