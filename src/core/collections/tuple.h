#pragma once

#include "engine/scene/object.h"

namespace Qel::Core {

/// Two values that content can write and a message can carry, compared member by member.
template <class A, class B>
struct Tuple {
    static void Describe(engine::TypeBuilder<Tuple>& type) {
        type.Field("First", &Tuple::First).Field("Second", &Tuple::Second);
    }

    A First{};
    B Second{};

    bool operator==(const Tuple&) const = default;
};

template <class A, class B>
using QelTuple = Tuple<A, B>;

}  // namespace Qel::Core
