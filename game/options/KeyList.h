#pragma once
// The keys offered by the options dialog's five key lists, and their virtual-key codes.

#include <string>
#include <vector>

namespace QEL {

// "A" to "Z", then "Up", "Down", "Right", "Left", "Space".
const std::vector<std::string>& keyListItems();

// The virtual-key code of a list item; "Space", no selection (-1) and anything outside the
// list give the space bar's 32.
int keyCodeOfItem(int item);

// The list item of a virtual-key code, or -1 when the list offers no such key.
int keyItemOfCode(int code);

// The list item with this text, or -1.
int keyItemNamed(const std::string& name);

constexpr int keyItemA = 0;
constexpr int keyItemUp = 26;
constexpr int keyItemDown = 27;
constexpr int keyItemRight = 28;
constexpr int keyItemLeft = 29;
constexpr int keyItemSpace = 30;

}  // namespace QEL
