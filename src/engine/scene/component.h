#pragma once

#include <array>
#include <functional>

#include "engine/scene/event.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"

namespace engine {

class Collider;
class Collider2D;
struct Contact;
struct Contact2D;

/// Behaviour or data on a scene object. A type is registered with `ENGINE_TYPE` (reflection/describe.h). Its
/// constructor only sets defaults: the owner and the fields from content are there from `OnCreate` on.
///
/// An error that escapes a callback is logged and ends that call only.
class Component : public Object {
public:
    SceneObject& Owner() const { return *ownerObject; }
    std::string Path() const override;

    /// This component's own flag; content calls it `enabled`.
    bool IsEnabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    /// True from `OnEnable` to `OnDisable`.
    bool IsActiveAndEnabled() const { return life.running; }

    /// Once, when the object is first active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, while enabled, before the first physics step or frame.
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    /// Only after an `OnCreate`. Whatever is destroyed along with this is still there.
    virtual void OnDestroy() {}

    /// These two reach the created components of active objects, disabled ones too.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// The object or one of its ancestors got a new parent. Like the next, it reaches created components.
    virtual void OnParentChanged() {}
    /// A child came, went or changed places.
    virtual void OnChildrenChanged() {}

    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnContactBegin2D(const Contact2D&) {}
    virtual void OnContactEnd2D(const Contact2D&) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    /// A component of the same object.
    template <class T>
    Ref<T> GetComponent() const {
        return ownerObject->GetComponent<T>();
    }

    /// Runs the task up to its first wait. It ends when the object is deactivated or the component destroyed, but not
    /// when the component is disabled. Starting one on an inactive object is an error.
    TaskHandle StartTask(Task task, engine::Name name = {});
    void StopTasks(engine::Name name);
    void StopAllTasks();
    /// The tasks started on it that have not ended: for a check that none piles up.
    int RunningTaskCount() const;

    /// Calls a declared method after scaled time, whether or not the object is still active.
    void CallAfter(engine::Name method, float seconds);
    void CallRepeating(engine::Name method, float firstSeconds, float periodSeconds);
    bool IsCallPending(engine::Name method) const;
    void CancelCalls(engine::Name method);
    void CancelAllCalls();

private:
    friend class PhaseList;
    friend class SceneBuilder;
    friend class SceneObject;
    friend class World;
    friend struct ComponentFields;

    struct Life {
        bool created = false, running = false, started = false, awaitingStart = false, dying = false;
        bool hadTasks = false;
        int typeSlot = -1;
        std::array<int, 3> phaseSlots{-1, -1, -1};
    };

    void OnEnabledFlagChanged();

    SceneObject* ownerObject = nullptr;
    bool enabledFlag = true;
    Life life;
};

/// Clones the component's whole object, and gives the copy's counterpart of the component.
Component& CloneOwnerOf(const Component& source, Ref<SceneObject> parent);

template <std::derived_from<Component> T>
Ref<T> Clone(const T& source, Ref<SceneObject> parent = {}) {
    return static_cast<T&>(CloneOwnerOf(source, parent));
}

}  // namespace engine
