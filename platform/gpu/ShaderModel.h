// The shader versions an adapter reports. OpenGL 3.3 offers what shader model 3 needs;
// asked for shader model 2, the OpenGL adapter reports vertex 1.1 and pixel 2.0, the oldest
// versions the engine draws per-pixel lighting on, so that everything above chooses the
// techniques written for such devices while drawing on the same GL.
#pragma once

namespace QEL::gpu {

enum class ShaderModel { Two, Three };

}  // namespace QEL::gpu
