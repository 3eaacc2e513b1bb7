#pragma once

#include <algorithm>
#include <cstdint>

#include "core/collections/intrusive_list.h"
#include "engine/scene/shared.h"

namespace Qel::Pool {

template <class T>
class PoolOf;

/// What a component `T` derives from, beside `IntrusiveListNode<T>`, to live in a `PoolOf<T>`. Its `OnDestroy` tells
/// its pool, if it still has one: `if (Pool()) Pool()->OnDestroyed(*this);`
template <class T>
class IPoolObject {
public:
    engine::Ref<PoolOf<T>> Pool() const { return pool; }
    bool IsUsed() const { return isUsed; }
    /// Counts from 0 within the pool.
    std::uint32_t InstanceID() const { return instanceID; }

    /// Once, when it joins the pool.
    virtual void OnInstantiation() {}
    /// Each time it is handed out, after it has been activated.
    virtual void OnRequested() {}
    /// Each time it is given back, before it is deactivated.
    virtual void OnFreed() {}

protected:
    ~IPoolObject() = default;

private:
    friend class PoolOf<T>;

    engine::Ref<PoolOf<T>> pool;
    bool isUsed = false;
    std::uint32_t instanceID = 0;
};

/// Clones of one original, kept for reuse: the free ones inactive, the used ones active. It grows when it runs dry.
template <class T>
class PoolOf final : public engine::Object {
public:
    /// A `source` that is no template (`isAPrefab` false) but a live object becomes the pool's first member.
    PoolOf(T& source, bool isAPrefab, int startCapacity = 0) : original(source) {
        if (!isAPrefab) Admit(source);
        if (startCapacity > Capacity()) SetCapacity(startCapacity);
    }

    /// All pools of `T` grow to `GrowFactor()` times their capacity, plus `MinimumGrowth()`.
    static int MinimumGrowth() { return engine::Shared<Growth>().minimum; }
    static float GrowFactor() { return engine::Shared<Growth>().factor; }
    static void SetMinimumGrowth(int value) {
        engine::Shared<Growth>().minimum = std::max(value, GrowFactor() <= 1 ? 1 : 0);
    }
    static void SetGrowFactor(float value) { engine::Shared<Growth>().factor = std::max(value, 1.0f); }

    std::string Path() const override { return original ? "Pool of " + original->Path() : "Pool"; }
    /// True once the pool or its original has been destroyed.
    bool IsNull() const { return !original; }
    engine::Ref<T> Original() const { return original; }
    const Core::IntrusiveList<T>& FreeList() const { return freeList; }
    const Core::IntrusiveList<T>& UsedList() const { return usedList; }

    int Capacity() const { return freeList.Count() + usedList.Count(); }
    /// Shrinking destroys free instances only, so it may stop short.
    void SetCapacity(int capacity) {
        while (Capacity() < capacity) NewInstance();
        while (Capacity() > capacity && freeList.Tail()) {
            T& instance = *freeList.Tail();
            freeList.Remove(instance);
            engine::Destroy(instance.Owner());
        }
    }
    void NewInstance() { Admit(*engine::Clone(*original)); }
    void Grow() {
        const int target = engine::RoundToInt(GrowFactor() * Capacity()) + MinimumGrowth();
        SetCapacity(std::max(target, Capacity() + 1));
    }

    /// Activates and hands out the instance that was freed last.
    T& Get() {
        if (!freeList.Tail()) Grow();
        T& instance = *freeList.Tail();
        freeList.Remove(instance);
        usedList.Add(instance);
        instance.Owner().SetActiveWithChildren(true);
        Member(instance).OnRequested();
        Member(instance).isUsed = true;
        return instance;
    }

    /// Ignores an instance that is free already.
    void Free(T& instance) {
        if (!std::exchange(Member(instance).isUsed, false)) return;
        Member(instance).OnFreed();
        instance.Owner().SetActiveWithChildren(false);
        usedList.Remove(instance);
        freeList.Add(instance);
    }

    /// Forgets an instance that is being destroyed.
    void OnDestroyed(T& instance) { (Member(instance).isUsed ? usedList : freeList).Remove(instance); }

    /// Destroys the free instances and lets go of the used ones.
    void Destroy() {
        if (IsNull()) return;
        original = nullptr;
        SetCapacity(0);
        freeList.Clear();
        usedList.Clear();
    }

private:
    struct Growth {
        int minimum = 8;
        float factor = 2;
    };

    static IPoolObject<T>& Member(T& instance) { return instance; }

    void Admit(T& instance) {
        freeList.Add(instance);
        IPoolObject<T>& member = instance;
        member.pool = this;
        member.instanceID = nextInstanceID++;
        member.isUsed = false;
        member.OnInstantiation();
        instance.Owner().SetActiveWithChildren(false);
    }

    engine::Ref<T> original;
    std::uint32_t nextInstanceID = 0;
    Core::IntrusiveList<T> freeList, usedList;
};

}  // namespace Qel::Pool
