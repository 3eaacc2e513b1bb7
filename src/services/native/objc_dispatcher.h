#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/component.h"

/// Where a port's native code sends texts: the message `dispatch` to the object "__objcdispatcher".
class ObjCDispatcher : public engine::Component {
public:
    using Callback = std::function<void(std::optional<std::string> payload)>;

    static void Describe(engine::TypeBuilder<ObjCDispatcher>& type);
    /// Made at first use.
    static engine::Ref<ObjCDispatcher> Instance();

    void OnCreate() override;

    /// "name|payload", or just "name". One that nobody has registered is dropped.
    void dispatch(const std::string& message);
    /// Replaces an earlier callback of that name.
    void RegisterEvent(const std::string& name, Callback callback) { events[name] = std::move(callback); }
    void RemoveEvent(const std::string& name) { events.erase(name); }

private:
    std::map<std::string, Callback> events;
};
