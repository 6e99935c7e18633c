#pragma once

namespace QEL {

class Camera;
class StreamMap;
struct OverlayElement;

// The process-wide objects every overlay shares, made through the current device on first
// use: an orthographic camera mapping the unit square (y down) onto the screen, the stream
// map of position, colour and texture coordinate, and the quad of drawOverlayQuad.
Camera* overlayCamera();
void releaseOverlayCamera();
StreamMap* overlayStreamMap();
// Hands the overlay camera's matrices and an identity world matrix to the device.
void applyOverlayView();

// Draws one element at once with the shared quad, camera and stream map and an identity
// world matrix. It applies no pass: the caller applies the state it wants first.
void drawOverlayQuad(const OverlayElement& element);

// Test hook: deletes the shared overlay objects so the next use remakes them.
void resetOverlayResources();

}  // namespace QEL
