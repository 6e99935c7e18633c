/*
 * Turns one program's SPIR-V into GLSL through SPIRV-Cross's C API and collects what is needed to
 * set its constants. A Translation works in a fixed order: load the module, place inputs and
 * outputs, reflect the constant block and the samplers, and only then emit, because the names and
 * decorations set on the compiler shape the text. The steps share one result, whose messages
 * double as the failure flag. After a successful load the reflection steps all run, so that
 * several errors can be reported at once, but code is emitted only while messages is empty.
 */
#include "platform/hlsl/GlslBackEnd.h"

#include "platform/gpu/ClipSpace.h"
#include "platform/hlsl/StageInterface.h"

#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace QEL::hlsl {

namespace {

using gpu::ShaderStage;

// Texture stages of the device.
constexpr uint32_t samplerStageCount = 8;

// Each stage's block and samplers get their own names, so that a vertex and a pixel
// program linked together never declare the same uniform twice.
struct StageNames {
    const char* label;  // for messages
    // In GLSL the block's type name is what the API looks a uniform block up by, so this is the
    // name fillCode reports; the variable name only qualifies the members inside the text.
    const char* blockType;
    const char* blockVariable;
    const char* samplerPrefix;
};

StageNames namesOf(ShaderStage stage)
{
    if (stage == ShaderStage::Vertex)
        return {"vertex", "VertexConstants", "vertexConstants", "vertexSampler"};
    return {"pixel", "PixelConstants", "pixelConstants", "pixelSampler"};
}

std::string_view directionLabel(InterfaceDirection direction)
{
    return direction == InterfaceDirection::Input ? "input" : "output";
}

class Translation {
public:
    Translation(ShaderStage stage, const std::vector<GlobalDeclaration>& globals, gpu::GlslDialect dialect)
        : stage(stage), names(namesOf(stage)), globals(globals), dialect(dialect)
    {}
    // Destroying the context frees the compiler, the resource lists and the strings obtained
    // through it, so whatever outlives the translation has to be copied into result first.
    ~Translation()
    {
        if (context)
            spvc_context_destroy(context);
    }
    // A copy would hold the same context and destroy it a second time.
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    BackEndResult run(const std::vector<uint32_t>& spirv)
    {
        // The steps inside need the compiler and the resources that load creates. When load fails
        // it has already left a message, so control falls through to the error return below.
        if (load(spirv)) {
            placeInterface(SPVC_RESOURCE_TYPE_STAGE_INPUT, InterfaceDirection::Input);
            placeInterface(SPVC_RESOURCE_TYPE_STAGE_OUTPUT, InterfaceDirection::Output);
            reflectConstantBlock();
            reflectSamplers();
            rejectSeparateSamplers();
            if (result.messages.empty())
                emit();
        }
        // On failure the partly filled code and constants are dropped: the caller gets messages
        // alone, or code and constants without messages.
        if (!result.messages.empty())
            return {{}, {}, std::move(result.messages)};
        sortByDeclaration();
        return std::move(result);
    }

private:
    void error(std::string_view text)
    {
        result.messages += "ERROR: ";
        result.messages += text;
        result.messages += '\n';
    }

    // Turns a library status into a message and a bool, so that calls can be chained with && or
    // end a step early. The error text comes from the context, so this works only once a context
    // exists; load reports the failure to create one itself.
    bool check(spvc_result status)
    {
        if (status == SPVC_SUCCESS)
            return true;
        error(spvc_context_get_last_error_string(context));
        return false;
    }

