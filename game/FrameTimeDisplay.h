// F3's frame-time display: frames a second and milliseconds a frame, averaged over half a
// second, in small text at the top-left corner of the title menu and of the levels.
#pragma once

#include <string>

#include "game_framework/Game.h"
#include "graphics/OverlayText.h"

namespace QEL {

class World;

class FrameTimeDisplay : public FrameListener {
public:
    static constexpr float AveragedSeconds = 0.5f;

    // The text's glyphs are those of the level messages, from the World's textures.
    explicit FrameTimeDisplay(World& world);
    // Takes the text off the layer that still shows it.
    ~FrameTimeDisplay() override;
    FrameTimeDisplay(const FrameTimeDisplay&) = delete;
    FrameTimeDisplay& operator=(const FrameTimeDisplay&) = delete;

    // F3 shows or hides the text.
    void keyPressed(int virtualKey) override;
    // Counts the frame and, while shown, keeps the text on the drawing loop's layer (the
    // menu's, or the World's, which a new level empties).
    void frameMeasured(float seconds, OverlayLayer& layer) override;

    bool visible = false;
    OverlayText text;

private:
    void count(float seconds);
    bool showsOn(const OverlayLayer& layer) const;

    World& world;
    float countedSeconds = 0;
    int countedFrames = 0;
    std::string laidOut;  // the text of the glyphs on show
};

}  // namespace QEL
