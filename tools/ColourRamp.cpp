/*
 * Keeps colour keys sorted as they are inserted, so that a lookup can walk up to the first key at
 * or beyond the position and mix it with the one before.
 */
#include "tools/ColourRamp.h"

#include "tools/Image.h"

#include <algorithm>

namespace QEL::tools {

void ColourRamp::add(float position, const Colour& colour)
{
    // A key at an occupied position goes after the existing one. Two keys at 0.5 thus make a hard
    // step: 0.5 itself gets the first colour, anything above starts from the second.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), position,
                               [](float p, const std::pair<float, Colour>& key) { return p < key.first; });
    keys_.insert(at, {position, colour});
}

void ColourRamp::add(const RecipeLine& line)
{
    add(line.wordNumber(1), line.wordColour(2));
}

ColourRamp rampOf(const std::vector<RecipeLine>& recipe, const std::string& keyword)
{
    ColourRamp ramp;
    for (const RecipeLine& line : recipe)
        if (line.keyword() == keyword)
            ramp.add(line);
    return ramp;
}

Colour ColourRamp::at(float position) const
{
    if (keys_.empty())
        return {};
    if (position <= keys_.front().first)
        return keys_.front().second;
    for (size_t k = 1; k < keys_.size(); ++k) {
        const auto& [p1, c1] = keys_[k];
        if (position <= p1) {
            const auto& [p0, c0] = keys_[k - 1];
            return p1 > p0 ? mix(c0, c1, (position - p0) / (p1 - p0)) : c1;
        }
    }
    return keys_.back().second;
}

}  // namespace QEL::tools
