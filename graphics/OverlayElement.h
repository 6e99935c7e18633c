#pragma once

#include <cstdint>

#include "core/Vector4.h"
#include "graphics/QuadBatch.h"

namespace QEL {

class OverlayLayer;
class Pass;

// A coloured, optionally textured rectangle on the screen: x runs from 0 (left) to 1
// (right), y from 0 (top) to 1 (bottom). Its pass decides texture and blending.
struct OverlayElement {
    struct Rect {
        float x0, y0, x1, y1;
    };
    struct UvRect {
        float s0, t0, s1, t1;
    };

    void setRect(float x0, float y0, float x1, float y1) { rect = {x0, y0, x1, y1}; }
    void setUv(float s0, float t0, float s1, float t1) { uvRect = {s0, t0, s1, t1}; }
    // The cell of character code c (an unsigned byte) in a 16 x 16 glyph sheet.
    void setGlyph(unsigned char c);

    // Corners (x0, y0), (x0, y1), (x1, y1), (x1, y0) at z = 0.
    void writeQuad(QuadVertex (&vertices)[4]) const;

    OverlayLayer* owner = nullptr;  // the layer the element is in
    Rect rect{0, 0, 0, 0};
    UvRect uvRect{0, 0, 1, 1};
    Vector4 colour{1, 1, 1, 1};
    int32_t order = 0;     // lower draws first
    Pass* pass = nullptr;  // not owned; null uses the layer's own pass
};

}  // namespace QEL
