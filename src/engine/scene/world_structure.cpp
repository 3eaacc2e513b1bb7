/*
 * Builds, copies and rearranges the trees of scene objects, and answers searches over them. Scenes
 * own their roots, objects own their children and components, and `Attach` and `Detach` move
 * objects between these lists while keeping `siblingIndex` equal to the place in the list. Beside
 * the trees stand two indexes, by component type and by tag, which hold plain pointers in no
 * useful order, so searches sort what they find by hierarchy. Nothing here wakes a new object or
 * component: that takes a later `RefreshActivity`.
 */
#include <algorithm>

#include "engine/reflection/codec.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constexpr Name kUntagged = "Untagged";
constexpr int kLastSibling = std::numeric_limits<int>::max();

bool ComponentComesBefore(const Component* a, const Component* b) {
    // Components of different objects follow their owners' order; those of one object follow its
    // component list.
    if (&a->Owner() != &b->Owner()) return World::ComesBefore(&a->Owner(), &b->Owner());
    const auto components = a->Owner().Components();
    return std::ranges::find(components, a, &std::unique_ptr<Component>::get) <
           std::ranges::find(components, b, &std::unique_ptr<Component>::get);
}

/// Whether the names of `object` and its ancestors end in `path`.
bool PathEndsAt(const SceneObject& object, std::string_view path) {
    // Works from the last name upwards. For "Arm/Hand", the object Hand leaves "Arm/", and its
    // parent is then asked about "Arm", which leaves nothing and matches.
    if (!path.ends_with(object.Name())) return false;
    path.remove_suffix(object.Name().size());
    if (path.empty()) return true;
    // A leading slash ties the path to a root: "/Arm" leaves "/", which only an object without a
    // parent satisfies.
    if (path == "/") return !object.Parent();
    // The slash must be there, or "LeftArm" would match an object named Arm.
    return path.ends_with('/') && object.Parent() && PathEndsAt(*object.Parent(), path.substr(0, path.size() - 1));
}

SceneObject* FirstActiveAt(SceneObject& object, std::string_view path) {
    // Nothing below an inactive object is active, so its whole subtree can be passed over.
    if (!object.IsActive()) return nullptr;
    if (PathEndsAt(object, path)) return &object;
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (SceneObject* found = FirstActiveAt(object.Child(i), path)) return found;
    }
    return nullptr;
}

}  // namespace

// The lists must stand in the order of the `Phase` values, because `Run` uses the phase as an
// index.
World::World()
    : phases{PhaseList(Phase::PhysicsStep, &Component::OnPhysicsStep), PhaseList(Phase::Frame, &Component::OnFrame),
             PhaseList(Phase::AfterFrame, &Component::OnAfterFrame)} {
    // These two must be created first and in this order, to land at `kTemplateScene` and
    // `kPersistentScene`. The first keeps the `holdsTemplates` that `CreateScene` sets, so its
    // objects stay inactive.
    CreateScene("$templates", -1);
    CreateScene("Persistent", -1).holdsTemplates = false;
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    Scene& scene = *scenes.emplace_back(std::make_unique<Scene>());
    scene.name = std::move(name);
    scene.buildIndex = buildIndex;
    // Numbers aren't reused after a scene closes, so `ComesBefore` can rank scenes by age.
    scene.order = nextSceneOrder++;
    scene.holdsTemplates = true;
    return scene;
}

std::vector<Ref<Scene>> World::OpenScenes() const {
    std::vector<Ref<Scene>> open;
    for (const auto& scene : std::span(scenes).subspan(kFirstLoadedScene)) {
        // A scene that is still being built holds templates until `Open`, and isn't listed.
        if (!scene->holdsTemplates) open.push_back(*scene);
    }
    return open;
}

Ref<Scene> World::ActiveScene() const {
    if (chosenScene) return chosenScene;
    const std::vector<Ref<Scene>> open = OpenScenes();
    // The persistent scene is the last resort, so callers such as `NewCopy` can dereference the
    // result.
    return open.empty() ? PersistentScene() : open.front();
}

SceneObject::List& World::Siblings(const SceneObject& object) {
    return object.parent ? object.parent->children : object.scene->roots;
}

