/*
 * Makes and keeps the camera, stream map and one-quad batch that overlays share, and draws single
 * elements with them. Each is made on first use, so releasing one only means that the next call
 * makes it again. Without a current device nothing is made.
 */
#include "graphics/OverlayResources.h"

#include <memory>

#include "collision/Camera.h"
#include "graphics/OverlayElement.h"
#include "graphics/QuadBatch.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/StreamMap.h"

namespace QEL {

namespace {

struct OverlayResources {
    std::unique_ptr<Camera> camera;
    std::unique_ptr<StreamMap> streamMap;
    std::unique_ptr<QuadBatch> quad;
};

OverlayResources& resources()
{
    static OverlayResources shared;
    return shared;
}

}  // namespace

Camera* overlayCamera()
{
    std::unique_ptr<Camera>& camera = resources().camera;
    RenderDevice* device = currentDevice();
    // With no device this returns null and stores nothing, so a later call tries again.
    if (!camera && device != nullptr) {
        camera.reset(device->createCamera());
        if (camera) {
            camera->setOrthographic(1, 1, -1, 1);
            // The view is centred on (0.5, 0.5) and one unit wide and high, so it spans 0 to 1;
            // the (0, -1, 0) axis makes y run down.
            camera->setFrame({0.5f, 0.5f, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1});
        }
    }
    return camera.get();
}

void releaseOverlayCamera()
{
    // Pointers obtained earlier from overlayCamera dangle after this; the stream map and quad
    // stay.
    resources().camera.reset();
}

StreamMap* overlayStreamMap()
{
    std::unique_ptr<StreamMap>& map = resources().streamMap;
    RenderDevice* device = currentDevice();
    if (!map && device != nullptr) {
        map.reset(device->createStreamMap());
        if (map) {
            for (const VertexElement& element :
                 {QuadBatch::PositionElement, QuadBatch::ColourElement, QuadBatch::TexCoordElement})
                map->addElement(element);
            map->build();
        }
    }
    return map.get();
}

void applyOverlayView()
{
    if (Camera* camera = overlayCamera()) {
        camera->applyView();
        camera->applyProjection();
    }
    // Element corners are already screen positions, so a world matrix left from the scene would
    // shift them.
    if (RenderDevice* device = currentDevice())
        device->setWorldMatrix(Matrix4::identity(), 0);
}

void drawOverlayQuad(const OverlayElement& element)
{
    std::unique_ptr<QuadBatch>& quad = resources().quad;
    if (!quad && currentDevice() != nullptr)
        quad = std::make_unique<QuadBatch>(1);
    if (!quad)
        return;
    QuadVertex corners[4];
    element.writeQuad(corners);
    // Every call overwrites the same slot, so the quad must be uploaded again before it is drawn.
    quad->setQuad(0, corners);
    quad->upload();
    applyOverlayView();
    quad->draw(overlayStreamMap(), 1);
}

void resetOverlayResources()
{
    resources() = {};
}

}  // namespace QEL
