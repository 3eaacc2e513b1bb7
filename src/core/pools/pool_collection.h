#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/pool_of.h"

namespace Qel::Pool {

template <class T>
class PoolCollection;

/// The ID of a name that no original has. Every look-up by it finds nothing.
inline constexpr std::uint32_t kNoOriginal = std::numeric_limits<std::uint32_t>::max();

/// What a pooled component derives from, beside `IPoolObject<T>`, to live in a `PoolCollection<T>`.
template <class T>
class IPoolCollectionObject {
public:
    /// The collection that handed it out.
    engine::Ref<Pool::PoolCollection<T>> PoolCollection() const { return poolCollection; }
    std::uint32_t OriginalID() const { return originalID; }

protected:
    ~IPoolCollectionObject() = default;

private:
    friend class Pool::PoolCollection<T>;

    engine::Ref<Pool::PoolCollection<T>> poolCollection;
    std::uint32_t originalID = 0;
};

/// Many pools, each found by an ID, by its original or by the name of its original's object. What names no pool gives
/// nothing, silently.
///
/// A range-for walks every instance in use, by ID and then oldest first. Its body may free the instance in hand.
template <class T>
class PoolCollection final : public engine::Object {
public:
    class Enumerator {
    public:
        explicit Enumerator(const PoolCollection& collection) : collection(collection) { MoveTo(nullptr); }
        T& operator*() const { return *node; }
        bool operator==(std::default_sentinel_t) const { return !node; }
        Enumerator& operator++() {
            // If the body freed the next instance instead, its links now lead into the free list.
            if (next && !next->IsUsed()) next = node && node->IsUsed() ? node->next : nullptr;
            MoveTo(next);
            return *this;
        }

    private:
        /// With no instance, to the first of the next pool that has any in use.
        void MoveTo(engine::Ref<T> instance) {
            for (node = instance; !node && nextID < collection.poolsByID.size(); ++nextID) {
                if (const auto* active = collection.GetActiveList(nextID)) node = active->Head();
            }
            next = node ? node->next : nullptr;
        }

        const PoolCollection& collection;
        std::uint32_t nextID = 0;
        engine::Ref<T> node, next;
    };

    std::string Path() const override { return "PoolCollection"; }

    /// Starts afresh with no pools.
    void Initialize() {
        idsByName.clear();
        poolsByID.clear();
        poolsByID.resize(kFirstSlotCount);
        freeIDs.clear();
    }
    /// True until it is initialised.
    bool IsNull() const { return poolsByID.empty(); }

    /// Makes a pool of clones of a template, or of a live object, which becomes its first member. Both give the pool's
    /// ID, and throw `engine::Error` with nothing changed when another original has the same name.
    std::uint32_t RegisterPrefab(T& original, int poolSize = 0) { return Register(original, true, poolSize); }
    std::uint32_t RegisterInstance(T& original, int poolSize = 0) { return Register(original, false, poolSize); }
    /// Destroys the pool, and frees its name and its ID for the next registration.
    void Unregister(std::uint32_t originalID) {
        if (std::erase_if(idsByName, [&](const auto& entry) { return entry.second == originalID; }) == 0) return;
        poolsByID[originalID]->Destroy();
        freeIDs.push_back(originalID);
    }

    std::uint32_t GetOriginalID(std::string_view originalName) const {
        const auto found = idsByName.find(originalName);
        return found == idsByName.end() ? kNoOriginal : found->second;
    }
    std::uint32_t GetOriginalID(const T& original) const { return GetOriginalID(original.Owner().Name()); }

    /// For these three, `original` is an ID, a name or the original itself.
    const Core::IntrusiveList<T>* GetActiveList(const auto& original) const {
        const PoolOf<T>* pool = Find(IDOf(original));
        return pool ? &pool->UsedList() : nullptr;
    }
    const Core::IntrusiveList<T>* GetInactiveList(const auto& original) const {
        const PoolOf<T>* pool = Find(IDOf(original));
        return pool ? &pool->FreeList() : nullptr;
    }
    engine::Ref<T> Instantiate(const auto& original) {
        const std::uint32_t id = IDOf(original);
        PoolOf<T>* pool = Find(id);
        if (!pool) return nullptr;
        T& instance = pool->Get();
        Member(instance).originalID = id;
        Member(instance).poolCollection = this;
        return instance;
    }

    /// False when the instance has no pool.
    bool Free(T& instance) {
        const engine::Ref<PoolOf<T>> pool = instance.Pool();
        if (!pool || pool->IsNull()) return false;
        pool->Free(instance);
        return true;
    }
    /// The collection keeps nothing for an instance: it is the instance's pool that has to forget it.
    void OnDestroyed(T&) {}

    /// Tells an instance from all others of the collection.
    static std::uint64_t GetObjectKey(std::uint32_t originalID, std::uint32_t instanceID) {
        return std::uint64_t{originalID} << 32 | instanceID;
    }
    static std::uint64_t GetObjectKey(const T& instance) {
        return GetObjectKey(instance.OriginalID(), instance.InstanceID());
    }

    Enumerator begin() const { return Enumerator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    static constexpr std::size_t kFirstSlotCount = 16;

    static IPoolCollectionObject<T>& Member(T& instance) { return instance; }

    std::uint32_t IDOf(std::uint32_t id) const { return id; }
    std::uint32_t IDOf(std::string_view name) const { return GetOriginalID(name); }
    std::uint32_t IDOf(const T& original) const { return GetOriginalID(original); }

    PoolOf<T>* Find(std::uint32_t id) const {
        return id < poolsByID.size() && poolsByID[id] && !poolsByID[id]->IsNull() ? poolsByID[id].get() : nullptr;
    }

    std::uint32_t GetNextID() {
        if (!freeIDs.empty()) {
            const std::uint32_t id = freeIDs.back();
            freeIDs.pop_back();
            return id;
        }
        while (nextOriginalID >= poolsByID.size()) poolsByID.resize(std::max(kFirstSlotCount, 2 * poolsByID.size()));
        return nextOriginalID++;
    }

    std::uint32_t Register(T& original, bool isAPrefab, int poolSize) {
        const std::string name = original.Owner().Name();
        if (idsByName.contains(name)) engine::Fail("A pool of \"{}\" is registered already", name);
        const std::uint32_t id = GetNextID();
        Member(original).originalID = id;
        auto pool = std::make_unique<PoolOf<T>>(original, isAPrefab, poolSize);
        poolsByID[id] = std::move(pool);
        idsByName.emplace(name, id);
        return id;
    }

    std::uint32_t nextOriginalID = 0;
    std::map<std::string, std::uint32_t, std::less<>> idsByName;
    std::vector<std::unique_ptr<PoolOf<T>>> poolsByID;  ///< Boxed, as instances refer to their pool.
    std::vector<std::uint32_t> freeIDs;
};

}  // namespace Qel::Pool
