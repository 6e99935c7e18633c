// Vertex declarations, compiled programs with their constant blocks, and the cache of
// generated and linked GL programs.
#pragma once

#include "platform/gpu/Resources.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/opengl/DeviceState.h"
#include "platform/gpu/opengl/FixedFunctionKey.h"
#include "platform/gpu/opengl/GLShared.h"
#include "platform/gpu/opengl/GLTables.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace QEL::gpu::gl {

class GLVertexDeclaration final : public VertexDeclaration {
public:
    struct Attribute {
        GLuint location;
        uint32_t stream;
        uint32_t offset;
        AttributeFormat format;
    };

    // Null when an element has no place in the vertex model or no GL attribute format.
    static std::unique_ptr<GLVertexDeclaration> create(std::shared_ptr<GLShared> shared,
                                                       std::vector<VertexElement> elements);
    ~GLVertexDeclaration() override;

    const std::vector<VertexElement>& elements() const override { return list; }
    const std::vector<Attribute>& attributes() const { return inputs; }
    // Components of the element feeding (usage, index); 0 when there is none.
    uint32_t components(DeclUsage usage, uint32_t index) const;
    bool pretransformed() const { return hasPositionT; }
    // Bits (1 << location) of the inputs whose red and blue the program swaps (ES colours).
    uint32_t redBlueSwaps() const { return swappedLocations; }

private:
    GLVertexDeclaration(std::shared_ptr<GLShared> shared, std::vector<VertexElement> elements,
                        std::vector<Attribute> attributes, bool positionT, uint32_t swapped);

    std::shared_ptr<GLShared> shared;
    std::vector<VertexElement> list;
    std::vector<Attribute> inputs;
    bool hasPositionT;
    uint32_t swappedLocations;
};

class ProgramCache;

// A program compiled from HLSL, with its constant storage in a uniform buffer. Programs
// of the same text share one GL shader object, kept by the cache.
class GLCompiledShader final : public Shader {
public:
    // Null, with the GL compiler's log on standard error, when the text does not compile.
    static std::unique_ptr<GLCompiledShader> create(std::shared_ptr<GLShared> shared, const ShaderCode& code,
                                                    ProgramCache& cache);
    ~GLCompiledShader() override;

    bool writeConstants(uint32_t offset, const void* data, uint32_t size);
    // Sends changed constants and binds the block to `binding`.
    void bindConstants(GLuint binding);

    const ShaderCode& code() const { return source; }
    GLuint shaderObject() const { return object; }
    const VaryingLayout& varyings() const { return interface; }

private:
    GLCompiledShader(std::shared_ptr<GLShared> shared, ShaderCode code, GLuint object, VaryingLayout varyings);

    std::shared_ptr<GLShared> shared;
    ShaderCode source;
    GLuint object;
    VaryingLayout interface;
    std::vector<uint8_t> constants;
    GLuint uniformBuffer = 0;
    bool constantsChanged = true;
};

// Locations of the generated programs' uniforms (-1 where a program has none).
struct FixedUniforms {
    GLint worldView = -1, projection = -1, normalMatrix = -1, textureMatrix = -1, viewport = -1;
    GLint lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1, lightDirection = -1,
          lightAttenuation = -1, lightSpot = -1;
    GLint materialDiffuse = -1, materialAmbient = -1, materialSpecular = -1, materialEmissive = -1, materialPower = -1,
          globalAmbient = -1;
    GLint fogParameters = -1, fogColor = -1, pointParameters = -1, pointScale = -1;
    GLint textureFactor = -1, alphaFunc = -1, alphaRef = -1;
    GLint swapRedBlue = -1;
};

struct LinkedProgram {
    GLuint program = 0;
    FixedUniforms uniforms;
    // The uniform group versions last sent to this program.
    std::array<uint64_t, static_cast<std::size_t>(UniformGroup::Count)> sent{};
    bool everSent = false;
    uint32_t redBlueSwapsSent = 0;  // as the GL starts it
};

inline constexpr GLuint vertexConstantBinding = 0;
inline constexpr GLuint pixelConstantBinding = 1;

class ProgramCache {
public:
    explicit ProgramCache(std::shared_ptr<GLShared> shared) : shared(std::move(shared)) {}
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // The compiled shader object of a generated half (0 if it failed), once per key.
    GLuint fixedVertex(const VertexKey& key);
    GLuint fixedPixel(const PixelKey& key);
    // The shader object of a compiled program's final text, compiled for the first
    // program of that text and shared by the others (0 if it failed). Its samplers are
    // part of what must match, since linking binds them.
    GLuint acquireCompiled(const ShaderCode& code, const std::string& text);
    // A program of acquireCompiled's object goes; the last one takes the object and the
    // programs linked with it.
    void releaseCompiled(GLuint shaderObject);
    // The program of two halves, linked once per pair; null when linking failed.
    LinkedProgram* link(GLuint vertexShader, GLuint pixelShader, const GLCompiledShader* vertexProgram,
                        const GLCompiledShader* pixelProgram);
    // Drops the programs that use a shader object about to be deleted.
    void forget(GLuint shaderObject);

    uint64_t compiledCount() const { return compiled; }
    uint64_t linkedCount() const { return linked; }
    uint64_t sharedObjectCount() const { return compiledObjects.size(); }
    GlslDialect dialect() const;
    // A vertex program's text as this context compiles it (see withEsVertexInputs).
    std::string vertexText(const std::string& glsl) const;

private:
    // What makes two compiled programs' shader objects interchangeable.
    struct CompiledKey {
        bool vertex;
        std::string text;
        std::vector<std::pair<std::string, uint32_t>> samplers;
        std::string constantBlock;
        bool operator<(const CompiledKey& other) const
        {
            return std::tie(vertex, text, samplers, constantBlock) <
                   std::tie(other.vertex, other.text, other.samplers, other.constantBlock);
        }
    };
    struct SharedObject {
        GLuint object = 0;
        uint32_t users = 0;
    };

    std::shared_ptr<GLShared> shared;
    std::map<CompiledKey, SharedObject> compiledObjects;
    std::map<VertexKey, GLuint> vertexHalves;
    std::map<PixelKey, GLuint> pixelHalves;
    std::map<std::pair<GLuint, GLuint>, LinkedProgram> programs;
    uint64_t compiled = 0;
    uint64_t linked = 0;
};

// Compiles GLSL text; 0 with the log on standard error when it fails.
GLuint compileShader(GLenum stage, const std::string& text);

}  // namespace QEL::gpu::gl
