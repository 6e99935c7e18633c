/*
 * Averages frame times into a line of text and keeps that line on whichever layer is being drawn.
 * Counting goes on while the text is hidden, so a current figure is ready when the key shows it;
 * the glyphs then appear at the next measured frame.
 */
#include "game/FrameTimeDisplay.h"

#include <cstdio>

#include "game/Explosion.h"
#include "graphics/OverlayLayer.h"
#include "platform/os/VirtualKeys.h"

namespace QEL {

namespace {

constexpr int ToggleKey = os::VK_F1 + 2;  // F3
constexpr float TextHeight = 0.035f;
constexpr int32_t TextOrder = 10;  // over the level's fades and message panels
constexpr Vector4 TextColour{1, 1, 0.7f, 1};

}  // namespace

FrameTimeDisplay::FrameTimeDisplay(World& world) : world(world)
{
    text.height = TextHeight;
    text.order = TextOrder;
    text.colour = TextColour;
    text.x = 0.01f;
    text.y = 0.01f;
}

FrameTimeDisplay::~FrameTimeDisplay()
{
    text.clearGlyphs();
}

void FrameTimeDisplay::keyPressed(int virtualKey)
{
    if (virtualKey != ToggleKey)
        return;
    visible = !visible;
    if (!visible)
        text.clearGlyphs();
}

void FrameTimeDisplay::frameMeasured(float seconds, OverlayLayer& layer)
{
    count(seconds);
    // Hiding does not reset laidOut, so showing the same text again relies on showsOn() finding no
    // glyphs on the layer.
    if (!visible || (laidOut == text.text && showsOn(layer)))
        return;
    text.glyphPass = glyphMaterial(world);
    text.layout(layer);
    laidOut = text.text;
}

// The first positive time gives a figure at once; later ones wait for AveragedSeconds. Thirty
// frames adding up to 0.5 seconds read "60 fps  16.7 ms". The test for zero time also guards the
// division.
void FrameTimeDisplay::count(float seconds)
{
    countedSeconds += seconds;
    ++countedFrames;
    if (countedSeconds <= 0 || (countedSeconds < AveragedSeconds && !text.text.empty()))
        return;
    char line[64];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", static_cast<float>(countedFrames) / countedSeconds,
                  1000 * countedSeconds / static_cast<float>(countedFrames));
    text.text = line;
    countedSeconds = 0;
    countedFrames = 0;
}

bool FrameTimeDisplay::showsOn(const OverlayLayer& layer) const
{
    return !text.glyphs.empty() && text.glyphs.front().owner == &layer;
}

}  // namespace QEL
