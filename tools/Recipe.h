#pragma once

// Content recipes: the readable text sources in content/ that the tools turn into
// assets. A recipe is a list of lines, each a keyword followed by positional words and
// key=value options; blank lines and lines starting with '#' are ignored.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QEL::tools {

struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// Parses "#rrggbb" or "#rrggbbaa".
Colour parseColour(const std::string& text);

class RecipeLine {
public:
    std::string source;                          // file name, for messages
    int lineNumber = 0;                          // 1-based
    std::vector<std::string> words;              // positional words, words[0] is the keyword
    std::map<std::string, std::string> options;  // key=value pairs

    const std::string& keyword() const { return words.front(); }
    const std::string& word(size_t index) const;
    float wordNumber(size_t index) const;
    // Fails unless the word is a whole number within [lowest, highest].
    int wordInteger(size_t index, int lowest, int highest) const;
    Colour wordColour(size_t index) const;

    bool has(const std::string& key) const { return options.count(key) != 0; }
    const std::string& text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    float number(const std::string& key) const;
    float number(const std::string& key, float fallback) const;
    int integer(const std::string& key, int fallback) const;
    // Fails unless the value is a whole number within [lowest, highest].
    int integer(const std::string& key, int fallback, int lowest, int highest) const;
    Colour colour(const std::string& key) const;
    Colour colour(const std::string& key, Colour fallback) const;

    // Fails unless every option key is one of the given ones, so typos do not pass silently.
    void allowOnly(const std::vector<std::string>& keys) const;

    [[noreturn]] void fail(const std::string& message) const;

private:
    int wholeNumber(double value, const std::string& what, int lowest, int highest) const;
};

// Splits one line into words and options. Quoted texts ("...") may hold blanks and the
// escapes \n, \t, \" and \\.
RecipeLine parseRecipeLine(const std::string& line, const std::string& source, int number);

std::vector<RecipeLine> parseRecipe(const std::string& text, const std::string& source);
std::vector<RecipeLine> readRecipe(const std::string& path);

// The first line with the keyword, or null.
const RecipeLine* findLine(const std::vector<RecipeLine>& recipe, const std::string& keyword);
// The first line with the keyword; fails naming the recipe when there is none.
const RecipeLine& requireLine(const std::vector<RecipeLine>& recipe, const std::string& keyword);
// Fails at the first line whose keyword is not in the list.
void allowKeywords(const std::vector<RecipeLine>& recipe, const std::vector<std::string>& keywords);

std::string readTextFile(const std::string& path);
void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Parses a whole text as a float; fails with the given context on anything else.
float parseNumber(const std::string& text, const std::string& context);

}  // namespace QEL::tools