    bool load(const std::vector<uint32_t>& spirv)
    {
        if (spvc_context_create(&context) != SPVC_SUCCESS) {
            // The destructor tests this pointer, so it has to be null when there is nothing to
            // destroy.
            context = nullptr;
            error("cannot start the GLSL translation");
            return false;
        }
        spvc_parsed_ir ir = nullptr;
        if (!check(spvc_context_parse_spirv(context, spirv.data(), spirv.size(), &ir)))
            return false;
        // With TAKE_OWNERSHIP the compiler takes over the parsed module, so ir must not be used
        // after this call.
        if (!check(spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                                &compiler)))
            return false;
        // Only what the entry point reads or writes is declared, reported and placed.
        spvc_set active = nullptr;
        // The active set has to be computed first, since both later calls take it. The && chain
        // stops at the first failure, so only that one is reported.
        return check(spvc_compiler_get_active_interface_variables(compiler, &active)) &&
               check(spvc_compiler_set_enabled_interface_variables(compiler, active)) &&
               check(spvc_compiler_create_shader_resources_for_active_variables(compiler, &resources, active));
    }

    // Gives an empty list on failure as well as when there are no such resources; in the first
    // case check has recorded a message. The structs are copied, but their name pointers still
    // belong to the context.
    std::vector<spvc_reflected_resource> resourcesOf(spvc_resource_type type)
    {
        const spvc_reflected_resource* list = nullptr;
        size_t count = 0;
        if (!check(spvc_resources_get_resource_list_for_type(resources, type, &list, &count)))
            return {};
        return {list, list + count};
    }

    spvc_type typeOf(spvc_type_id id) { return spvc_compiler_get_type_handle(compiler, id); }

    // --- inputs and outputs ---------------------------------------------------------

    void placeInterface(spvc_resource_type type, InterfaceDirection direction)
    {
        // Locations are tracked for one direction at a time: an input and an output may share a
        // number, while two inputs on the same location are an error.
        std::set<int> usedLocations;
        for (const auto& variable : resourcesOf(type)) {
            const std::string semantic =
                spvc_compiler_get_decoration_string(compiler, variable.id, SpvDecorationUserSemantic);
            // The elements of a split array share one semantic and differ only in the index in
            // their name, so both are needed to find the slot.
            const auto slot = interfaceSlot(stage, direction, semantic, arrayElement(variable.name));
            if (semantic.empty()) {
                error("the " + std::string(names.label) + " program " + std::string(directionLabel(direction)) + " '" +
                      variable.name + "' has no semantic");
            } else if (!slot) {
                error("'" + semantic + "' is not a " + std::string(names.label) + " program " +
                      std::string(directionLabel(direction)) + " semantic");
            } else if (slot->kind == InterfaceSlot::Kind::Location) {
                if (!usedLocations.insert(slot->location).second)
                    error("semantic '" + semantic + "' is used twice");
                spvc_compiler_set_decoration(compiler, variable.id, SpvDecorationLocation,
                                             static_cast<unsigned>(slot->location));
                if (dialect == gpu::GlslDialect::Es300 && isVarying(direction))
                    nameVarying(variable.id, slot->location);
            } else {
                // A variable must not carry both a location and a built-in, so any location it
                // already has is removed first.
                spvc_compiler_unset_decoration(compiler, variable.id, SpvDecorationLocation);
                spvc_compiler_set_decoration(compiler, variable.id, SpvDecorationBuiltIn, builtInOf(slot->kind));
                if (slot->kind == InterfaceSlot::Kind::Position)
                    spvc_compiler_set_decoration(compiler, variable.id, SpvDecorationInvariant, 0);
            }
        }
    }

    // True for vertex outputs (true == true) and pixel inputs (false == false), the two ends that
    // have to meet. Vertex inputs and pixel outputs compare unequal and keep the names they have.
    bool isVarying(InterfaceDirection direction) const
    {
        return (stage == ShaderStage::Vertex) == (direction == InterfaceDirection::Output);
    }

    // ES 3.00 links varyings by name alone, so a name follows from the semantic's location
    // and is the same in every separately compiled vertex and pixel program.
    void nameVarying(spvc_variable_id id, int location)
    {
        const std::string name = "qel_varying" + std::to_string(location);
        spvc_compiler_set_name(compiler, id, name.c_str());
    }

