#pragma once
// The picture beside the hardware-sound box: a speaker sending out sound waves and the
// text "3D", drawn in code.

#include <cstdint>
#include <vector>

namespace QEL::ui {

// Row-major 0xAARRGGBB pixels, soundPictureWidth × soundPictureHeight (DialogLayout.h), opaque.
std::vector<std::uint32_t> renderSoundPicture();

}  // namespace QEL::ui
