// Flattening of call arguments into a logged Call, in the layout Recorder.h describes.
#pragma once

#include "platform/gpu/Lighting.h"
#include "platform/gpu/PresentParameters.h"
#include "platform/gpu/VertexElement.h"
#include "platform/gpu/recording/Recorder.h"

#include <concepts>
#include <string>
#include <type_traits>

namespace QEL::gpu {

// An object argument, logged by its id.
struct ObjectId {
    uint64_t id;
};

inline void addArg(Call& call, ObjectId object)
{
    call.ints.push_back(static_cast<int64_t>(object.id));
}
inline void addArg(Call& call, float value)
{
    call.floats.push_back(value);
}

template <typename T>
requires std::integral<T> || std::is_enum_v<T>
void addArg(Call& call, T value)
{
    call.ints.push_back(static_cast<int64_t>(value));
}

inline void addArg(Call& call, const ColorValue& c)
{
    call.floats.insert(call.floats.end(), {c.r, c.g, c.b, c.a});
}
inline void addArg(Call& call, const Vector& v)
{
    call.floats.insert(call.floats.end(), {v.x, v.y, v.z});
}

inline void addArg(Call& call, const Matrix& matrix)
{
    for (const auto& row : matrix.m)
        call.floats.insert(call.floats.end(), std::begin(row), std::end(row));
}

inline void addArg(Call& call, const Rect& r)
{
    call.ints.insert(call.ints.end(), {r.left, r.top, r.right, r.bottom});
}

inline void addArg(Call& call, const Box& b)
{
    call.ints.insert(call.ints.end(), {b.left, b.top, b.right, b.bottom, b.front, b.back});
}

inline void addArg(Call& call, const Viewport& v)
{
    call.ints.insert(call.ints.end(), {v.x, v.y, v.width, v.height});
    call.floats.insert(call.floats.end(), {v.minZ, v.maxZ});
}

inline void addArg(Call& call, const VertexElement& e)
{
    call.ints.insert(call.ints.end(), {e.stream, e.offset, static_cast<int64_t>(e.type), static_cast<int64_t>(e.method),
                                       static_cast<int64_t>(e.usage), e.usageIndex});
}

inline void addArg(Call& call, const Light& light)
{
    addArg(call, light.type);
    for (const ColorValue& c : {light.diffuse, light.specular, light.ambient})
        addArg(call, c);
    addArg(call, light.position);
    addArg(call, light.direction);
    call.floats.insert(call.floats.end(), {light.range, light.falloff, light.attenuation0, light.attenuation1,
                                           light.attenuation2, light.theta, light.phi});
}

inline void addArg(Call& call, const Material& material)
{
    for (const ColorValue& c : {material.diffuse, material.ambient, material.specular, material.emissive})
        addArg(call, c);
    call.floats.push_back(material.power);
}

inline void addArg(Call& call, const PresentParameters& p)
{
    call.ints.insert(call.ints.end(), {p.backBufferWidth, p.backBufferHeight, static_cast<int64_t>(p.backBufferFormat),
                                       p.backBufferCount, static_cast<int64_t>(p.multiSampleType), p.multiSampleQuality,
                                       static_cast<int64_t>(p.swapEffect), p.windowed, p.enableAutoDepthStencil,
                                       static_cast<int64_t>(p.autoDepthStencilFormat), p.flags,
                                       p.fullScreenRefreshRateInHz, p.presentationInterval});
}

// An optional rectangle or box: a presence flag, then its fields.
template <typename T>
void addOptional(Call& call, const T* value)
{
    call.ints.push_back(value ? 1 : 0);
    if (value)
        addArg(call, *value);
}

template <typename... Args>
Call makeCall(std::string name, const Args&... args)
{
    Call call{std::move(name), {}, {}};
    (addArg(call, args), ...);
    return call;
}

}  // namespace QEL::gpu
