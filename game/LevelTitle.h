// A level's number and name, shown over black while the level loads and through its
// fade-in, then faded out. An entity of the level, so it keeps the level's time: it
// waits while the level is paused and goes when the level is cleared.
#pragma once

#include <memory>
#include <string>

#include "game_framework/Entity.h"
#include "graphics/OverlayElement.h"
#include "graphics/OverlayText.h"

namespace QEL {

class Pass;

class LevelTitle : public Entity {
public:
    static constexpr float ShownSeconds = 2.0f;  // at full brightness from the first frame
    static constexpr float FadeSeconds = 1.0f;   // then it fades out and removes itself

    LevelTitle(std::string number, std::string name);
    // Takes the title off the screen.
    ~LevelTitle() override;

    Entity* create() override;
    // Puts the title over a black screen on the World's overlay.
    void onCreate() override;
    void beginFrame() override;
    // The black goes at the first frame (the level's own fade-in takes over); the title
    // stays, then fades out.
    void update(float dt) override;
    void onRemove() override;
    std::string getName() override;

    OverlayElement blackout;
    OverlayText number;  // "Level 1"
    OverlayText name;

private:
    void setBrightness(float brightness);
    void hide();

    std::unique_ptr<Pass> blackoutPass;
};

}  // namespace QEL