void World::Attach(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene& scene, int siblingIndex) {
    // Parent and scene must be set first, as `Siblings` picks the list by them.
    object->parent = parent;
    object->scene = &scene;
    SceneObject::List& siblings = Siblings(*object);
    // The clamp lets `kLastSibling` mean "append", and puts a negative index first.
    const int place = Clamp(siblingIndex, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + place, std::move(object));
    // Only places from the new one on have shifted: inserting at 1 into a list of three renumbers
    // 1 to 3.
    for (int i = place; i < std::ssize(siblings); ++i) siblings[i]->siblingIndex = i;
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    SceneObject::List& siblings = Siblings(object);
    std::unique_ptr<SceneObject> detached = std::move(siblings[object.siblingIndex]);
    siblings.erase(siblings.begin() + object.siblingIndex);
    // `object` is still alive here, since `detached` owns it. Its parent and index keep their old
    // values until it is attached again.
    for (int i = object.siblingIndex; i < std::ssize(siblings); ++i) siblings[i]->siblingIndex = i;
    return detached;
}

SceneObject& World::NewObject(std::string name, SceneObject* parent, Scene& scene) {
    auto object = std::make_unique<SceneObject>();
    SceneObject& created = *object;
    created.name = std::move(name);
    // With a parent, the parent's scene counts and `scene` is ignored, so a tree never spans two
    // scenes.
    Attach(std::move(object), parent, parent ? *parent->scene : scene, kLastSibling);
    return created;
}

Component& World::NewComponent(SceneObject& owner, const TypeInfo& type) {
    // This check is what permits the cast below.
    if (type.family != TypeInfo::Family::Component) Fail("{} is no component with an ENGINE_TYPE", type.name);
    Component& component = *owner.components.emplace_back(static_cast<Component*>(type.create().release()));
    component.ownerObject = &owner;
    std::vector<Component*>& instances = componentsByType[&type];
    // Each component remembers its place in the type's list, so that `Unlist` needs no search.
    component.life.typeSlot = static_cast<int>(instances.size());
    instances.push_back(&component);
    return component;
}

// Fills the gap with the last entry: removing A from [A, B, C] gives C slot 0 and leaves [C, B].
// If the component is itself the last, both writes change nothing. It must be listed when this is
// called.
void World::Unlist(Component& component) {
    std::vector<Component*>& instances = componentsByType[&component.Type()];
    instances.back()->life.typeSlot = component.life.typeSlot;
    instances[component.life.typeSlot] = instances.back();
    instances.pop_back();
}

// Leaves out the name, which `NewObject` has been given already.
void World::CopyOwnState(const SceneObject& source, SceneObject& target) {
    target.SetTag(source.tag);
    target.layer = source.layer;
    target.activeSelf = source.activeSelf;
    target.localPosition = source.localPosition;
    target.localRotation = source.localRotation;
    target.localScale = source.localScale;
}

void World::CopyContents(const SceneObject& source, SceneObject& target) {
    // Collects every pair of source and copy. References are remapped only after the whole tree is
    // copied, since a field may refer to something that is copied later.
    CloneMap map;
    std::vector<Component*> copies;
    const auto copyTree = [&](const auto& self, const SceneObject& from, SceneObject& to) -> void {
        map.Add(from, to);
        for (const auto& component : from.components) {
            Component& copy = NewComponent(to, component->Type());
            copy.Type().CopyFields(static_cast<Object*>(&copy), static_cast<const Object*>(component.get()));
            map.Add(*component, copy);
            copies.push_back(&copy);
        }
        for (const auto& child : from.children) {
            if (child.get() == &target) continue;  // A copy may be placed within its source.
            SceneObject& copy = NewObject(child->name, &to, *to.scene);
            CopyOwnState(*child, copy);
            self(self, *child, copy);
        }
    };
    copyTree(copyTree, source, target);
    for (Component* copy : copies) copy->Type().RemapFields(static_cast<Object*>(copy), map);
}

SceneObject& World::NewCopy(const SceneObject& source, SceneObject* parent) {
    SceneObject& copy = NewObject(source.name, parent, *ActiveScene());
    CopyOwnState(source, copy);
    CopyContents(source, copy);
    return copy;
}

// The index counts in the list without the object: moving A to 2 in [A, B, C] inserts into [B, C]
// and gives [B, C, A].
void World::Move(SceneObject& object, SceneObject* parent, Scene& scene, int siblingIndex) {
    Attach(Detach(object), parent, scene, siblingIndex);
    for (SceneObject* member : Trees(std::array{&object})) {
        // `Attach` has set the scene of the moved object only; its descendants need it too.
        member->scene = &scene;
        for (const auto& component : member->components) {
            for (std::size_t phase = 0; phase < kPhaseCount; ++phase) {
                // A slot of zero or more means that the phase lists the component. Its rank may
                // depend on its place in the hierarchy, which has just changed.
                if (component->life.phaseSlots[phase] >= 0) phases[phase].Reorder();
            }
        }
    }
}

