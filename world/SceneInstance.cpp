/*
 * Places a scene in the World as one WorldObject per mesh part. World::instantiate checks the
 * scene's indices, builds its materials on first use, then creates the parts and registers them
 * and the lights. The instance owns its objects while the World is handed plain pointers, so
 * attach and detach keep the two in step through the attached flag. Geometry, materials and lights
 * stay with the scene, which must outlive its instances.
 */
#include "world/SceneInstance.h"

#include <algorithm>

#include "core/Exception.h"
#include "scene/SceneFile.h"
#include "world/Material.h"
#include "world/World.h"

namespace QEL {

namespace {

// The rotation by b followed by the rotation by a.
Quaternion product(const Quaternion& a, const Quaternion& b)
{
    // The order of the factors matters: setPlacement passes the instance's rotation as a, so a
    // part's own rotation is applied first.
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

[[noreturn]] void invalidScene(const std::string& detail)
{
    throw Exception("QELGame (SceneFile)", "Invalid scene", detail);
}

void requireIndex(int index, size_t count, const std::string& what)
{
    // An empty list rejects every index. The message reads, for example, "object 2 names mesh 5 of
    // 3".
    if (index < 0 || static_cast<size_t>(index) >= count)
        invalidScene(what + " " + std::to_string(index) + " of " + std::to_string(count));
}

// Scenes made in code are held to what the loader checks in files, before anything is built.
void validate(const SceneFile& scene)
{
    for (size_t i = 0; i < scene.materials.size(); ++i) {
        const SceneMaterial& material = scene.materials[i];
        for (int32_t entry : material.multiMaterial)
            requireIndex(entry, scene.materials.size(), "multi-material " + std::to_string(i) + " lists material");
    }
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const SceneObject& object = scene.objects[i];
        requireIndex(object.meshIndex, scene.meshes.size(), "object " + std::to_string(i) + " names mesh");
        requireIndex(object.materialIndex, scene.materials.size(), "object " + std::to_string(i) + " names material");
    }
}

void buildMaterials(SceneFile& scene, World& world)
{
    scene.builtMaterials.clear();
    // A multi-material gets an empty Material as a placeholder, which keeps builtMaterials at the
    // same indices as scene.materials.
    for (const SceneMaterial& material : scene.materials)
        scene.builtMaterials.push_back(material.isMulti() ? std::make_shared<Material>()
                                                          : std::make_shared<Material>(world, material.properties));
    scene.worldLights.clear();
    for (size_t i = 0; i < scene.lights.size(); ++i)
        scene.worldLights.push_back(std::make_shared<WorldLight>());
}

// The material a part is drawn with: under a multi-material, the entry its material id
// selects (ids below zero count from the end of the list).
Material* materialOf(const SceneFile& scene, const SceneObject& object, const MeshPart& part)
{
    const SceneMaterial& material = scene.materials[object.materialIndex];
    if (!material.isMulti())
        return scene.builtMaterials[object.materialIndex].get();
    int count = static_cast<int>(material.multiMaterial.size());
    // The remainder of a negative number is negative in C++, hence the second step. With 3
    // entries, id -1 gives -1 + 3 = 2, the last entry, and id 4 gives 1.
    int entry = ((part.materialId % count) + count) % count;
    return scene.builtMaterials[material.multiMaterial[entry]].get();
}

}  // namespace

SceneInstance* World::instantiate(SceneFile& scene)
{
    validate(scene);
    if (!scene.instanced) {
        buildMaterials(scene, *this);
        // Set only after the build has succeeded, so if a material throws, the next call starts
        // over with cleared lists.
        scene.instanced = true;
    }
    auto instance = std::make_unique<SceneInstance>(*this);
    for (const SceneObject& object : scene.objects) {
        for (const MeshPart& part : scene.meshes[object.meshIndex]) {
            auto worldObject = std::make_unique<WorldObject>();
            worldObject->renderable = part.geometry.get();
            worldObject->placement = object.placement;
            worldObject->boundsMin = part.boundsMin;
            worldObject->boundsMax = part.boundsMax;
            worldObject->material = materialOf(scene, object, part);
            // The scene's placement is kept a second time as the local one, because setPlacement
            // overwrites the object's.
            instance->parts.push_back({std::move(worldObject), object.placement});
        }
    }
    // Objects are registered only once all parts exist, so a failure while creating them leaves
    // none in the World.
    for (SceneInstance::Part& part : instance->parts)
        addObject(part.object.get());
    instance->attached = true;
    for (size_t i = 0; i < scene.lights.size(); ++i) {
        // The lights belong to the scene and are shared by its instances; detach and setPlacement
        // do not touch them.
        WorldLight& light = *scene.worldLights[i];
        light.position = scene.lights[i].position;
        light.colour = toVector4(scene.lights[i].colour, 1);
        light.radius = scene.lights[i].range;
        addLight(&light);
    }
    return instance.release();
}

SceneInstance::SceneInstance(World& world) : world(&world)
{
    world.instances.push_back(this);
}

SceneInstance::~SceneInstance()
{
    // Must come before the parts are freed, since the World still points at them. The World itself
    // has to be alive here.
    detach();
    auto& alive = world->instances;
    alive.erase(std::find(alive.begin(), alive.end(), this));
}

void SceneInstance::attach()
{
    // Keeps the objects from being added twice.
    if (attached)
        return;
    for (Part& part : parts)
        world->addObject(part.object.get());
    attached = true;
}

void SceneInstance::detach()
{
    if (!attached)
        return;
    for (Part& part : parts)
        world->removeObject(part.object.get());
    attached = false;
}

void SceneInstance::setPlacement(const EntityPlacement& p)
{
    // A placement given while detached is dropped, not stored for the next attach.
    if (!attached)
        return;
    for (Part& part : parts) {
        EntityPlacement& placement = part.object->placement;
        // Computed from the local placement and not the current one, so repeated calls do not add
        // up: setting scale 2 twice still gives twice the part's own scale.
        placement.position = p.position + part.local.position;
        placement.orientation = product(p.orientation, part.local.orientation);
        placement.scale = p.scale * part.local.scale;
    }
}

}  // namespace QEL
