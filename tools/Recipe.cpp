/*
 * Splits recipe text into RecipeLine objects and gives callers checked access to their words and
 * options. Text passes from readTextFile through parseRecipe, which drops blank and comment lines,
 * to parseRecipeLine, which sorts words from key=value options. Values stay strings until a caller
 * asks for a number or colour, so a malformed one is reported only then. Errors tied to a line go
 * through RecipeLine::fail, which puts the source and line number in front.
 */
#include "tools/Recipe.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace QEL::tools {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Any other character stands for itself, which is how an escaped quote or backslash gets through.
char escaped(char c)
{
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    default:
        return c;
    }
}

// Reads one word starting at pos; a quoted part keeps its blanks and loses its quotes.
std::string nextWord(const std::string& line, size_t& pos, const RecipeLine& where)
{
    std::string word;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        char c = line[pos];
        if (!quoted && (c == ' ' || c == '\t' || c == '\r'))
            break;
        // Quotes may open and close within a word: a"b c"d reads as ab cd. A backslash escapes
        // only inside quotes and is an ordinary character elsewhere.
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted && c == '\\' && pos + 1 < line.size()) {
            word += escaped(line[++pos]);
        } else {
            word += c;
        }
    }
    if (quoted)
        where.fail("unterminated quoted text");
    return word;
}

}  // namespace

