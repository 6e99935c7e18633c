/*
 * Draws the menu as a stack of overlay elements on one layer and runs its own loop until a choice
 * has faded to black. run builds the layer and sounds through init, then repeats one cycle: take
 * the waiting messages, colour the entries, draw, measure the frame, and move the fade and the
 * backdrop on by that time. Keys change selection or fill in the Choice, which run shares with
 * takeMessages, onKey, leave and fadeStep. The render device and the sound system must exist
 * before run is called.
 */
#include "game/TitleMenu.h"

#include "core/DebugLog.h"
#include "game_framework/FrameClock.h"
#include "game/ScreenText.h"
#include "game_framework/Game.h"
#include "graphics/OverlayPasses.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "platform/os/Os.h"
#include "sound/ReverbProperties.h"
#include "sound/SoundSystem.h"

namespace QEL {

namespace {

constexpr int LayerCapacity = 50;
constexpr float MusicVolume = 0.6f;
// One second exactly, because fadeStep uses the elapsed seconds directly as alpha and volume;
// another length needs a division there.
constexpr float FadeSeconds = 1.0f;

constexpr Vector4 Highlighted{1, 1, 1, 1};
constexpr Vector4 Dimmed{0.65f, 0.65f, 0.65f, 1};
constexpr Vector4 Black{0, 0, 0, 1};

// Behind the menu, dimmed so that the pictures over it stay clear: two repetitions of
// the lava across the screen, moving left at a leisurely pace.
constexpr Vector4 BackdropColour{0.3f, 0.3f, 0.3f, 1};
constexpr float BackdropRepeats = 2;
constexpr float BackdropDriftPerSecond = 0.02f;  // repetitions a second
constexpr float ScreenAspect = 0.75f;            // height over width: square texels on a 4:3 screen
constexpr int32_t BackdropOrder = -1;
constexpr Vector4 KeysColour{0.6f, 0.6f, 0.6f, 1};

// The bar sits behind the chosen entry.
constexpr OverlayElement::Rect BarOnPlay{0, 0.41666666f, 1, 0.53833336f};
// 0.2 below BarOnPlay, the same step as between the two entries' rectangles in init (0.4333333 to
// 0.6333333), so each bar starts about 0.0167 above its entry; moving an entry means moving its
// bar too.
constexpr OverlayElement::Rect BarOnExit{0, 0.6166667f, 1, 0.73833334f};

// A game controller works the menu like the keyboard: d-pad or stick to choose, Start to
// confirm, Back to leave.
int keyboardKey(int virtualKey)
{
    switch (virtualKey) {
    case os::VK_GAMEPAD_DPAD_UP:
    case os::VK_GAMEPAD_LEFT_THUMBSTICK_UP:
        return os::VK_UP;
    case os::VK_GAMEPAD_DPAD_DOWN:
    case os::VK_GAMEPAD_LEFT_THUMBSTICK_DOWN:
        return os::VK_DOWN;
    case os::VK_GAMEPAD_MENU:
        return os::VK_RETURN;
    case os::VK_GAMEPAD_VIEW:
        return os::VK_ESCAPE;
    default:
        return virtualKey;
    }
}

}  // namespace

void TitleMenu::init()
{
    layer = makeScreenLayer(LayerCapacity);
    RenderDevice* device = currentDevice();
    device->unbindPixelShader();
    device->unbindVertexShader();

    addElement(title, createTexturedOverlayPass("assets/menu_tittle.tga", false),
               {0.13875f, 0.0633333f, 0.84875f, 0.2433333f}, 0);
    addElement(play, createTexturedOverlayPass("assets/menu_play.tga", false), {0.32f, 0.4333333f, 0.63875f, 0.555f},
               0);
    addElement(exit, createTexturedOverlayPass("assets/menu_exit.tga", false), {0.32f, 0.6333333f, 0.63875f, 0.755f},
               0);
    addElement(border, createTexturedOverlayPass("assets/menu_border.qel.texture", true), {0, 0, 1, 1}, 1);
    addElement(bar, createTexturedOverlayPass("assets/menu_bar.qel.texture", false), {0, 0.3916667f, 1, 0.5133333f}, 0);
    addElement(fade, createPlainOverlayPass(), {0, 0, 1, 1}, 2);
    fade.colour = Black;
    addBackdropAndKeys();

    loadSounds();
    initialised = true;
}

// The pass is owned by passes, while the element and through it the layer hold plain pointers; the
// layer must already exist, so init makes it first.
void TitleMenu::addElement(OverlayElement& element, Pass* pass, const OverlayElement::Rect& rect, int32_t order)
{
    passes.emplace_back(pass);
    element.pass = pass;
    element.rect = rect;
    element.order = order;
    layer->add(&element);
}

void TitleMenu::addBackdropAndKeys()
{
    addElement(backdrop, createTexturedOverlayPass("assets/lava_d.tga", false), {0, 0, 1, 1}, BackdropOrder);
    backdrop.colour = BackdropColour;
    drift(0);
    keys.text = "Up/Down: choose   Return: confirm   Escape: leave";
    keys.height = 0.026f;
    keys.spacing = -0.25f;
    keys.y = 0.86f;
    keys.colour = KeysColour;
    // The glyph pass stays where it is when the vector grows, since only the owning pointers move,
    // so the raw pointer kept in keys remains good.
    keys.glyphPass = passes.emplace_back(createTexturedOverlayPass("assets/text.qel.texture", false)).get();
    layoutCentred(keys, *layer);
}

void TitleMenu::drift(float seconds)
{
    driftTime += seconds;
    // After 10 seconds s0 is 0.2 and the picture spans 0.2 to 2.2 across and 0 to 1.5 down: 2
    // repeats over a width of 4 and 1.5 over a height of 3 have the same scale.
    const float s0 = driftTime * BackdropDriftPerSecond;
    backdrop.setUv(s0, 0, s0 + BackdropRepeats, BackdropRepeats * ScreenAspect);
}

void TitleMenu::loadSounds()
{
    const SoundSystem& sound = *SoundSystem::instance();
    moveSound.load(sound, "assets/choice1.wav", true);
    selectSound.load(sound, "assets/choice2.wav", true);
    music.open("assets/menu.mp3");
    music.setLoop(true);
}

bool TitleMenu::run()
{
    debugLog(" - Entered\n");
    Choice choice;
    init();
    SoundSystem& sound = *SoundSystem::instance();
    sound.setReverb(REVERB_PRESET_AUDITORIUM);
    // The menu's 3-D sounds play at the origin; after a level the listener is wherever
    // the camera was, too far away to hear them.
    sound.setListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    musicChannel = music.play();
    musicChannel.setVolume(MusicVolume);
    // This black frame is drawn before the clock starts, so loading and the first draw do not eat
    // into the fade-in.
    drawFrame();

    int64_t frequency = 0;
    int64_t start = 0;
    if (os::queryPerformanceFrequency(frequency))
        os::queryPerformanceCounter(start);
    bool done = false;
    while (!done) {
        takeMessages(choice);
        showSelection();
        drawFrame();
        sound.update();
        const float seconds = measureFrameTime(start, frequency);
        if (frameListener)
            frameListener->frameMeasured(seconds, *layer);
        choice.fadeTime += seconds;
        drift(seconds);
        // Decided before fadeStep and checked at the loop's head, so the frame that takes the fade
        // past its second ends the menu without another draw.
        done = choice.leaving && choice.fadeTime > FadeSeconds;
        fadeStep(choice);
    }
    musicChannel.stop();
    moveChannel.stop();
    selectChannel.stop();
    return choice.result;
}

void TitleMenu::takeMessages(Choice& choice)
{
    os::Message message;
    // Empties the queue once a frame; a quit message just starts the fade-out, so the loop goes on
    // until that is over and run then returns false, unless a later choice replaces it.
    while (os::peekMessage(message, os::PM_REMOVE)) {
        if (message.message == os::WM_QUIT)
            leave(choice, false);
        if (message.message == os::WM_KEYDOWN)
            onKey(keyboardKey(static_cast<int>(message.wParam)), choice);
        os::dispatchMessage(message);
    }
}

void TitleMenu::onKey(int virtualKey, Choice& choice)
{
    // The listener gets the key after keyboardKey, so a controller's d-pad up arrives as VK_UP.
    if (frameListener)
        frameListener->keyPressed(virtualKey);
    if (virtualKey == os::VK_ESCAPE)
        leave(choice, false);
    if (virtualKey == os::VK_UP || virtualKey == os::VK_DOWN) {
        selection += virtualKey == os::VK_UP ? -1 : 1;
        moveChannel = moveSound.play();
    }
    // Wraps around at both ends: Up on Play gives -1 and becomes Exit, Down on Exit gives 2 and
    // becomes Play.
    if (selection < Play)
        selection = Exit;
    if (selection > Exit)
        selection = Play;
    if (virtualKey == os::VK_RETURN) {
        selectChannel = selectSound.play();
        leave(choice, selection == Play);
    }
}

// Every choice, even one made while already fading out, starts the fade-out again.
void TitleMenu::leave(Choice& choice, bool result)
{
    choice.result = result;
    choice.leaving = true;
    // The same count timed the fade-in; from here it times the fade-out.
    choice.fadeTime = 0;
}

void TitleMenu::showSelection()
{
    play.colour = selection == Play ? Highlighted : Dimmed;
    exit.colour = selection == Exit ? Highlighted : Dimmed;
    bar.rect = selection == Play ? BarOnPlay : BarOnExit;
}

void TitleMenu::drawFrame()
{
    presentOnBlack(*layer);
}

// The fade keeps the alpha of the last frame before its second was over.
void TitleMenu::fadeStep(const Choice& choice)
{
    if (choice.fadeTime >= FadeSeconds)
        return;
    // Leaving for 0.25 seconds gives alpha 0.25; arriving for 0.25 seconds gives 0.75.
    if (choice.leaving) {
        fade.colour = {0, 0, 0, choice.fadeTime};
        musicChannel.setVolume(1 - choice.fadeTime);
    } else {
        fade.colour = {0, 0, 0, 1 - choice.fadeTime};
    }
}

}  // namespace QEL
