// The recording backend: an adapter and device that do no drawing but log every call with
// its arguments, in order, so tests of the layers above can assert on what they sent.
// Failures can be injected per call name.
#pragma once

#include "platform/gpu/Adapter.h"
#include "platform/gpu/Caps.h"
#include "platform/gpu/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace QEL::gpu {

// One logged call. `name` is the method's name ("setRenderState", "createTexture",
// "lockRect", ...). Arguments go in order: integers, enums, booleans and objects into `ints`,
// floats into `floats`. Objects are logged by id (see Recorder::idOf), null as 0; a call that
// hands out an object (the create calls, getBackBuffer, getSurfaceLevel, getCubeMapSurface)
// logs that object's id as its last int (0 when the call failed). Records are
// flattened field by field in declaration order:
//   Matrix      16 floats, row by row
//   ColorValue  4 floats r, g, b, a;  Vector 3 floats x, y, z
//   Light       ints: index, type;  floats: diffuse, specular, ambient, position, direction,
//               range, falloff, attenuation0, attenuation1, attenuation2, theta, phi
//   Material    floats: diffuse, ambient, specular, emissive, power
//   Rect        4 ints left, top, right, bottom;  Box 6 ints left, top, right, bottom, front, back
//   Viewport    ints x, y, width, height; floats minZ, maxZ
//   VertexElement  6 ints stream, offset, type, method, usage, usageIndex (end marker included)
//   PresentParameters  ints backBufferWidth, backBufferHeight, backBufferFormat,
//               backBufferCount, multiSampleType, multiSampleQuality, swapEffect,
//               windowed, enableAutoDepthStencil, autoDepthStencilFormat, flags,
//               fullScreenRefreshRateInHz, presentationInterval (the window is not logged)
// An optional pointer argument (a lock or stretch rectangle) is logged as a presence flag
// (0 or 1) followed by its fields when present. Shader code is logged by stage and
// constant block size; constant writes by shader id, offset and size, with the written
// words as floats. Deleting an object logs "release" with its id.
struct Call {
    std::string name;
    std::vector<int64_t> ints;
    std::vector<float> floats;
    bool operator==(const Call&) const = default;
};

// "setRenderState(22, 3)", or "setTransform(256 | 1, 0, 0, ...)" when there are floats.
std::string toString(const Call& call);
std::ostream& operator<<(std::ostream& stream, const Call& call);

class Recorder {
public:
    const std::vector<Call>& calls() const { return log; }
    std::vector<Call> callsNamed(std::string_view name) const;
    void clearLog() { log.clear(); }

    // The nth call of `name` from now on (1 = the next one) returns `result` and does
    // nothing else; it is still logged. A creation call that fails hands out no object.
    void failCall(const std::string& name, uint32_t nth, Result result = Result::InvalidCall);
    // Every later call of `name` fails until `stopFailing`.
    void failEveryCall(const std::string& name, Result result = Result::InvalidCall);
    void stopFailing(const std::string& name);

    // The id the log uses for an object the recording backend made (devices, buffers,
    // textures, surfaces, declarations, shaders), counted from 1; 0 for null or unknown.
    uint64_t idOf(const void* object) const;

    // The bytes of a buffer, texture level (and cube face) or surface as of its last unlock;
    // null when nothing was written yet.
    const std::vector<uint8_t>* contents(uint64_t id, uint32_t level = 0, uint32_t face = 0) const;

    // --- used by the recording objects ---
    Result record(Call call);
    // Adds the id of the object a creation call made to that call's entry.
    void noteCreated(uint64_t id) { log.back().ints.push_back(static_cast<int64_t>(id)); }
    uint64_t registerObject(const void* object);
    void forgetObject(const void* object);
    void storeContents(uint64_t id, uint32_t level, uint32_t face, std::vector<uint8_t> bytes);

private:
    struct Failure {
        uint32_t callsLeft;  // 0 = every call
        Result result;
    };
    std::vector<Call> log;
    std::multimap<std::string, Failure, std::less<>> failures;
    std::map<const void*, uint64_t> ids;
    uint64_t nextId = 1;
    std::map<std::tuple<uint64_t, uint32_t, uint32_t>, std::vector<uint8_t>> stored;
};

// What a recording adapter reports.
struct RecordingAdapterConfig {
    std::vector<DisplayMode> modes;  // in enumeration order; each mode lists under its format
    Caps caps;
    std::vector<MultisampleType> multiSampleTypes;  // supported beyond None
};

// An adapter whose devices log into `recorder`.
std::unique_ptr<Adapter> createRecordingAdapter(std::shared_ptr<Recorder> recorder, RecordingAdapterConfig config);

}  // namespace QEL::gpu
