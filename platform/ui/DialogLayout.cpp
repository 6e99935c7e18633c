/*
 * Holds the fixed layout of the options dialog and converts its dialog units to pixels for a
 * measured font. fromFont() derives the two base units from the font, and toPixelsX() and
 * toPixelsY() scale template values by them with one shared rounding rule.
 */
#include "platform/ui/DialogLayout.h"

#include "platform/ui/OptionsControls.h"

#include <array>

namespace QEL::ui {

namespace {

using enum ControlKind;

// Key labels sit one text line above their lists, like "Resolutions" above its list.
constexpr std::array optionsControls{
    DialogControl{GroupBox, 0, "Renderer", 6, 6, 138, 156},
    DialogControl{GroupBox, 0, "Buttons", 150, 6, 180, 78},
    DialogControl{GroupBox, 0, "Sound", 150, 90, 180, 72},
    DialogControl{Label, 0, "Resolutions", 18, 24, 0, 0},
    DialogControl{DropDownList, ResolutionList, "", 18, 36, 114, 121},
    DialogControl{RadioButton, VertexLightingRadio, "Vertex Lighting", 24, 66, 64, 10},
    DialogControl{RadioButton, PixelLightingRadio, "Pixel Lighting", 24, 90, 57, 10},
    DialogControl{CheckBox, SpecularCheck, "Specular", 36, 108, 43, 10},
    DialogControl{CheckBox, GlowCheck, "Glow", 36, 126, 31, 10},
    DialogControl{Label, 0, "Jump", 156, 30, 0, 0},
    DialogControl{DropDownList, JumpKeyList, "", 156, 42, 36, 70},
    DialogControl{Label, 0, "Left", 198, 30, 0, 0},
    DialogControl{DropDownList, LeftKeyList, "", 198, 42, 36, 67},
    DialogControl{Label, 0, "Up", 240, 12, 0, 0},
    DialogControl{DropDownList, UpKeyList, "", 240, 24, 36, 86},
    DialogControl{Label, 0, "Down", 240, 48, 0, 0},
    DialogControl{DropDownList, DownKeyList, "", 240, 60, 36, 51},
    DialogControl{Label, 0, "Right", 282, 30, 0, 0},
    DialogControl{DropDownList, RightKeyList, "", 282, 42, 36, 69},
    DialogControl{Label, 0, "Drivers", 168, 102, 0, 0},
    DialogControl{DropDownList, SoundDriverList, "", 168, 114, 96, 66},
    DialogControl{CheckBox, HardwareSoundCheck, "", 168, 138, 16, 8},
    DialogControl{Picture, 0, "", 186, 132, 57, 20},
    DialogControl{PushButton, ExitButton, "Exit", 210, 168, 50, 14},
    DialogControl{DefaultPushButton, PlayButton, "Play", 276, 168, 50, 14},
};

// The options window takes its font size from its own style sheet, so the 8 points here and the
// 8pt there have to be changed together.
constexpr DialogTemplate optionsTemplate{"Options", 8, 334, 191, optionsControls};

// Multiplies and divides with rounding to the nearest pixel, halves away from zero.
int scale(int value, int numerator, int denominator)
{
    // The wide product cannot overflow int. With value 57, numerator 6 and denominator 4, 342 plus
    // half of 4 is 344, giving 86 for 85.5; -57 gives -86. The denominator must be positive.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

const DialogTemplate& optionsDialogTemplate()
{
    return optionsTemplate;
}

DialogUnits DialogUnits::fromFont(int alphabetWidth, int fontHeight)
{
    // Averages the 52 letters, rounding halves up: a width of 338 gives 13 for each letter pair
    // and then 14 / 2 = 7, while 312 gives 12 and then 6.
    return DialogUnits((alphabetWidth / 26 + 1) / 2, fontHeight);
}

int DialogUnits::toPixelsX(int units) const
{
    return scale(units, baseX, 4);
}

int DialogUnits::toPixelsY(int units) const
{
    return scale(units, baseY, 8);
}

}  // namespace QEL::ui
