#pragma once

namespace QEL {

// Common base of every object a RenderDevice makes (buffers, renderables, stream maps,
// textures, state sets, programs), so the device can delete any of them through
// RenderDevice::destroyObject. Deleting directly through this destructor is equivalent.
class DeviceObject {
public:
    virtual ~DeviceObject() = default;

protected:
    DeviceObject() = default;
    DeviceObject(const DeviceObject&) = default;
    DeviceObject& operator=(const DeviceObject&) = default;
};

}  // namespace QEL
