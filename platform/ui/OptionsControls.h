#pragma once
// Control ids of the options dialog (resource 101), shared by its window and the game.

namespace QEL::ui {

enum OptionsControl : int {
    PlayButton = 1,
    ExitButton = 2,
    ResolutionList = 1001,
    VertexLightingRadio = 1002,
    PixelLightingRadio = 1003,
    SpecularCheck = 1004,
    GlowCheck = 1005,
    JumpKeyList = 1006,
    LeftKeyList = 1007,
    UpKeyList = 1008,
    DownKeyList = 1009,
    RightKeyList = 1010,
    SoundDriverList = 1011,
    HardwareSoundCheck = 1012,
};

}  // namespace QEL::ui
