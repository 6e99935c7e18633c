// What a paused level shows: its frame dimmed, "Paused" and the keys that resume it or
// leave it for the title menu.
#pragma once

#include <memory>
#include <vector>

#include "graphics/OverlayElement.h"
#include "graphics/OverlayText.h"

namespace QEL {

class Pass;
class World;
struct GameSettings;

// A key bound to one of the player's moves keeps that meaning only: it is taken out of
// the keys that pause.
void leaveOutPlayerKeys(std::vector<int>& pauseKeys, const GameSettings& settings);

class PauseScreen {
public:
    // The texts are drawn with the level messages' glyphs, from the World's textures.
    explicit PauseScreen(World& world);
    // Takes everything off the layer that still shows it.
    ~PauseScreen();
    PauseScreen(const PauseScreen&) = delete;
    PauseScreen& operator=(const PauseScreen&) = delete;

    // Puts the screen on the World's overlay (true) or takes it off (false).
    void show(bool paused);

    OverlayElement dim;
    OverlayText heading;
    OverlayText keys;

private:
    void hide();

    World& world;
    std::unique_ptr<Pass> dimPass;
};

}  // namespace QEL
