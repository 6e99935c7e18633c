#include "core/PropertySet.h"

#include <cctype>
#include <cstdint>
#include <locale>
#include <sstream>

namespace QEL {

namespace {

const std::string* find(const PropertySet& set, const std::string& key)
{
    auto entry = set.find(key);
    return entry == set.end() ? nullptr : &entry->second;
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Index just past the digits starting at `at`.
std::size_t skipDigits(const std::string& text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// End of the longest decimal number (sign, digits, point, fraction, exponent) that
// starts at `begin`, or `begin` when there is none.
std::size_t numberEnd(const std::string& text, std::size_t begin)
{
    std::size_t at = begin;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t integerEnd = skipDigits(text, at);
    std::size_t end = integerEnd;
    if (end < text.size() && text[end] == '.')
        end = skipDigits(text, end + 1);
    bool hasDigits = integerEnd > at || end > integerEnd + 1;
    if (!hasDigits)
        return begin;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

}  // namespace

bool getBool(const PropertySet& set, const std::string& key)
{
    const std::string* value = find(set, key);
    return value && *value == "true";
}

float getFloat(const PropertySet& set, const std::string& key)
{
    const std::string* value = find(set, key);
    return value ? parseFloat(*value) : 0.0f;
}

std::string getString(const PropertySet& set, const std::string& key)
{
    const std::string* value = find(set, key);
    return value ? *value : std::string();
}

Vector3 getColour(const PropertySet& set, const std::string& key)
{
    const std::string* value = find(set, key);
    if (!value)
        return {};
    std::istringstream stream(*value);
    std::uint32_t channels[3] = {0, 0, 0};
    for (std::uint32_t& channel : channels) {
        if (!(stream >> channel))
            channel = 0;
    }
    constexpr float oneOver255 = 0.003921569f;
    return {static_cast<float>(channels[0]) * oneOver255, static_cast<float>(channels[1]) * oneOver255,
            static_cast<float>(channels[2]) * oneOver255};
}

float parseFloat(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    // The stream alone would reject a number followed by a lone exponent mark ("2.5e"),
    // so it gets only the number itself; the classic locale keeps '.' the decimal point.
    std::istringstream stream(text.substr(begin, numberEnd(text, begin) - begin));
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> value;
    return value;
}

}  // namespace QEL
