#pragma once

#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace QEL {

// Where a scene object, entity or collision body stands: eight floats, laid out as
// in scene files.
struct EntityPlacement {
    Vector3 position;
    Quaternion orientation;
    float scale = 1.0f;

    bool operator==(const EntityPlacement&) const = default;
};

static_assert(sizeof(EntityPlacement) == 8 * sizeof(float));

// Scale, then rotate, then translate.
Matrix4 toMatrix(const EntityPlacement& placement);

}  // namespace QEL
