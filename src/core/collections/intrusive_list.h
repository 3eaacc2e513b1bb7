#pragma once

#include <iterator>
#include <span>

#include "core/util/asserts.h"
#include "engine/scene/component.h"

/// The base of a component `T` that can be in one `IntrusiveList<T>` at a time. It must leave its list before it is
/// destroyed, or the list ends there.
template <class T>
class IntrusiveListNode : public engine::Component {
public:
    engine::Ref<T> previous, next;
};

namespace Qel::Core {

/// A list threaded through its components: traffic and widgets join and leave it every frame without allocating.
///
/// A walk reads a node's `next` after visiting it, so removing the node in hand ends the walk. A loop that removes
/// starts at `Head()` and takes `next` first.
template <class T>
class IntrusiveList {
public:
    class Iterator {
    public:
        explicit Iterator(engine::Ref<T> first) : node(first.Get()) {}
        T& operator*() const { return *node; }
        Iterator& operator++() {
            node = node->next.Get();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return !node; }

    private:
        T* node;  ///< Good for the frame, even if the loop's body destroys it.
    };

    /// A walk that can be kept from frame to frame. A step after the end starts again at the head.
    class Enumerator {
    public:
        explicit Enumerator(const IntrusiveList& list) : list(&list) {}
        bool MoveNext() {
            node = node ? node->next : list->head;
            return static_cast<bool>(node);
        }
        engine::Ref<T> Current() const { return node; }
        void Reset() { node = nullptr; }

    private:
        const IntrusiveList* list;
        engine::Ref<T> node;
    };

    IntrusiveList() = default;
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    engine::Ref<T> Head() const { return head; }
    engine::Ref<T> Tail() const { return tail; }
    int Count() const { return size; }
    Iterator begin() const { return Iterator(head); }
    std::default_sentinel_t end() const { return {}; }
    Enumerator GetEnumerator() const { return Enumerator(*this); }

    /// Appends a node that is in no list.
    void Add(T& item) {
        if (!(head && tail) && !Asserts::Assert(size == 0, "a node was destroyed while it was in a list")) Clear();
        item.previous = tail;
        item.next = nullptr;
        (tail ? tail->next : head) = item;
        tail = item;
        ++size;
    }

    /// False for a node that is in no list. Nothing tests that it is in this list and not in another.
    bool Remove(T& item) {
        if (head != &item && tail != &item && !item.previous && !item.next) return false;
        if (head == &item) head = item.next;
        if (tail == &item) tail = item.previous;
        if (item.previous) item.previous->next = item.next;
        if (item.next) item.next->previous = item.previous;
        item.previous = item.next = nullptr;
        --size;
        return true;
    }

    /// Unlinks every node, and destroys none.
    void Clear() {
        while (head) Remove(*head);
        while (tail) Remove(*tail);
        size = 0;
    }

    bool Contains(const T& item) const {
        for (const T& node : *this) {
            if (&node == &item) return true;
        }
        return false;
    }

    /// Throws `engine::Error` when the nodes don't fit from `arrayIndex` on.
    void CopyTo(std::span<engine::Ref<T>> array, int arrayIndex) const {
        auto place = static_cast<std::size_t>(arrayIndex);
        for (T& node : *this) {
            if (place >= array.size()) engine::Fail("{} nodes don't fit from {} in {}", size, arrayIndex, array.size());
            array[place++] = node;
        }
    }

    template <class Function>
    void ForEach(Function function) const {
        for (T& node : *this) function(node);
    }

private:
    engine::Ref<T> head, tail;
    int size = 0;
};

}  // namespace Qel::Core
