#pragma once

#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace Qel::Core {

/// Last in, first out. `Peek` and `Pop` throw `engine::Error` when it is empty.
template <class T>
class ListStack {
public:
    int Count() const { return static_cast<int>(list.size()); }
    void Clear() { list.clear(); }
    void Push(T value) { list.push_back(std::move(value)); }

    const T& Peek() const {
        RequireItem();
        return list.back();
    }

    T Pop() {
        RequireItem();
        T top = std::move(list.back());
        list.pop_back();
        return top;
    }

private:
    void RequireItem() const {
        if (list.empty()) engine::Fail("The stack is empty");
    }

    std::vector<T> list;
};

}  // namespace Qel::Core
