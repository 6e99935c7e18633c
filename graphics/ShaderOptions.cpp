/*
 * Turns named option values into shader source text. Setting an option writes into a map, and
 * generating the preamble walks that map and lets the value's type choose the declaration. As the
 * map is sorted, equal option sets give identical text whatever order they were set in.
 */
#include "graphics/ShaderOptions.h"

#include <sstream>

namespace QEL {

namespace {

// The stream's default float formatting: six significant digits, general notation.
void writeFloats(std::ostream& out, const char* vectorType, const ParameterValue& value, int count)
{
    // A null type name writes the bare number, as a scalar needs; otherwise the result is a
    // constructor such as float2(0.5,1).
    if (vectorType != nullptr)
        out << vectorType << '(';
    for (int i = 0; i < count; ++i)
        out << (i > 0 ? "," : "") << value.floatAt(i);
    if (vectorType != nullptr)
        out << ')';
}

// False for types that have no declaration (none, sampler).
bool writeDeclaration(std::ostream& out, const std::string& name, const ParameterValue& value)
{
    // The value's current type decides the form, and the default case returns before anything is
    // written.
    switch (value.type) {
    case ParameterType::Bool:
        out << "bool " << name << " = " << (value.boolValue() ? "true" : "false");
        break;
    case ParameterType::Int:
        out << "int " << name << " = " << value.intValue();
        break;
    case ParameterType::Float:
        out << "float " << name << " = ";
        writeFloats(out, nullptr, value, 1);
        break;
    case ParameterType::Float2:
        out << "float2 " << name << " = ";
        writeFloats(out, "float2", value, 2);
        break;
    case ParameterType::Float3:
        out << "float3 " << name << " = ";
        writeFloats(out, "float3", value, 3);
        break;
    case ParameterType::Float4:
        out << "float4 " << name << " = ";
        writeFloats(out, "float4", value, 4);
        break;
    default:
        return false;
    }
    return true;
}

}  // namespace

ParameterValue& ShaderOptions::entry(const std::string& name)
{
    // The reference stays valid while other options are added, because map nodes do not move.
    return options[name];
}

void ShaderOptions::setBool(const std::string& name, bool value)
{
    entry(name).setBool(value);
}

std::string ShaderOptions::generatePreamble() const
{
    std::ostringstream text;
    for (const auto& [name, value] : options) {
        // Built apart from the result so that an undeclarable option leaves no stray "static
        // const" behind. A true option FOG yields "static const bool FOG = true;".
        std::ostringstream declaration;
        if (writeDeclaration(declaration, name, value))
            text << "static const " << declaration.str() << ";\n";
    }
    return text.str();
}

}  // namespace QEL
