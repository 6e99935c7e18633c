#pragma once

#include "core/Vector3.h"
#include "platform/audio/Types.h"

namespace QEL {

// The sound layer shares the engine's left-handed axes.
inline audio::Vec3 toAudio(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

}  // namespace QEL
