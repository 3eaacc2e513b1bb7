/*
 * Hands out and takes back entries of a flat list by flipping their free flag.
 */
#include "core/pools/pool.h"

#include <algorithm>

#include "core/util/asserts.h"
#include "engine/platform/random.h"

Pool::Pool(int poolDim) {
    pool.reserve(std::max(poolDim, 0));
}

engine::Ref<engine::SceneObject> Pool::GetFreeObject() {
    const int count = static_cast<int>(pool.size());
    const int start = engine::Random().Int(0, count);
    for (int i = 0; i < count; ++i) {
        // The modulus wraps the search round to the front: with 4 entries and a start of 3 it
        // visits 3, 0, 1, 2. An empty pool skips the loop, so the divisor is never 0.
        PoolObject& entry = pool[(start + i) % count];
        if (!entry.isFree) continue;
        entry.isFree = false;
        return entry.gameObject;
    }
    return nullptr;
}

void Pool::Mark(engine::SceneObject& object, bool isFree, std::string_view operation) {
    object.SetParent(nullptr);
    const auto entry = std::ranges::find_if(pool, [&](const PoolObject& each) { return each.gameObject == &object; });
    if (entry != pool.end()) {
        entry->isFree = isFree;
        return;
    }
    Qel::Core::Asserts::Assert(
        false, fmt::format("Pool.{}() - object with name \"{}\" not found in this pool. POOL STATUS: ", operation,
                           object.Name()));
}
