/*
 * Connects a component to the world and the task runner, which do the actual work. Changes of the
 * enabled flag lead to World::RefreshEnabled, whether they come from SetEnabled or through the
 * declared field. Tasks and delayed calls are kept by the shared TaskRunner under this component;
 * the hadTasks flag spares components without tasks a search there.
 */
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/reflection/describe.h"
#include "engine/scene/shared.h"
#include "engine/scene/task_runner.h"
#include "engine/scene/world.h"

namespace engine {

/// What every component declares without saying so.
struct ComponentFields {
    static void Describe(TypeBuilder<Component>& type) {
        type.Field("enabled", &Component::enabledFlag, &Component::OnEnabledFlagChanged);
    }
};

void detail::DeclareComponent(TypeInfo& info) {
    info.family = TypeInfo::Family::Component;
    RunDescribe(&ComponentFields::Describe, info);
}

std::string Component::Path() const {
    return (ownerObject ? ownerObject->Path() : "") + ":" + Type().name;
}

void Component::SetEnabled(bool value) {
    // Without an owner only the flag is stored, and setting the same value again does nothing.
    if (std::exchange(enabledFlag, value) != value && ownerObject) OnEnabledFlagChanged();
}

void Component::OnEnabledFlagChanged() {
    Shared<World>().RefreshEnabled(*this);
}

TaskHandle Component::StartTask(Task task, Name name) {
    if (!Owner().IsActive() || life.dying) {
        // An object on its way out has no use for the task, and its author could not have known.
        if (!life.dying) LogError("{}: can't start a task on an inactive object", Path());
        return {};
    }
    // Set before Start, since the task runs up to its first wait there and may already call
    // StopTasks, which does nothing without the flag.
    life.hadTasks = true;
    return Shared<TaskRunner>().Start(*this, std::move(task), name);
}

void Component::StopTasks(Name name) {
    // The flag stays set, because tasks with other names may still run; only StopAllTasks clears
    // it.
    if (life.hadTasks) Shared<TaskRunner>().Stop(*this, name);
}

int Component::RunningTaskCount() const {
    return life.hadTasks ? Shared<TaskRunner>().RunningCount(*this) : 0;
}

void Component::StopAllTasks() {
    if (std::exchange(life.hadTasks, false)) Shared<TaskRunner>().Stop(*this);
}

void Component::CallAfter(Name method, float seconds) {
    // A period of 0 stands for a single call.
    Shared<TaskRunner>().Schedule(*this, method, seconds, 0);
}

void Component::CallRepeating(Name method, float firstSeconds, float periodSeconds) {
    Shared<TaskRunner>().Schedule(*this, method, firstSeconds, periodSeconds);
}

bool Component::IsCallPending(Name method) const {
    return Shared<TaskRunner>().IsScheduled(*this, method);
}

void Component::CancelCalls(Name method) {
    Shared<TaskRunner>().Cancel(*this, method);
}

void Component::CancelAllCalls() {
    Shared<TaskRunner>().Cancel(*this);
}

Component& CloneOwnerOf(const Component& source, Ref<SceneObject> parent) {
    World& world = Shared<World>();
    const auto components = source.Owner().Components();
    // The position in the owner's list identifies the component, as the copy holds its counterpart
    // at the same index. A component that is no longer in the list gives the list's size.
    const auto index = std::ranges::find(components, &source, &std::unique_ptr<Component>::get) - components.begin();
    if (index == std::ssize(components)) Fail("a destroyed component can't be cloned");
    SceneObject& copy = world.NewCopy(source.Owner(), parent.Get());
    // Looked up before the copy is activated, while its list still matches the source's.
    Component& counterpart = *copy.Components()[index];
    world.RefreshActivity(copy);
    World::Notify(parent.Get(), &Component::OnChildrenChanged);
    return counterpart;
}

}  // namespace engine
