#pragma once

#include <map>
#include <string>

#include "core/Vector3.h"

namespace QEL {

// Free-form key/value texts of scene materials and entities. Keys are ordered byte-wise
// and unique; iteration visits them in ascending order.
using PropertySet = std::map<std::string, std::string>;

// True only for the exact value "true".
bool getBool(const PropertySet& set, const std::string& key);
// parseFloat of the value; 0 when the key is absent.
float getFloat(const PropertySet& set, const std::string& key);
// The value; empty when the key is absent.
std::string getString(const PropertySet& set, const std::string& key);
// Three unsigned integers such as "255 128 0" scaled by 1/255 and not clamped;
// (0, 0, 0) when absent, and a missing or unreadable number counts as 0.
Vector3 getColour(const PropertySet& set, const std::string& key);

// The longest leading decimal number (after white space), ignoring the rest;
// 0 when the text does not begin with a number.
float parseFloat(const std::string& text);

}  // namespace QEL
