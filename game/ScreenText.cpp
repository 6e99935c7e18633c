/*
 * Sets up full-screen quads, stand-alone overlay layers and centred text. A loop without the World
 * makes a layer, fills it and calls presentOnBlack() for each frame. layoutCentred() lays a text
 * out from the left edge and then moves each line by its own shift.
 */
#include "game/ScreenText.h"

#include <algorithm>
#include <map>

#include "graphics/OverlayElement.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayText.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/RenderStateSet.h"

namespace QEL {

void coverScreen(OverlayElement& quad, const Vector4& colour, int32_t order, Pass* pass)
{
    quad.setRect(0, 0, 1, 1);
    quad.colour = colour;
    quad.order = order;
    quad.pass = pass;
}

std::unique_ptr<OverlayLayer> makeScreenLayer(int capacity)
{
    auto layer = std::make_unique<OverlayLayer>(capacity);
    RenderStateSet& states = *layer->getRenderStates();
    states.setState(RenderState::AlphaBlend, 1);
    // One plus One adds each picture to what is already there, so its black parts leave the screen
    // unchanged.
    states.setState(RenderState::SourceBlend, Blend::One);
    states.setState(RenderState::DestinationBlend, Blend::One);
    states.setState(RenderState::FogEnable, 0);
    states.setState(RenderState::CullMode, Cull::None);
    states.setState(RenderState::DepthTest, 0);
    states.setState(RenderState::DepthWrite, 0);
    states.setState(RenderState::AlphaTest, 0);
    states.setState(RenderState::Lighting, 0);
    layer->useRenderStates();
    return layer;
}

void presentOnBlack(OverlayLayer& layer)
{
    // Needs a current device. The layer is drawn between beginScene() and endScene(), and
    // present() then shows the frame.
    RenderDevice& device = *currentDevice();
    device.clear({.clearColor = 1, .clearDepth = 1, .clearStencil = 0, .colour = {0, 0, 0, 1}});
    device.beginScene();
    layer.draw(nullptr);
    device.endScene();
    device.present();
}

void layoutCentred(OverlayText& text, OverlayLayer& layer)
{
    text.x = 0;
    text.layout(layer);
    // Glyphs of one line share their top edge; a line starting at 0 is as wide as its
    // right-most glyph reaches.
    std::map<float, float> lineWidths;
    // A new entry starts at 0, so the first glyph of a line sets its width and later ones can only
    // extend it.
    for (const OverlayElement& glyph : text.glyphs)
        lineWidths[glyph.rect.y0] = std::max(lineWidths[glyph.rect.y0], glyph.rect.x1);
    for (OverlayElement& glyph : text.glyphs) {
        const float shift = (1 - lineWidths[glyph.rect.y0]) / 2;
        glyph.rect.x0 += shift;
        glyph.rect.x1 += shift;
    }
}

}  // namespace QEL