    // The front end splits an array input or output into one variable per element, named
    // "uv[2]", each still carrying the array's semantic.
    static uint32_t arrayElement(std::string_view name)
    {
        // A name without a numeric suffix in brackets counts as element 0. For "uv[12]", open is 2
        // and the size is 6, so the digits start at 3 and are 6 - 2 - 2 = 2 long; the loop then
        // builds 1 and 1 * 10 + 2 = 12.
        if (name.empty() || name.back() != ']')
            return 0;
        const size_t open = name.rfind('[');
        if (open == std::string_view::npos)
            return 0;
        uint32_t element = 0;
        for (char c : name.substr(open + 1, name.size() - open - 2)) {
            if (c < '0' || c > '9')
                return 0;
            element = element * 10 + static_cast<uint32_t>(c - '0');
        }
        return element;
    }

    // placeInterface deals with Location slots itself and calls this for the others, so the
    // default gives the fragment depth to whatever is neither position nor point size.
    static unsigned builtInOf(InterfaceSlot::Kind kind)
    {
        switch (kind) {
        case InterfaceSlot::Kind::Position:
            return SpvBuiltInPosition;
        case InterfaceSlot::Kind::PointSize:
            return SpvBuiltInPointSize;
        default:
            return SpvBuiltInFragDepth;
        }
    }

    // --- uniform values -------------------------------------------------------------

