/*
 * Checks the list of keys a player can choose from and the virtual key code that belongs to each
 * position in it.
 */
#include "game/options/KeyList.h"

#include <gtest/gtest.h>

namespace QEL {
namespace {

TEST(KeyList, OffersLettersThenCursorKeysThenSpace)
{
    const std::vector<std::string>& items = keyListItems();
    ASSERT_EQ(items.size(), 31u);
    EXPECT_EQ(items.front(), "A");
    EXPECT_EQ(items[25], "Z");
    EXPECT_EQ(std::vector<std::string>(items.begin() + 26, items.end()),
              (std::vector<std::string>{"Up", "Down", "Right", "Left", "Space"}));
}

// Letters are their own codes, so item 16 is 65 + 16 = 81, "Q". An index outside the list gives
// 32, the code of Space.
TEST(KeyList, GivesEachItemItsVirtualKeyCode)
{
    const struct {
        int item;
        int code;
    } cases[] = {
        {0, 65},  {16, 81}, {25, 90},            // letters: "A", "Q", "Z"
        {26, 38}, {27, 40}, {28, 39}, {29, 37},  // "Up", "Down", "Right", "Left"
        {30, 32}, {-1, 32}, {31, 32},            // "Space", no selection, past the list
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyCodeOfItem(c.item), c.code) << "item " << c.item;
    }
}

}  // namespace
}  // namespace QEL
