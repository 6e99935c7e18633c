// The title screen shown before the levels and after every play-through: Play and Exit,
// chosen with the cursor keys and Return, with menu music and fades from and to black.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/OverlayElement.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayText.h"
#include "graphics/Pass.h"
#include "sound/MusicStream.h"
#include "sound/SoundChannel.h"
#include "sound/SoundSample.h"

namespace QEL {

class FrameListener;

class TitleMenu {
public:
    static constexpr int32_t Play = 0;
    static constexpr int32_t Exit = 1;

    TitleMenu() = default;
    TitleMenu(const TitleMenu&) = delete;
    TitleMenu& operator=(const TitleMenu&) = delete;
    // Stops nothing (run has stopped the channels); frees the sounds and the pictures.
    ~TitleMenu() = default;

    // Builds the layer, its pictures and the sounds through the current device and the
    // sound system.
    void init();
    // Shows the menu until a choice has faded out: true for Play, false for Exit (also
    // Escape and a quit message).
    bool run();

    bool initialised = false;
    int32_t selection = Play;
    FrameListener* frameListener = nullptr;  // told of the menu's frames and keys; not owned

    // The elements outlive the layer that points to them (members die in reverse order).
    OverlayElement backdrop;  // a level's lava drifting slowly behind everything
    OverlayText keys;         // the keys of the menu, in one line at the bottom
    OverlayElement title;
    OverlayElement play;
    OverlayElement exit;
    OverlayElement bar;
    OverlayElement border;
    OverlayElement fade;
    std::unique_ptr<OverlayLayer> layer;

    SoundSample moveSound;
    SoundSample selectSound;
    MusicStream music;
    SoundChannel moveChannel;
    SoundChannel selectChannel;
    SoundChannel musicChannel;

private:
    struct Choice {
        bool leaving = false;
        bool result = false;
        float fadeTime = 0;
    };

    void addElement(OverlayElement& element, Pass* pass, const OverlayElement::Rect& rect, int32_t order);
    void addBackdropAndKeys();
    void loadSounds();

    void takeMessages(Choice& choice);
    void onKey(int virtualKey, Choice& choice);
    void leave(Choice& choice, bool result);
    void showSelection();
    void drawFrame();
    void fadeStep(const Choice& choice);
    void drift(float seconds);

    std::vector<std::unique_ptr<Pass>> passes;  // one per element, and the keys' glyphs
    float driftTime = 0;
};

}  // namespace QEL