// Alpha stays 1 when only six digits are given: #ff8000 becomes 1, 0.502, 0, 1.
Colour parseColour(const std::string& text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw ContentError("colour '" + text + "' is not #rrggbb or #rrggbbaa");
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            throw ContentError("colour '" + text + "' has a non-hex digit");
        channels[k] = float(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// from_chars ignores the locale, so the decimal sign is a point on every machine. It stops at the
// first character that does not fit, so ptr must reach the end; otherwise 3px would pass as 3.
float parseNumber(const std::string& text, const std::string& context)
{
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        throw ContentError(context + ": '" + text + "' is not a number");
    return value;
}

// Word 0 is the keyword, so an index equals the number of arguments needed to reach it.
const std::string& RecipeLine::word(size_t index) const
{
    if (index >= words.size())
        fail("'" + keyword() + "' needs at least " + std::to_string(index) + " argument(s)");
    return words[index];
}

float RecipeLine::wordNumber(size_t index) const
{
    // Fetched outside the try: word() reports through fail itself, and catching that error here
    // would put the source and line number in front twice. The other converting getters follow the
    // same order.
    const std::string& value = word(index);
    try {
        return parseNumber(value, "argument " + std::to_string(index));
    } catch (const ContentError& e) {
        fail(e.what());
    }
}

Colour RecipeLine::wordColour(size_t index) const
{
    const std::string& value = word(index);
    try {
        return parseColour(value);
    } catch (const ContentError& e) {
        fail(e.what());
    }
}

const std::string& RecipeLine::text(const std::string& key) const
{
    auto it = options.find(key);
    if (it == options.end())
        fail("'" + keyword() + "' needs the option " + key + "=");
    return it->second;
}

std::string RecipeLine::text(const std::string& key, const std::string& fallback) const
{
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

float RecipeLine::number(const std::string& key) const
{
    const std::string& value = text(key);
    try {
        return parseNumber(value, key);
    } catch (const ContentError& e) {
        fail(e.what());
    }
}

float RecipeLine::number(const std::string& key, float fallback) const
{
    return has(key) ? number(key) : fallback;
}

int RecipeLine::integer(const std::string& key, int fallback) const
{
    return integer(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int RecipeLine::integer(const std::string& key, int fallback, int lowest, int highest) const
{
    return has(key) ? wholeNumber(number(key), key, lowest, highest) : fallback;
}

int RecipeLine::wordInteger(size_t index, int lowest, int highest) const
{
    return wholeNumber(wordNumber(index), "argument " + std::to_string(index), lowest, highest);
}

int RecipeLine::wholeNumber(double value, const std::string& what, int lowest, int highest) const
{
    // Written as a negation so that NaN, which fails both comparisons, is rejected too. The value
    // is a double because the limits of int are exact there; 2147483647 read as a float becomes
    // 2147483648 and is refused here, before the cast could overflow.
    if (!(value >= lowest && value <= highest))
        fail(what + " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    if (value != std::floor(value))
        fail(what + " must be a whole number");
    return int(value);
}

Colour RecipeLine::colour(const std::string& key) const
{
    const std::string& value = text(key);
    try {
        return parseColour(value);
    } catch (const ContentError& e) {
        fail(e.what());
    }
}

Colour RecipeLine::colour(const std::string& key, Colour fallback) const
{
    return has(key) ? colour(key) : fallback;
}

// Catches misspelt options, which the getters with a fallback would otherwise pass over in
// silence.
void RecipeLine::allowOnly(const std::vector<std::string>& keys) const
{
    for (const auto& [key, value] : options)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            fail("'" + keyword() + "' has no option '" + key + "'");
}

void RecipeLine::fail(const std::string& message) const
{
    throw ContentError(source + ":" + std::to_string(lineNumber) + ": " + message);
}

RecipeLine parseRecipeLine(const std::string& line, const std::string& source, int number)
{
    RecipeLine result;
    result.source = source;
    result.lineNumber = number;
    size_t pos = 0;
    while (true) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r'))
            ++pos;
        if (pos >= line.size())
            break;
        size_t equals = line.find('=', pos);
        size_t blank = line.find_first_of(" \t\"", pos);
        // An option needs a keyword before it, a key that is not empty, and an equals sign ahead
        // of the next blank or quote. So title="a = b" is an option, while "a=b" in quotes and =x
        // are plain words.
        bool isOption = !result.words.empty() && equals != std::string::npos &&
                        (blank == std::string::npos || equals < blank) && equals > pos;
        if (isOption) {
            std::string key = line.substr(pos, equals - pos);
            pos = equals + 1;
            // A key given twice keeps its last value. A blank right after the equals sign leaves
            // the value empty, and what follows is read as a separate word.
            result.options[key] = nextWord(line, pos, result);
        } else {
            result.words.push_back(nextWord(line, pos, result));
        }
    }
    return result;
}

// A # starts a comment only as the first character of a line, since colours contain one too.
// Skipped lines still count towards the number, and each line returned has at least one word, its
// keyword.
std::vector<RecipeLine> parseRecipe(const std::string& text, const std::string& source)
{
    std::vector<RecipeLine> lines;
    std::istringstream stream(text);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        lines.push_back(parseRecipeLine(line, source, number));
    }
    return lines;
}

std::vector<RecipeLine> readRecipe(const std::string& path)
{
    return parseRecipe(readTextFile(path), path);
}

// Returns the first match, or null. The pointer leads into the caller's vector and lasts only as
// long as that is left unchanged.
const RecipeLine* findLine(const std::vector<RecipeLine>& recipe, const std::string& keyword)
{
    for (const RecipeLine& line : recipe)
        if (line.keyword() == keyword)
            return &line;
    return nullptr;
}

const RecipeLine& requireLine(const std::vector<RecipeLine>& recipe, const std::string& keyword)
{
    const RecipeLine* line = findLine(recipe, keyword);
    if (!line) {
        std::string source = recipe.empty() ? std::string("recipe") : recipe.front().source;
        throw ContentError(source + ": needs a line '" + keyword + "'");
    }
    return *line;
}

void allowKeywords(const std::vector<RecipeLine>& recipe, const std::vector<std::string>& keywords)
{
    for (const RecipeLine& line : recipe)
        if (std::find(keywords.begin(), keywords.end(), line.keyword()) == keywords.end())
            line.fail("unexpected line '" + line.keyword() + "'");
}

std::string readTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a failure at that late point, such as a full disk, still
    // shows in the check below.
    out.close();
    if (!out)
        throw ContentError("cannot write " + path);
}

}  // namespace QEL::tools
