/*
 * Renders the sound picture once and checks it by sampling colours in regions instead of comparing
 * it with a stored image.
 */
#include "platform/ui/SoundPicture.h"

#include "platform/ui/DialogLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace QEL::ui {
namespace {

// Collects the distinct colours of the columns from `left` up to but not including `right`, over
// the full height; pixels are stored row by row.
std::set<std::uint32_t> coloursIn(const std::vector<std::uint32_t>& pixels, int left, int right)
{
    std::set<std::uint32_t> colours;
    for (int y = 0; y < soundPictureHeight; ++y) {
        for (int x = left; x < right; ++x) {
            colours.insert(pixels[y * soundPictureWidth + x]);
        }
    }
    return colours;
}

TEST(SoundPicture, IsAnOpaqueSpeakerWithWavesBesideLettering)
{
    const std::vector<std::uint32_t> pixels = renderSoundPicture();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(soundPictureWidth * soundPictureHeight));
    for (std::uint32_t pixel : pixels) {
        ASSERT_EQ(pixel >> 24, 0xFFu);
    }
    const std::uint32_t background = pixels.front();
    // Column 8 of row 16, a point taken to lie on the speaker.
    const std::uint32_t speakerBody = pixels[16 * soundPictureWidth + 8];
    EXPECT_NE(speakerBody, background);
    // The waves to the right of the speaker use its colour; the lettering has its own.
    EXPECT_TRUE(coloursIn(pixels, 26, 38).contains(speakerBody));
    const std::set<std::uint32_t> lettering = coloursIn(pixels, 48, soundPictureWidth);
    EXPECT_FALSE(lettering.contains(speakerBody));
    // More than two colours rules out lettering drawn in one flat colour on the background.
    EXPECT_GT(lettering.size(), 2u);
}

}  // namespace
}  // namespace QEL::ui
