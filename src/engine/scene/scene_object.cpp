/*
 * Implements the tree of scene objects: their activity, parents, components, look-ups and
 * messages. Structural changes go through the shared World, while this code checks the request,
 * keeps the pose and has the hierarchy callbacks sent afterwards. Callbacks and message handlers
 * may change the tree while it is being worked on, so the objects or components concerned are
 * listed first and called second. The free functions at the end create, copy, destroy and find
 * objects through the same World.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <unordered_set>

#include "engine/reflection/describe.h"
#include "engine/scene/shared.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

bool DeclareSceneObject() {
    detail::RunDescribe(&SceneObject::Describe, detail::DeclareType(typeid(SceneObject), "SceneObject"));
    return true;
}

/// Wakes a new object, and tells its parent.
Ref<SceneObject> Introduce(SceneObject& object) {
    // Held as a Ref from before the wake, whose callbacks may destroy the parent; Get then gives
    // null.
    const Ref<SceneObject> parent = object.Parent();
    Shared<World>().RefreshActivity(object);
    World::Notify(parent.Get(), &Component::OnChildrenChanged);
    return object;
}

/// The names that this application has sent, each checked once against the types that could hear it.
struct SentMessages {
    std::unordered_set<std::uint64_t> checked;
};

/// In the checked builds, a name that no type hears and none excuses is logged the first time it is sent, so the tests
/// and play scripts fail on a misspelling however the code came by the name: a literal, a constant, a helper's
/// argument or a table.
void CheckHeard([[maybe_unused]] const SceneObject& sender, [[maybe_unused]] Name message) {
#ifdef QUORVEL_CHECKED
    // The insert tells whether the hash is new, so a name sent every frame is looked up among the
    // types just once.
    if (message.Empty() || !Shared<SentMessages>().checked.insert(message.Hash()).second) return;
    if (!AnyTypeHandles(message) && !IsExcusedUnheard(message)) {
        LogError("{}: no type hears the message '{}'", sender.Path(), message.Text());
    }
#endif
}

}  // namespace

ENGINE_AT_START_UP(DeclareSceneObject());

SceneObject::SceneObject() = default;
SceneObject::~SceneObject() = default;

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
    type.Field("name", &SceneObject::name)
        .Field("active", &SceneObject::activeSelf, &SceneObject::OnActiveFlagChanged)
        .Field("position", &SceneObject::localPosition, &SceneObject::OnPoseChanged)
        .Field("scale", &SceneObject::localScale, &SceneObject::OnPoseChanged)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("SetActiveWithChildren", &SceneObject::SetActiveWithChildren)
        .Method("Destroy", [](SceneObject& self) { Destroy(self); });
}

std::string SceneObject::Path() const {
    return (parent ? parent->Path() : scene->Name()) + "/" + name;
}

void SceneObject::SetTag(engine::Name newTag) {
    if (newTag != tag && !IsDestroyed()) Shared<World>().Retag(*this, newTag);
}

void SceneObject::SetLayer(int newLayer) {
    if (newLayer < 0 || newLayer >= kLayerCount) Fail("there is no layer {}", newLayer);
    layer = newLayer;
}

bool SceneObject::IsTemplate() const {
    return scene->holdsTemplates;
}

void SceneObject::SetActive(bool value) {
    if (value == activeSelf) return;
    activeSelf = value;
    OnActiveFlagChanged();
}

void SceneObject::OnActiveFlagChanged() {
    Shared<World>().RefreshActivity(*this);
}

void SceneObject::SetActiveWithChildren(bool value) {
    std::vector<SceneObject*> tree;
    World::AppendTree(*this, tree);
    // All the flags are set before the single refresh, so callbacks that it sets off see the whole
    // tree switched.
    for (SceneObject* object : tree) object->activeSelf = value;
    Shared<World>().RefreshActivity(tree);
}

SceneObject& SceneObject::Root() {
    return parent ? parent->Root() : *this;
}

void SceneObject::SetParent(Ref<SceneObject> newParent, Keep keep) {
    if (dying || newParent == parent) return;
    // IsWithin counts the object itself, so this also refuses an object as its own parent.
    if (newParent && newParent->IsWithin(*this))
        Fail("{} can't go under {}, which is within it", Path(), newParent->Path());

    const Ref<SceneObject> oldParent = parent;
    // The world pose has to be read before the move, as it depends on the old parent.
    const Vec3 position = Position(), scale = WorldScale();
    const Quat rotation = Rotation();
    World& world = Shared<World>();
    // Without a new parent the object becomes a root of the scene it is in; with one it goes to
    // that parent's scene. The huge index asks for the last place.
    world.Move(*this, newParent.Get(), newParent ? *newParent->scene : *scene, std::numeric_limits<int>::max());
    OnPoseChanged();
    if (keep == Keep::WorldPose) {
        SetPose(position, rotation);
        // The parent is the new one by now. A world scale of 6 under an inherited 2 gives a local
        // 3; on an axis where the inherited scale is 0 there is nothing to divide by, so the local
        // scale stays as it was.
        const Vec3 inherited = parent ? parent->WorldScale() : Vec3(1);
        for (int axis = 0; axis < 3; ++axis) {
            if (inherited[axis] != 0) localScale[axis] = scale[axis] / inherited[axis];
        }
        OnPoseChanged();
    }

    // Listed before the refresh, whose callbacks may rearrange the tree, so that the objects which
    // moved are the ones told.
    std::vector<SceneObject*> tree;
    World::AppendTree(*this, tree);
    world.RefreshActivity(*this);
    for (const SceneObject* object : tree) World::Notify(object, &Component::OnParentChanged);
    World::Notify(oldParent.Get(), &Component::OnChildrenChanged);
    World::Notify(newParent.Get(), &Component::OnChildrenChanged);
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (parent && parent->IsWithin(ancestor));
}

SceneObject& SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) Fail("{} has no child {}", Path(), index);
    return *children[index];
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
    std::vector<Ref<SceneObject>> list;
    list.reserve(children.size());
    for (const auto& child : children) list.emplace_back(*child);
    return list;
}

Ref<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    // Takes one step and leaves the rest of the path to a recursive call: "../Door/Handle" goes to
    // the parent, to its child Door, then to Handle.
    const auto follow = [&](const SceneObject& next) -> Ref<SceneObject> {
        return slash == std::string_view::npos ? const_cast<SceneObject&>(next)
                                               : next.FindChild(path.substr(slash + 1));
    };
    if (step == ".") return follow(*this);
    if (step == "..") return parent ? follow(*parent) : nullptr;
    for (const auto& child : children) {
        if (child->name != step) continue;
        // Siblings may share a name: if the first Door has no Handle, the next Door is tried.
        if (const Ref<SceneObject> found = follow(*child)) return found;
    }
    return nullptr;
}

// Goes depth first and leaves out the object itself, so a match deep under the first child comes
// before a match in the second child.
Ref<SceneObject> SceneObject::FindDescendant(std::string_view wanted) const {
    for (const auto& child : children) {
        if (child->name == wanted) return *child;
        if (const Ref<SceneObject> found = child->FindDescendant(wanted)) return found;
    }
    return nullptr;
}

void SceneObject::SetSiblingIndex(int index) {
    if (dying || index == siblingIndex) return;
    Shared<World>().Move(*this, parent, *scene, index);
    World::Notify(parent, &Component::OnChildrenChanged);
}

Component& SceneObject::AddComponent(const std::type_info& type) {
    return AddComponent(TypeOf(type));
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (IsDestroyed()) Fail("{} is destroyed, and takes no {}", Path(), type.name);
    World& world = Shared<World>();
    Component& component = world.NewComponent(*this, type);
    // The component wakes before the caller gets it, so values that the caller sets afterwards
    // come too late for callbacks run here.
    world.Wake({&component});
    return component;
}

Object* SceneObject::FindComponent(TypeQuery query) const {
    for (const auto& component : components) {
        if (IsA(*component, query)) return component.get();
    }
    return nullptr;
}

Object* SceneObject::FindInChildren(TypeQuery query, Inactive inactive) const {
    if (Object* own = FindComponent(query)) return own;
    for (const auto& child : children) {
        // Looks at the child's own flag; the object that the search starts from is searched even
        // when it is inactive.
        if (inactive == Inactive::Skip && !child->activeSelf) continue;
        if (Object* found = child->FindInChildren(query, inactive)) return found;
    }
    return nullptr;
}

Object* SceneObject::FindInParents(TypeQuery query) const {
    Object* own = FindComponent(query);
    return own || !parent ? own : parent->FindInParents(query);
}

std::vector<Object*> SceneObject::Collect(TypeQuery query, int depth, Inactive inactive) const {
    std::vector<Object*> found;
    // The depth counts levels of children: 0 is the object alone, 1 adds its children. A negative
    // depth never reaches 0 on the way down, so it takes in the whole tree. The lambda gets itself
    // as an argument in order to recurse.
    const auto visit = [&](const auto& self, const SceneObject& object, int levelsLeft) -> void {
        for (const auto& component : object.components) {
            if (IsA(*component, query)) found.push_back(component.get());
        }
        if (levelsLeft == 0) return;
        for (const auto& child : object.children) {
            if (inactive == Inactive::Include || child->activeSelf) self(self, *child, levelsLeft - 1);
        }
    };
    visit(visit, *this, depth);
    return found;
}

bool SceneObject::Deliver(engine::Name message, const Value& argument) {
    if (!HearsMessages()) return false;
    // Gathered first, as a handler may add or remove components and so upset a loop over the
    // member list.
    std::vector<Component*> receivers;
    for (const auto& component : components) {
        if (component->Type().HasMethod(message)) receivers.push_back(component.get());
    }
    const std::span arguments(&argument, 1);
    for (Component* receiver : receivers) {
        // An earlier handler may have destroyed this one, whose memory lasts to the end of the
        // frame.
        if (receiver->IsDestroyed()) continue;
        // Guarded one by one: an argument that the method can't take, or an error in a handler, is
        // logged and the other receivers still get the message. Such a failure still counts as
        // handled, since the result asks only whether a receiver was found.
        Guard(receiver, [&] {
            const MethodInfo* method = receiver->Type().FindMethod(message, arguments);
            if (!method) Fail("{} can't take {}", message.Text(), argument.ToString());
            method->Call(*receiver, arguments);
        });
    }
    return !receivers.empty();
}

bool SceneObject::Settle(bool handled, engine::Name message, Receiver receiver) const {
    if (!handled && receiver == Receiver::Required && !message.Empty()) {
        LogError("{}: the message {} has no receiver", Path(), message.Text());
    }
    return handled;
}

bool SceneObject::Send(engine::Name message, const Value& argument, Receiver receiver) {
    CheckHeard(*this, message);
    // An object that hears no messages gives false here without the error about a missing
    // receiver.
    return HearsMessages() && Settle(Deliver(message, argument), message, receiver);
}

bool SceneObject::Broadcast(engine::Name message, const Value& argument, Receiver receiver) {
    CheckHeard(*this, message);
    if (!HearsMessages()) return false;
    // Inactive objects are listed too: a handler on the way may activate them.
    std::vector<SceneObject*> tree;
    World::AppendTree(*this, tree);
    bool handled = false;
    // The |= calls Deliver on each object, where || would stop after the first that handled the
    // message. Settle then judges the tree as a whole, so one receiver anywhere is enough.
    for (SceneObject* object : tree) handled |= object->Deliver(message, argument);
    return Settle(handled, message, receiver);
}

bool SceneObject::SendUpwards(engine::Name message, const Value& argument, Receiver receiver) {
    CheckHeard(*this, message);
    if (!HearsMessages()) return false;
    bool handled = false;
    // The next parent is read after the delivery, so a handler that moves the object changes the
    // way up.
    for (SceneObject* object = this; object; object = object->parent) handled |= object->Deliver(message, argument);
    return Settle(handled, message, receiver);
}

Ref<SceneObject> CreateObject(std::string name, Ref<SceneObject> parent) {
    World& world = Shared<World>();
    return Introduce(world.NewObject(std::move(name), parent.Get(), *world.ActiveScene()));
}

Ref<SceneObject> Clone(const SceneObject& source, Ref<SceneObject> parent) {
    return Introduce(Shared<World>().NewCopy(source, parent.Get()));
}

Ref<SceneObject> Clone(const SceneObject& source, Vec3 position, Quat rotation, Ref<SceneObject> parent) {
    SceneObject& copy = Shared<World>().NewCopy(source, parent.Get());
    // Posed before Introduce wakes it, so its first callbacks see the final place.
    copy.SetPose(position, rotation);
    return Introduce(copy);
}

void Destroy(Ref<Object> object, float delaySeconds) {
    // Destroying what is already gone does nothing, since its reference reads as empty.
    if (object) Shared<World>().Doom(*object, delaySeconds);
}

void DestroyNow(Ref<Object> object) {
    if (object) Shared<World>().DestroyNow(*object);
}

void FreeDestroyed() {
    // Without a World there is nothing to free, so this uses the look-up that may give null.
    if (World* world = FindShared<World>()) world->FreeDestroyed();
}

void KeepAcrossScenes(SceneObject& object) {
    // Adopt refuses an object that has a parent, so the root goes, and the whole tree with it.
    if (!object.IsTemplate()) Shared<World>().PersistentScene().Adopt(object.Root());
}

Ref<SceneObject> FindObject(std::string_view path) {
    return Shared<World>().FindActive(path);
}

Ref<SceneObject> FindWithTag(Name tag) {
    const std::vector<Ref<SceneObject>> found = FindAllWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<Ref<SceneObject>> FindAllWithTag(Name tag) {
    return Shared<World>().ActiveWithTag(tag);
}

std::vector<Object*> FindComponents(TypeQuery query, Inactive inactive) {
    return Shared<World>().FindComponents(query, inactive);
}

}  // namespace engine
