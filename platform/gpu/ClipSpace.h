// What every vertex program on the GL device does to the position it computes.
//
// Direct3D samples pixels at their integer corners and OpenGL at their centres, so the
// position moves half a pixel right and down: a pixel spans 2 / size in clip space, and
// clip space is scaled by w. The viewport comes from the device's qel_viewport uniform
// (x, y, width, height). Doing this in the program rather than with a fractional viewport
// works on every GL 3.3 driver.
//
// An invariant position gives the passes that draw the same geometry with different
// programs identical depths, which their depth test "equal" relies on.
#pragma once

namespace QEL::gpu {

inline constexpr const char* invariantPosition = "invariant gl_Position;\n";
inline constexpr const char* viewportUniform = "uniform vec4 qel_viewport;\n";  // x, y, width, height
inline constexpr const char* pixelCentreOffset = "    gl_Position.xy += gl_Position.w / qel_viewport.zw;\n";

}  // namespace QEL::gpu
