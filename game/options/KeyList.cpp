/*
 * Maps between three forms of a key: its place in the list, its text and its virtual-key code. The
 * list is built once from the letters and namedKeys, and both searches walk it in that order, so a
 * new key belongs at the end of namedKeys to keep the keyItem constants of the header true.
 */
#include "game/options/KeyList.h"

#include <algorithm>
#include <iterator>

namespace QEL {

namespace {

constexpr int letterCount = 26;
constexpr int firstLetterCode = 65;
constexpr int spaceCode = 32;

struct NamedKey {
    const char* name;
    int code;
};

// Items after the letters, in list order.
constexpr NamedKey namedKeys[] = {{"Up", 38}, {"Down", 40}, {"Right", 39}, {"Left", 37}, {"Space", spaceCode}};

std::vector<std::string> buildItems()
{
    std::vector<std::string> items;
    for (int letter = 0; letter < letterCount; ++letter) {
        items.emplace_back(1, static_cast<char>('A' + letter));
    }
    for (const NamedKey& key : namedKeys) {
        items.emplace_back(key.name);
    }
    return items;
}

}  // namespace

const std::vector<std::string>& keyListItems()
{
    static const std::vector<std::string> items = buildItems();
    return items;
}

int keyCodeOfItem(int item)
{
    if (item >= 0 && item < letterCount) {
        // The virtual-key codes of letters follow the alphabet, so item 2, "C", gives 67.
        return firstLetterCode + item;
    }
    // Item 27 becomes index 1, "Down" with code 40; -1 becomes -27 and falls through to the space
    // bar.
    const int named = item - letterCount;
    if (named >= 0 && named < static_cast<int>(std::size(namedKeys))) {
        return namedKeys[named].code;
    }
    return spaceCode;
}

int keyItemOfCode(int code)
{
    for (int item = 0; item < static_cast<int>(keyListItems().size()); ++item) {
        if (keyCodeOfItem(item) == code) {
            return item;
        }
    }
    return -1;
}

int keyItemNamed(const std::string& name)
{
    const std::vector<std::string>& items = keyListItems();
    const auto found = std::find(items.begin(), items.end(), name);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace QEL
