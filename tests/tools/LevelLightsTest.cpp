// The lights of the content levels as per-pixel lighting hands them out: a light goes to
// every object its sphere touches, and the one-pass technique takes eight lights an
// object, so no object of a level may be touched by more.

#include "collision/CollisionBody.h"
#include "core/EntityPlacement.h"
#include "scene/SceneFile.h"
#include "world/World.h"
#include "tests/graphics/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace QEL::test {
namespace {

class LevelLights : public DeviceTest {};

TEST_F(LevelLights, NoObjectOfALevelIsTouchedByMoreThanEightLights)
{
    for (int act = 1; act <= 6; ++act) {
        const std::string path = "assets/level_act" + std::to_string(act) + ".qel3d";
        SCOPED_TRACE(path);
        SceneFile level;
        level.load(&device, path);
        ASSERT_FALSE(level.objects.empty());
        ASSERT_FALSE(level.lights.empty());
        for (size_t index = 0; index < level.objects.size(); ++index) {
            const SceneObject& object = level.objects[index];
            const Matrix4 placement = toMatrix(object.placement);
            for (const MeshPart& part : level.meshes.at(object.meshIndex)) {
                size_t touching = 0;
                for (const SceneLight& light : level.lights)
                    touching +=
                        sphereTouchesBox(placement, part.boundsMin, part.boundsMax, light.position, light.range);
                EXPECT_LE(touching, static_cast<size_t>(World::MaxLightsPerObject))
                    << "object " << index << ", a box from " << part.boundsMin.x << ", " << part.boundsMin.y << " to "
                    << part.boundsMax.x << ", " << part.boundsMax.y << " placed at " << object.placement.position.x
                    << ", " << object.placement.position.y;
            }
        }
    }
}

}  // namespace
}  // namespace QEL::test
