#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/reflection/value.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class Scene;

/// Whether it is an error that nobody handles a message.
enum class Receiver { Optional, Required };
/// Whether a search goes into inactive objects.
enum class Inactive { Skip, Include };
/// Which pose stays when an object gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// A node of a scene or of a template: a name, a pose, components and children.
class SceneObject final : public Object {
public:
    SceneObject();
    ~SceneObject() override;
    static void Describe(TypeBuilder<SceneObject>& type);

    std::string Path() const override;
    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    /// "Untagged" at first.
    engine::Name Tag() const { return tag; }
    void SetTag(engine::Name newTag);
    int Layer() const { return layer; }
    void SetLayer(int newLayer);
    Scene& OwnerScene() const { return *scene; }
    /// A template can be read and written, but gets no callbacks and no messages, and no search finds it.
    bool IsTemplate() const;

    // Activity

    /// This object's own flag.
    bool IsActiveSelf() const { return activeSelf; }
    /// True when it is in a scene, and it and all its ancestors have their flag set.
    bool IsActive() const { return active; }
    /// Runs the creation, enable or disable callbacks that follow from it before it returns.
    void SetActive(bool value);
    /// Sets the own flag of every descendant too.
    void SetActiveWithChildren(bool value);

    // Hierarchy

    Ref<SceneObject> Parent() const { return parent; }
    SceneObject& Root();
    /// With an empty parent, the object becomes a root of the scene that it is in.
    void SetParent(Ref<SceneObject> newParent, Keep keep = Keep::WorldPose);
    /// Also true of the object itself.
    bool IsWithin(const SceneObject& ancestor) const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    SceneObject& Child(int index) const;
    /// A copy of the list, which stays safe to walk while the hierarchy changes.
    std::vector<Ref<SceneObject>> Children() const;
    /// By a path such as "Body/Wheel", in which ".." is the parent. Finds inactive objects too.
    Ref<SceneObject> FindChild(std::string_view path) const;
    /// The first of that name at any depth, active or not.
    Ref<SceneObject> FindDescendant(std::string_view wanted) const;
    int SiblingIndex() const { return siblingIndex; }
    /// An index beyond the last sibling means the last.
    void SetSiblingIndex(int index);

    // Pose. Without "Local", it is in the world.

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalEuler() const { return ToEuler(localRotation); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return WorldMatrix()[3]; }
    Quat Rotation() const;
    Vec3 Euler() const { return ToEuler(Rotation()); }
    /// The product of the scales down to here; exact unless a turned child lies under an uneven scale.
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEuler(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
    void SetPose(Vec3 position, Quat rotation);

    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    Vec3 Forward() const { return Rotation() * kForward; }
    void LookAt(Vec3 point, Vec3 up = kUp);
    /// About the object's own axes.
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation * FromEuler(eulerDegrees)); }
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    const Mat4& WorldMatrix() const {
        if (worldStale) RefreshWorld();
        return worldMatrix;
    }
    Vec3 PointToWorld(Vec3 local) const { return WorldMatrix() * Vec4(local, 1); }
    /// An axis whose scale is zero gives 0.
    Vec3 PointToLocal(Vec3 world) const;
    Vec3 DirectionToWorld(Vec3 local) const { return Rotation() * local; }
    Vec3 DirectionToLocal(Vec3 world) const { return glm::conjugate(Rotation()) * world; }

    /// Differs from its last reading whenever the world pose may have changed since: for caches.
    std::uint32_t PoseStamp() const {
        if (worldStale) RefreshWorld();
        return poseStamp;
    }
    /// Raised by any move of this object or an ancestor, and lowered only by `ClearPoseChanged`.
    bool PoseChanged() const { return PoseStamp() != clearedStamp; }
    void ClearPoseChanged() { clearedStamp = PoseStamp(); }

    /// A shift in the world that only drawing sees, by which motion is smoothed between physics steps.
    void SetDrawOffset(Vec3 offset) { drawOffset = offset; }
    /// This object's offset and those of its ancestors together, with the way that their turns swing it.
    Vec3 DrawOffset() const;
    /// The same for a turn, about the object's origin and in the world's axes.
    void SetDrawTurn(Quat turn) { drawTurn = turn; }
    Quat DrawTurn() const;

    // Components. `T` may be a base class or an interface.

    /// On an active object, the component's `OnCreate` and `OnEnable` have run when this returns.
    template <class T>
    Ref<T> AddComponent() {
        return static_cast<T&>(AddComponent(typeid(T)));
    }
    Component& AddComponent(const std::type_info& type);
    Component& AddComponent(const TypeInfo& type);
    std::span<const std::unique_ptr<Component>> Components() const { return components; }

    template <class T>
    Ref<T> GetComponent() const {
        return dynamic_cast<T*>(FindComponent(TypeQuery::Of<T>()));
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return Cast<T>(Collect(TypeQuery::Of<T>(), 0, Inactive::Include));
    }
    /// Searches this object, active or not, and then its descendants depth first.
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return dynamic_cast<T*>(FindInChildren(TypeQuery::Of<T>(), inactive));
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return Cast<T>(Collect(TypeQuery::Of<T>(), kAnyDepth, inactive));
    }
    /// Searches this object and then its ancestors, active or not.
    template <class T>
    Ref<T> GetComponentInParent() const {
        return dynamic_cast<T*>(FindInParents(TypeQuery::Of<T>()));
    }
    Object* FindComponent(TypeQuery query) const;

    template <class T>
    static std::vector<Ref<T>> Cast(const std::vector<Object*>& objects) {
        std::vector<Ref<T>> result;
        result.reserve(objects.size());
        for (Object* object : objects) result.emplace_back(dynamic_cast<T*>(object));
        return result;
    }

    // Messages. Each tells whether anybody handled it. An inactive object hears nothing.

    /// Calls the method of that name on every component that declares it, disabled ones too, before it returns.
    bool Send(engine::Name message, const Value& argument = {}, Receiver receiver = Receiver::Optional);
    /// Sends to this object and then to its descendants.
    bool Broadcast(engine::Name message, const Value& argument = {}, Receiver receiver = Receiver::Optional);
    /// Sends to this object and then to its ancestors.
    bool SendUpwards(engine::Name message, const Value& argument = {}, Receiver receiver = Receiver::Optional);

