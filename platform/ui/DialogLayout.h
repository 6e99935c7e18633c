#pragma once
// The options dialog's template in dialog units and their conversion to pixels: one
// horizontal unit is a quarter of the dialog font's average character width, one
// vertical unit an eighth of its height.

#include <span>

namespace QEL::ui {

enum class ControlKind { GroupBox, Label, DropDownList, RadioButton, CheckBox, PushButton, DefaultPushButton, Picture };

// Position and size in dialog units. A size of 0 means "as large as the text needs".
struct DialogControl {
    ControlKind kind;
    int id;            // 0 for static controls
    const char* text;  // empty for controls without a caption
    int x, y, width, height;
};

struct DialogTemplate {
    const char* caption;
    int fontPoints;
    int width, height;
    std::span<const DialogControl> controls;  // in creation order: frames first, so they lie beneath
};

const DialogTemplate& optionsDialogTemplate();

// The picture beside the hardware-sound box, in pixels.
constexpr int soundPictureWidth = 86;
constexpr int soundPictureHeight = 32;

class DialogUnits {
public:
    // alphabetWidth: pixel width of "A".."Z" followed by "a".."z" in the dialog font;
    // fontHeight: the font's ascent plus descent in pixels.
    static DialogUnits fromFont(int alphabetWidth, int fontHeight);

    DialogUnits(int baseX, int baseY) : baseX(baseX), baseY(baseY) {}

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    int baseWidth() const { return baseX; }
    int baseHeight() const { return baseY; }

private:
    int baseX;
    int baseY;
};

}  // namespace QEL::ui