void World::Retag(SceneObject& object, Name tag) {
    // Has to run while `object.tag` is still the old tag. Untagged objects are kept out of the
    // index, so a search for that tag finds none.
    if (object.tag != kUntagged) std::erase(objectsByTag[object.tag], &object);
    object.tag = tag;
    if (tag != kUntagged) objectsByTag[tag].push_back(&object);
}

void World::AppendTree(SceneObject& root, std::vector<SceneObject*>& objects) {
    objects.push_back(&root);
    for (const auto& child : root.children) AppendTree(*child, objects);
}

// A root that lies beneath another root has its tree listed twice.
std::vector<SceneObject*> World::Trees(std::span<SceneObject* const> roots) {
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) AppendTree(*root, objects);
    return objects;
}

// Returns a copy, so callers can go on looping while callbacks change the scene's own list.
std::vector<SceneObject*> World::RootsOf(const Scene& scene) {
    std::vector<SceneObject*> roots;
    for (const auto& root : scene.roots) roots.push_back(root.get());
    return roots;
}

std::vector<Component*> World::ComponentsOf(std::span<SceneObject* const> objects) {
    std::vector<Component*> components;
    for (const SceneObject* object : objects) {
        for (const auto& component : object->components) components.push_back(component.get());
    }
    // The sort must be stable: components of equal script order keep the order of `objects`, which
    // is hierarchy order when they come from `AppendTree`.
    std::ranges::stable_sort(components, {}, [](const Component* component) { return component->Type().scriptOrder; });
    return components;
}

bool World::ComesBefore(const SceneObject* a, const SceneObject* b) {
    if (a->scene != b->scene) return a->scene->order < b->scene->order;
    const auto depthOf = [](const SceneObject* object) {
        int depth = 0;
        while ((object = object->parent)) ++depth;
        return depth;
    };
    // Brings both to the same depth first: if `a` lies at depth 3 and `b` at 1, `a` climbs twice.
    const int deeper = depthOf(a) - depthOf(b);
    for (int i = deeper; i > 0; --i) a = a->parent;
    for (int i = deeper; i < 0; ++i) b = b->parent;
    // Meeting here means that one contains the other, or that they are the same. The ancestor
    // comes first; an object isn't before itself, as sorting requires.
    if (a == b) return deeper < 0;
    // Climbs until both are siblings. Two roots of one scene share the null parent, so the loop
    // ends there at the latest.
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a->siblingIndex < b->siblingIndex;
}

bool World::RunsBefore(const Component* a, const Component* b) {
    const int orderA = a->Type().scriptOrder, orderB = b->Type().scriptOrder;
    // Script order decides, and the hierarchy breaks ties.
    return orderA != orderB ? orderA < orderB : ComponentComesBefore(a, b);
}

std::vector<Ref<SceneObject>> World::ActiveWithTag(Name tag) const {
    const auto tagged = objectsByTag.find(tag);
    if (tagged == objectsByTag.end()) return {};
    std::vector<SceneObject*> found;
    std::ranges::copy_if(tagged->second, std::back_inserter(found), &SceneObject::IsActive);
    // The index is in order of tagging, so hierarchy order has to be made here.
    std::ranges::sort(found, ComesBefore);
    return {found.begin(), found.end()};
}

std::vector<Object*> World::FindComponents(TypeQuery query, Inactive inactive) const {
    std::vector<Component*> found;
    for (const auto& [type, instances] : componentsByType) {
        // A list holds components of one exact type, so testing the first answers for the rest.
        if (instances.empty() || !IsA(*instances.front(), query)) continue;
        std::ranges::copy_if(instances, std::back_inserter(found), [&](const Component* component) {
            // With inactive ones included, templates must be kept out explicitly; otherwise the
            // active flag does that.
            return inactive == Inactive::Skip ? component->Owner().IsActive() : !component->Owner().IsTemplate();
        });
    }
    std::ranges::sort(found, ComponentComesBefore);
    return {found.begin(), found.end()};
}

Ref<SceneObject> World::FindActive(std::string_view path) const {
    // The template scene is walked too, but its roots are inactive and are turned down at once.
    for (const auto& scene : scenes) {
        for (const auto& root : scene->roots) {
            if (SceneObject* found = FirstActiveAt(*root, path)) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
