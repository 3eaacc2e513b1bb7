#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

/// Scene objects that are each marked free or used. The pool neither owns nor activates them.
class Pool {
public:
    struct PoolObject {
        engine::Ref<engine::SceneObject> Object() const { return gameObject; }

        engine::Ref<engine::SceneObject> gameObject;
        bool isFree = true;
    };

    /// Empty, with room for `poolDim` objects.
    explicit Pool(int poolDim = 0);

    /// The object is free at once.
    void AddObject(engine::SceneObject& go) { pool.push_back({go}); }
    /// Marks a free object used and gives it; empty when none is free. The search starts at a random entry, which
    /// spreads the use over a pool of mixed models.
    engine::Ref<engine::SceneObject> GetFreeObject();
    /// Both take the object from its parent too. One that is not in the pool fails an assertion.
    void SetFreeObject(engine::SceneObject& freedObject) { Mark(freedObject, true, "SetFreeObject"); }
    void SetUsedObject(engine::SceneObject& usedObject) { Mark(usedObject, false, "SetUsedObject"); }

    const std::vector<PoolObject>& Entries() const { return pool; }

private:
    void Mark(engine::SceneObject& object, bool isFree, std::string_view operation);

    std::vector<PoolObject> pool;
};
