#pragma once

// The desktop's picture of the game: a posed model drawn in software, flat-shaded with its
// own diffuse atlas, in front of a round backdrop, at any size a desktop asks for. The
// model is seen along +z from in front (it faces -z), turned and tilted a little so that it
// shows depth; its outline fills the picture but for a thin margin.

#include "tools/Image.h"
#include "tools/SceneData.h"

namespace QEL::tools {

struct IconView {
    float turnDegrees = 0.0f;  // about the vertical axis, positive turns the figure's left side towards the viewer
    float tiltDegrees = 0.0f;  // positive looks down on the figure
    Colour backdrop;           // the disc behind the figure; its rim is darker
};

// A square picture of `size` pixels with transparent corners. `diffuse` is the atlas the
// mesh's u, v address (v grows towards the top of the image).
Image iconPicture(const ScenePart& mesh, const Image& diffuse, const IconView& view, int size);

}  // namespace QEL::tools
