#include "platform/gpu/recording/Recorder.h"

#include <sstream>

namespace QEL::gpu {

std::string toString(const Call& call)
{
    std::ostringstream text;
    text << call.name << '(';
    const char* separator = "";
    for (int64_t value : call.ints) {
        text << separator << value;
        separator = ", ";
    }
    if (!call.floats.empty())
        text << (call.ints.empty() ? "" : " ") << '|';
    separator = " ";
    for (float value : call.floats) {
        text << separator << value;
        separator = ", ";
    }
    text << ')';
    return text.str();
}

std::ostream& operator<<(std::ostream& stream, const Call& call)
{
    return stream << toString(call);
}

std::vector<Call> Recorder::callsNamed(std::string_view name) const
{
    std::vector<Call> found;
    for (const Call& call : log)
        if (call.name == name)
            found.push_back(call);
    return found;
}

void Recorder::failCall(const std::string& name, uint32_t nth, Result result)
{
    if (nth > 0)
        failures.emplace(name, Failure{nth, result});
}

void Recorder::failEveryCall(const std::string& name, Result result)
{
    failures.emplace(name, Failure{0, result});
}

void Recorder::stopFailing(const std::string& name)
{
    failures.erase(name);
}

Result Recorder::record(Call call)
{
    Result result = Result::Ok;
    auto [first, last] = failures.equal_range(call.name);
    for (auto it = first; it != last;) {
        Failure& failure = it->second;
        if (failure.callsLeft == 0) {
            result = failure.result;
            ++it;
        } else if (--failure.callsLeft == 0) {
            result = failure.result;
            it = failures.erase(it);
        } else {
            ++it;
        }
    }
    log.push_back(std::move(call));
    return result;
}

uint64_t Recorder::registerObject(const void* object)
{
    const uint64_t id = nextId++;
    ids[object] = id;
    return id;
}

void Recorder::forgetObject(const void* object)
{
    ids.erase(object);
}

uint64_t Recorder::idOf(const void* object) const
{
    const auto found = ids.find(object);
    return found == ids.end() ? 0 : found->second;
}

void Recorder::storeContents(uint64_t id, uint32_t level, uint32_t face, std::vector<uint8_t> bytes)
{
    stored[{id, level, face}] = std::move(bytes);
}

const std::vector<uint8_t>* Recorder::contents(uint64_t id, uint32_t level, uint32_t face) const
{
    const auto found = stored.find({id, level, face});
    return found == stored.end() ? nullptr : &found->second;
}

}  // namespace QEL::gpu
