/*
 * Checks how a set of text properties orders its keys and how its values read back as text, bool,
 * float and colour. Each reader is also given a key that is not in the set and must answer with an
 * empty, false, zero or black value instead of failing. The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PropertySet.h"

namespace QEL {
namespace {

TEST(PropertySet, IteratesKeysInByteOrderAndKeepsTheLastValue)
{
    PropertySet set;
    set["sound"] = "a";
    set["final"] = "b";
    set["exit"] = "c";
    set["Zed"] = "d";
    set["final"] = "e";
    std::vector<std::string> keys;
    for (const auto& [key, value] : set)
        keys.push_back(key);
    // Byte order puts the capital Z (0x5A) before the small letters, and the second write to
    // "final" replaces its value without adding a key.
    EXPECT_EQ(keys, (std::vector<std::string>{"Zed", "exit", "final", "sound"}));
    EXPECT_EQ(getString(set, "final"), "e");
    EXPECT_EQ(getString(set, "absent"), "");
}

TEST(PropertySet, GetBoolAcceptsOnlyTheExactWordTrue)
{
    const PropertySet set{{"a", "true"}, {"b", "true "}, {"c", "True"}, {"d", "1"}, {"e", "yes"}, {"f", ""}};
    EXPECT_TRUE(getBool(set, "a"));
    for (const char* key : {"b", "c", "d", "e", "f", "absent"})
        EXPECT_FALSE(getBool(set, key)) << key;
}

TEST(PropertySet, GetFloatReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"2.5xyz", 2.5f}, {"  -0.75", -0.75f}, {"1e2", 100.0f}, {"+3", 3.0f},    {".5", 0.5f},
        {"4.", 4.0f},     {"7e", 7.0f},        {"2.5e+", 2.5f}, {"1E-1x", 0.1f}, {"\t9 8", 9.0f},
        {"abc", 0.0f},    {"", 0.0f},          {"-", 0.0f},     {".", 0.0f},     {"-.e3", 0.0f},
    };
    for (const auto& c : cases) {
        // An exponent without digits is dropped, so "2.5e+" gives 2.5, while "1E-1x" uses its
        // exponent and gives 0.1.
        EXPECT_FLOAT_EQ(parseFloat(c.text), c.value) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(getFloat({{"k", c.text}}, "k"), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(getFloat({}, "k"), 0.0f);
}

TEST(PropertySet, GetColourScalesThreeIntegersBy255)
{
    const struct {
        const char* text;
        Vector3 colour;
    } cases[] = {
        {"255 255 255", {1, 1, 1}},
        {"255 0 51", {1, 0, 0.2f}},
        {"510 0 0", {2, 0, 0}},
        {" 255\t255\n0 trailing", {1, 1, 0}},
        {"255 128", {1, 128 * 0.003921569f, 0}},
        {"", {0, 0, 0}},
        {"red", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Nothing is clamped, so 510 gives 2. A missing number leaves its channel at 0: "255 128"
        // gives 1, about 0.502 and 0.
        const Vector3 colour = getColour({{"diffusecolor", c.text}}, "diffusecolor");
        EXPECT_FLOAT_EQ(colour.x, c.colour.x) << c.text;
        EXPECT_FLOAT_EQ(colour.y, c.colour.y) << c.text;
        EXPECT_FLOAT_EQ(colour.z, c.colour.z) << c.text;
    }
    EXPECT_EQ(getColour({}, "diffusecolor"), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace QEL