    void reflectConstantBlock()
    {
        // With no active block the program reads no constants; blockTypeId then stays 0 and
        // fillCode reports no block name.
        const auto blocks = resourcesOf(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
        if (blocks.empty())
            return;
        if (blocks.size() > 1) {
            error("constant buffers are not supported; declare constants at global scope");
            return;
        }
        const spvc_reflected_resource& block = blocks.front();
        const spvc_type blockType = typeOf(block.base_type_id);
        size_t blockSize = 0;
        if (!check(spvc_compiler_get_declared_struct_size(compiler, blockType, &blockSize)))
            return;
        // Rounds the size up to a multiple of 16 bytes: 20 gives 35 / 16 * 16 = 32, and 32 gives
        // 47 / 16 * 16 = 32 again.
        result.code.constantBlockSize = static_cast<uint32_t>((blockSize + 15) / 16 * 16);

        for (unsigned member : activeMembers(block.id))
            reflectMember(block.base_type_id, blockType, member);

        spvc_compiler_set_name(compiler, block.base_type_id, names.blockType);
        spvc_compiler_set_name(compiler, block.id, names.blockVariable);
        blockTypeId = block.base_type_id;
    }

    // Members that the code does not read get no entry among the constants. The set drops repeated
    // indices and yields the rest in ascending order.
    std::set<unsigned> activeMembers(spvc_variable_id block)
    {
        const spvc_buffer_range* ranges = nullptr;
        size_t count = 0;
        std::set<unsigned> members;
        if (check(spvc_compiler_get_active_buffer_ranges(compiler, block, &ranges, &count)))
            for (size_t i = 0; i < count; ++i)
                members.insert(ranges[i].index);
        return members;
    }

    // Builds one entry in steps that depend on each other: describeValue settles the class and
    // element count, then the offset and a matrix's steps are filled in, and only the finished
    // entry is stored and copied for array elements. If a step fails, the member is left out and a
    // message remains. The parameter blockTypeId hides the field of that name, which is still 0 at
    // this point.
    void reflectMember(spvc_type_id blockTypeId, spvc_type blockType, unsigned member)
    {
        Constant constant;
        constant.desc.name = spvc_compiler_get_member_name(compiler, blockTypeId, member);
        const spvc_type type = typeOf(spvc_type_get_member_type(blockType, member));
        if (!describeValue(type, constant))
            return;

        unsigned offset = 0;
        if (!check(spvc_compiler_type_struct_member_offset(compiler, blockType, member, &offset)))
            return;
        constant.storage.offset = offset;
        if (constant.desc.constantClass == ConstantClass::Matrix &&
            !placeMatrix(blockTypeId, blockType, member, constant))
            return;
        result.constants.push_back(constant);
        // The whole array keeps its own entry beside those of its elements. An array of one gets
        // no element entries.
        if (constant.desc.elements > 1)
            addElements(blockType, member, constant);
    }

    // Each element of an array is a constant of its own too, named "name[i]", so that a
    // program can index lights or bones by a loop counter and the engine still sets them
    // one by one.
    void addElements(spvc_type blockType, unsigned member, const Constant& array)
    {
        unsigned stride = 0;
        if (!check(spvc_compiler_type_struct_member_array_stride(compiler, blockType, member, &stride)))
            return;
        for (uint32_t i = 0; i < array.desc.elements; ++i) {
            Constant element = array;
            element.desc.name += "[" + std::to_string(i) + "]";
            element.desc.elements = 1;
            // The copy starts from the array's own offset: for an array at 32 with a stride of 16,
            // element 3 lands at 32 + 3 * 16 = 80.
            element.storage.offset += i * stride;
            result.constants.push_back(std::move(element));
        }
    }

    // Type, class and shape; false (with a message) for what a constant table cannot set.
    bool describeValue(spvc_type type, Constant& constant)
    {
        ConstantDesc& desc = constant.desc;
        const std::string& name = desc.name;
        if (spvc_type_get_num_array_dimensions(type) > 1) {
            error("'" + name + "': arrays of arrays are not supported as constants");
            return false;
        }
        if (spvc_type_get_num_array_dimensions(type) == 1)
            desc.elements = spvc_type_get_array_dimension(type, 0);
        switch (spvc_type_get_basetype(type)) {
        case SPVC_BASETYPE_FP32:
            setWord(constant, ConstantType::Float, ConstantStorage::Word::Float);
            break;
        case SPVC_BASETYPE_INT32:
            setWord(constant, ConstantType::Int, ConstantStorage::Word::Int);
            break;
        case SPVC_BASETYPE_UINT32:
            // A bool lives in a 32-bit word of the block; only the declaration still says bool.
            if (declarationKind(name) == GlobalDeclaration::Kind::Bool)
                setWord(constant, ConstantType::Bool, ConstantStorage::Word::Bool);
            else
                setWord(constant, ConstantType::Int, ConstantStorage::Word::UInt);
            break;
        default:
            error("'" + name + "': constants of this type are not supported");
            return false;
        }
        // A float3x4 arrives as 3 columns of size 4 and becomes a matrix of 3 rows and 4 columns.
        // A float3 is 1 column of size 3 and becomes a vector of 1 row and 3 columns; a float is 1
        // by 1, a scalar.
        const unsigned columns = spvc_type_get_columns(type);
        const unsigned vectorSize = spvc_type_get_vector_size(type);
        // HLSL's floatRxC arrives as R column vectors of C components.
        desc.rows = columns;
        desc.columns = vectorSize;
        desc.constantClass = columns > 1      ? ConstantClass::Matrix
                             : vectorSize > 1 ? ConstantClass::Vector
                                              : ConstantClass::Scalar;
        return true;
    }

    // The type is what the table reports and the word is kept with the storage. They can differ: a
    // uint is reported as Int but keeps the word UInt.
    static void setWord(Constant& constant, ConstantType type, ConstantStorage::Word word)
    {
        constant.desc.type = type;
        constant.storage.word = word;
    }

    // Row i of the HLSL matrix is SPIR-V column i; the decoration says how those columns
    // sit in memory.
    bool placeMatrix(spvc_type_id blockTypeId, spvc_type blockType, unsigned member, Constant& constant)
    {
        unsigned stride = 0;
        if (!check(spvc_compiler_type_struct_member_matrix_stride(compiler, blockType, member, &stride)))
            return false;
        const bool rowMajor = spvc_compiler_has_member_decoration(compiler, blockTypeId, member, SpvDecorationRowMajor);
        // Both steps are in bytes. With a stride of 16, HLSL row 1, column 2 lies at 1 * 4 + 2 *
        // 16 = 36 when the member is decorated RowMajor, and at 1 * 16 + 2 * 4 = 24 when it is
        // not. Swapping the two would transpose the matrix in the shader.
        constant.storage.rowStep = rowMajor ? 4 : stride;
        constant.storage.columnStep = rowMajor ? stride : 4;
        return true;
    }

    // A name without a declaration counts as Other, so describeValue then takes its unsigned word
    // for a uint and not for a bool.
    GlobalDeclaration::Kind declarationKind(const std::string& name) const
    {
        const auto* declaration = findDeclaration(name);
        return declaration ? declaration->kind : GlobalDeclaration::Kind::Other;
    }

    // The pointer leads into globals, and callers subtract globals.data() from it to get the
    // position of the declaration. The names that addElements makes up, such as "lights[2]", are
    // not declared and give null.
    const GlobalDeclaration* findDeclaration(const std::string& name) const
    {
        const auto found = std::find_if(globals.begin(), globals.end(),
                                        [&](const GlobalDeclaration& global) { return global.name == name; });
        return found == globals.end() ? nullptr : &*found;
    }

    // --- samplers -------------------------------------------------------------------

    struct SamplerVariable {
        spvc_variable_id id;
        std::string name;
        ConstantType type;
        std::optional<uint32_t> explicitRegister;
        // The index in globals, or globals.size() for a sampler without a declaration, which puts
        // it after the declared ones.
        size_t declarationOrder;
    };

    void reflectSamplers()
    {
        std::vector<SamplerVariable> samplers;
        for (const auto& resource : resourcesOf(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE)) {
            auto sampler = describeSampler(resource);
            if (sampler)
                samplers.push_back(std::move(*sampler));
        }
        // The sort has to come before the stages are assigned, because free stages are handed out
        // in list order. Being stable, it keeps samplers without a declaration in the order they
        // were reported.
        std::stable_sort(samplers.begin(), samplers.end(), [](const SamplerVariable& a, const SamplerVariable& b) {
            return a.declarationOrder < b.declarationOrder;
        });
        assignSamplerIndices(samplers);
    }

    std::optional<SamplerVariable> describeSampler(const spvc_reflected_resource& resource)
    {
        // Read before addSampler renames the variable, while the name can still match its HLSL
        // declaration.
        const std::string name = spvc_compiler_get_name(compiler, resource.id);
        // type_id still includes the array dimensions, whereas base_type_id, used below for the
        // image dimension, leaves them out.
        if (spvc_type_get_num_array_dimensions(typeOf(resource.type_id)) > 0) {
            error("'" + name + "': arrays of samplers are not supported");
            return std::nullopt;
        }
        const auto type = samplerType(spvc_type_get_image_dimension(typeOf(resource.base_type_id)));
        if (!type) {
            error("'" + name + "': this sampler type is not supported");
            return std::nullopt;
        }
        const GlobalDeclaration* declaration = findDeclaration(name);
        return SamplerVariable{resource.id, name, *type, declaration ? declaration->explicitRegister : std::nullopt,
                               declaration ? static_cast<size_t>(declaration - globals.data()) : globals.size()};
    }

    static std::optional<ConstantType> samplerType(SpvDim dimension)
    {
        switch (dimension) {
        case SpvDim1D:
            return ConstantType::Sampler1D;
        case SpvDim2D:
            return ConstantType::Sampler2D;
        case SpvDim3D:
            return ConstantType::Sampler3D;
        case SpvDimCube:
            return ConstantType::SamplerCube;
        default:
            return std::nullopt;
        }
    }

    // Explicit registers are kept; the others take the lowest free stage in declaration order.
    void assignSamplerIndices(const std::vector<SamplerVariable>& samplers)
    {
        // All explicit registers are collected before any free stage is given out, so a later
        // declaration can still claim its number. For samplers a, b on s0 and c, b keeps 0, a
        // finds 0 taken and gets 1, and c gets 2.
        std::set<uint32_t> taken;
        for (const auto& sampler : samplers)
            if (sampler.explicitRegister && !taken.insert(*sampler.explicitRegister).second)
                error("sampler register s" + std::to_string(*sampler.explicitRegister) + " is used twice");

        // next only moves forward, so samplers without a register cannot collide with each other
        // even though their stages are not added to taken.
        uint32_t next = 0;
        for (const auto& sampler : samplers) {
            uint32_t index = 0;
            if (sampler.explicitRegister) {
                index = *sampler.explicitRegister;
            } else {
                while (taken.count(next))
                    ++next;
                index = next++;
            }
            // Valid stages are 0 to 7. A sampler beyond them is reported and skipped, and the loop
            // goes on so that others can be reported too.
            if (index >= samplerStageCount) {
                error("'" + sampler.name + "': sampler s" + std::to_string(index) + " is beyond the " +
                      std::to_string(samplerStageCount) + " texture stages");
                continue;
            }
            addSampler(sampler, index);
        }
    }

    void addSampler(const SamplerVariable& sampler, uint32_t index)
    {
        Constant constant;
        constant.desc = {sampler.name, ConstantClass::Object, sampler.type, 1, 1, 1, index};
        result.constants.push_back(std::move(constant));
        // The table keeps the HLSL name, while the GLSL uniform on stage 2 of a vertex program is
        // called vertexSampler2. The id is remembered because fillCode asks for the name again
        // after translation.
        const std::string glslName = std::string(names.samplerPrefix) + std::to_string(index);
        spvc_compiler_set_name(compiler, sampler.id, glslName.c_str());
        samplerIds.emplace_back(sampler.id, index);
    }

    // A texture and a sampler state declared apart are listed as these two kinds and not among the
    // sampled images that reflectSamplers reads, so without this check they would go unreported
    // there.
    void rejectSeparateSamplers()
    {
        if (!resourcesOf(SPVC_RESOURCE_TYPE_SEPARATE_IMAGE).empty() ||
            !resourcesOf(SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS).empty())
            error("separate texture and sampler objects are not supported; use sampler2D, sampler3D or samplerCUBE");
    }

    // --- output ---------------------------------------------------------------------

    void emit()
    {
        spvc_compiler_options options = nullptr;
        if (!check(spvc_compiler_create_compiler_options(compiler, &options)))
            return;
        setDialect(options);
        // Bindings are the device's business (texture stages, one block per program).
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
        // Direct3D's clip space (y up to the top row, z in 0..1) to OpenGL's, with the image
        // kept top row first.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FLIP_VERTEX_Y, SPVC_TRUE);
        // Rewrites z as 2 * z - w at the end of a vertex program: with w = 1, a depth of 0 becomes
        // -1 and a depth of 1 stays 1.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FIXUP_DEPTH_CONVENTION, SPVC_TRUE);
        if (!check(spvc_compiler_install_compiler_options(compiler, options)))
            return;

        const char* source = nullptr;
        if (!check(spvc_compiler_compile(compiler, &source)))
            return;
        // The text belongs to the context, so fillCode copies it into result before the context
        // goes.
        fillCode(source);
    }

    void setDialect(spvc_compiler_options options) const
    {
        const bool es = dialect == gpu::GlslDialect::Es300;
        spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, es ? 300 : 330);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, es);
        // Lets varyings carry their fixed locations in a 330 program; ES has no separate
        // programs and meets them by name instead.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, !es);
        // Pixel programs compute in full precision, as on the desktop; ES 3.00 devices all
        // offer it in both stages.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES_DEFAULT_FLOAT_PRECISION_HIGHP, SPVC_TRUE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES_DEFAULT_INT_PRECISION_HIGHP, SPVC_TRUE);
    }

    // Names are read back after translation, which may have changed them to keep them unique.
    void fillCode(std::string_view source)
    {
        gpu::ShaderCode& code = result.code;
        code.stage = stage;
        code.dialect = dialect;
        code.glsl = coreVersion(source);
        // Only a vertex program writes the position that the offset moves. On failure the message
        // is already recorded, and run drops the partly filled code.
        if (stage == ShaderStage::Vertex && !offsetPixelCentres(code.glsl))
            return;
        if (blockTypeId)
            code.constantBlockName = spvc_compiler_get_name(compiler, blockTypeId);
        for (const auto& [id, index] : samplerIds)
            code.samplers.push_back({spvc_compiler_get_name(compiler, id), index});
    }

    // The translated entry point becomes a function that a new main calls before it moves
    // the position by the device's pixel-centre offset.
    bool offsetPixelCentres(std::string& glsl)
    {
        // The newlines on both sides make the search match the whole line of the definition, not a
        // longer name or a call. The text depends on how SPIRV-Cross prints the entry point; if
        // that differs, translation fails with the message below.
        constexpr std::string_view entry = "\nvoid main()\n";
        const size_t at = glsl.find(entry);
        if (at == std::string::npos) {
            error("the translated vertex program has no main function");
            return false;
        }
        // Every pass of a surface must reach the same depth for the later passes' depth-equal
        // test, whichever program draws it: the position is computed invariantly.
        glsl.replace(at, entry.size(), std::string("\n") + gpu::invariantPosition + "\nvoid qel_translatedMain()\n");
        // The new main goes at the end, after the function it calls. The offset therefore applies
        // to the final position, once the translated body has done its y flip and depth
        // conversion.
        glsl += std::string("\n") + gpu::viewportUniform + "void main()\n{\n    qel_translatedMain();\n" +
                gpu::pixelCentreOffset + "}\n";
        return true;
    }

    // Only desktop text starts with exactly this line and gets the profile added. ES text starts
    // with "#version 300 es", does not match and is returned unchanged.
    static std::string coreVersion(std::string_view source)
    {
        constexpr std::string_view plain = "#version 330\n";
        if (source.substr(0, plain.size()) != plain)
            return std::string(source);
        return "#version 330 core\n" + std::string(source.substr(plain.size()));
    }

    // Array elements such as "lights[0]" have no declaration of their own, so they rank as
    // globals.size() and follow the declared constants. The stable sort keeps them in the order
    // addElements made them, index by index.
    void sortByDeclaration()
    {
        auto order = [this](const Constant& constant) {
            const auto* declaration = findDeclaration(constant.desc.name);
            return declaration ? static_cast<size_t>(declaration - globals.data()) : globals.size();
        };
        std::stable_sort(result.constants.begin(), result.constants.end(),
                         [&](const Constant& a, const Constant& b) { return order(a) < order(b); });
    }

    ShaderStage stage;
    StageNames names;
    // Refers to the caller's vector, which has to outlive this object.
    const std::vector<GlobalDeclaration>& globals;
    gpu::GlslDialect dialect;
    spvc_context context = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_resources resources = nullptr;
    // 0 is not a valid SPIR-V id, so it can stand for a program without a constant block.
    spvc_type_id blockTypeId = 0;
    std::vector<std::pair<spvc_variable_id, uint32_t>> samplerIds;
    // run moves this out on success, so one Translation serves for one run.
    BackEndResult result;
};

}  // namespace

BackEndResult translateSpirv(const std::vector<uint32_t>& spirv, ShaderStage stage,
                             const std::vector<GlobalDeclaration>& globals, gpu::GlslDialect dialect)
{
    // The temporary lives until the result has been returned, and the result holds its own copies
    // of names and text, so nothing in it refers to the destroyed context.
    return Translation(stage, globals, dialect).run(spirv);
}

}  // namespace QEL::hlsl