private:
    friend class Component;
    friend class SceneBuilder;
    friend class World;
    using List = std::vector<std::unique_ptr<SceneObject>>;

    static constexpr int kAnyDepth = -1;

    Object* FindInChildren(TypeQuery query, Inactive inactive) const;
    Object* FindInParents(TypeQuery query) const;
    std::vector<Object*> Collect(TypeQuery query, int depth, Inactive inactive) const;
    bool Deliver(engine::Name message, const Value& argument);
    bool Settle(bool handled, engine::Name message, Receiver receiver) const;
    bool HearsMessages() const { return active || disabling > 0; }
    void OnActiveFlagChanged();
    void OnPoseChanged();
    void RefreshWorld() const;

    std::string name;
    engine::Name tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool active = false;
    bool dying = false;
    int disabling = 0;  ///< How many runs of disable callbacks are under way.

    Scene* scene = nullptr;
    SceneObject* parent = nullptr;
    int siblingIndex = 0;
    List children;
    std::vector<std::unique_ptr<Component>> components;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    Vec3 drawOffset;
    Quat drawTurn;
    mutable Mat4 worldMatrix;
    mutable Quat worldRotation;
    mutable bool worldStale = true;  ///< When set, it is set on every descendant too.
    mutable std::uint32_t poseStamp = 0;
    std::uint32_t clearedStamp = 0;
};

/// An empty, active object under `parent`, or else a root of the active scene.
Ref<SceneObject> CreateObject(std::string name, Ref<SceneObject> parent = {});

/// Copies a template or a live object with its descendants. Declared fields are copied, and references within the
/// tree point into the copy. The copy has the name and the local pose of its source, and its creation and enable
/// callbacks have run when this returns.
Ref<SceneObject> Clone(const SceneObject& source, Ref<SceneObject> parent = {});
/// The copy stands at that place in the world before any callback.
Ref<SceneObject> Clone(const SceneObject& source, Vec3 position, Quat rotation, Ref<SceneObject> parent = {});

/// Destroys an object with its descendants, a component, or an asset that code made, at the end of the frame in which
/// `delaySeconds` of scaled time have passed. An empty reference is ignored.
void Destroy(Ref<Object> object, float delaySeconds = 0);
/// The same at once: the destroy callbacks have run and references to it are empty when this returns. Its memory comes
/// back at the end of the frame, as its own code may still be on the call stack, or at `FreeDestroyed`.
void DestroyNow(Ref<Object> object);
/// Gives back the memory of everything destroyed so far, for code that runs no frames. None of the code of what was
/// destroyed may still be on the call stack.
void FreeDestroyed();

/// Moves the root of this object's hierarchy out of its scene, to where no scene load or unload reaches it.
void KeepAcrossScenes(SceneObject& object);

/// The searches below see active objects only, in hierarchy order, and find components that are disabled or still to
/// be created. `path` is a name, or names with slashes between them; a leading slash starts at a root.
Ref<SceneObject> FindObject(std::string_view path);
Ref<SceneObject> FindWithTag(Name tag);
std::vector<Ref<SceneObject>> FindAllWithTag(Name tag);
std::vector<Object*> FindComponents(TypeQuery query, Inactive inactive = Inactive::Skip);

template <class T>
Ref<T> FindComponent() {
    const std::vector<Object*> found = FindComponents(TypeQuery::Of<T>());
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}
template <class T>
std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip) {
    return SceneObject::Cast<T>(FindComponents(TypeQuery::Of<T>(), inactive));
}

}  // namespace engine
