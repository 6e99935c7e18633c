#pragma once

namespace QEL::tools {

// The exit's picture is larger than its opening, so that its glow spills onto the wall
// around the doorway in both lighting modes: the opening fills the middle of the picture,
// this share of its width and of its height.
constexpr float portalOpeningWidth = 0.5f;
constexpr float portalOpeningHeight = 2.0f / 3.0f;

}  // namespace QEL::tools
