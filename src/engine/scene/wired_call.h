#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/reflection/type_info.h"

namespace engine {

/// One line of an event's wiring, resolved when its content was loaded.
struct WiredCall {
    enum class Operation { Call, Set, Send, Broadcast };

    Operation operation = Operation::Call;
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    const FieldInfo* field = nullptr;
    Name message;
    std::optional<std::vector<Value>> constants;  ///< Without any, the event's own arguments are passed on.

    void Run(Object& liveTarget, std::span<const Value> eventArguments) const;
    void Remap(const CloneMap& map);
};

/// Reads one call or a list, in which further lists are spliced. `eventArguments` describes what the event will pass.
std::vector<WiredCall> ReadWiredCalls(const Node& node, Loader& loader, std::span<const ParameterInfo> eventArguments);

}  // namespace engine
