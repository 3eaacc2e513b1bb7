#pragma once

#include <array>
#include <memory>
#include <utility>

#include "engine/assets/asset.h"
#include "engine/reflection/codec.h"
#include "engine/scene/component.h"

/// A type lists its fields and named methods once; loading, cloning, messages and wired calls all use that list.
/// The header declares `static void Describe(engine::TypeBuilder<Spinner>& type);` and the .cpp file has
///
///     ENGINE_TYPE(Spinner);
///
///     void Spinner::Describe(engine::TypeBuilder<Spinner>& type) {
///         type.Base<Prop>()
///             .Field("degreesPerSecond", &Spinner::degreesPerSecond)
///             .Method("OnReset", &Spinner::OnReset);
///     }
///
/// A type that adds nothing to its base needs no `Describe`. A plain structure that is a field's type has a
/// `Describe` and no `ENGINE_TYPE`.
namespace engine {

/// Picks one overload: `.Method("Add", Overload<int>(&Wallet::Add))`.
template <class... Args>
struct OverloadPicker {
    template <class Result, class Class>
    constexpr auto operator()(Result (Class::*method)(Args...)) const {
        return method;
    }
    template <class Result, class Class>
    constexpr auto operator()(Result (Class::*method)(Args...) const) const {
        return method;
    }
};
template <class... Args>
inline constexpr OverloadPicker<Args...> Overload;

namespace detail {

template <class T, class Callable, class... Args>
struct MethodThunk {
    static void Call(const MethodInfo& method, Object& target, const Value* arguments) {
        CallWith(method, static_cast<T&>(target), arguments, std::index_sequence_for<Args...>());
    }

    template <std::size_t... I>
    static void CallWith(const MethodInfo& method, T& self, [[maybe_unused]] const Value* arguments,
                         std::index_sequence<I...>) {
        const auto callable = method.member.As<Callable>();
        if constexpr (std::is_same_v<std::invoke_result_t<Callable, T&, Args...>, Task>) {
            self.StartTask(std::invoke(callable, self, arguments[I].As<std::remove_cvref_t<Args>>()...), method.name);
        } else if constexpr (std::is_member_pointer_v<Callable>) {
            (void)(self.*callable)(arguments[I].As<std::remove_cvref_t<Args>>()...);
        } else {
            (void)callable(self, arguments[I].As<std::remove_cvref_t<Args>>()...);
        }
    }

    static MethodInfo Make(Name name, Callable callable) {
        return {name, Parameters<Args...>(), ErasedMember(callable), Call};
    }
};

template <class T>
void RunDescribe(void (*describe)(TypeBuilder<T>&), TypeInfo& info, std::vector<FieldInfo::Upcast> upcasts = {}) {
    TypeBuilder<T> builder(info, std::move(upcasts));
    describe(builder);
}

/// The class whose `Describe` a type has: its own, or the nearest base's.
template <class T>
T* DescribingClass(void (*)(TypeBuilder<T>&));

/// Runs the `Describe` that `Source` has on a type that is built from a `T`.
template <class T, class Source>
void DescribeThrough(TypeInfo& info, std::vector<FieldInfo::Upcast> upcasts) {
    using Describer = std::remove_pointer_t<decltype(DescribingClass(&Source::Describe))>;
    if constexpr (!std::is_base_of_v<Object, T> && !std::is_same_v<Describer, T>) {
        upcasts.push_back([](void* whole) -> void* { return static_cast<Describer*>(static_cast<T*>(whole)); });
    }
    RunDescribe(&Source::Describe, info, std::move(upcasts));
}

void DeclareComponent(TypeInfo& info);

/// Which of the per-frame callbacks `T` overrides: the engine calls only those.
template <class T>
constexpr std::array<bool, kPhaseCount> PhasesRunBy() {
    using Untouched = void (Component::*)();
    return {!std::is_same_v<decltype(&T::OnPhysicsStep), Untouched>, !std::is_same_v<decltype(&T::OnFrame), Untouched>,
            !std::is_same_v<decltype(&T::OnAfterFrame), Untouched>};
}

template <class T>
bool RegisterType(std::string_view qualifiedName) {
    TypeInfo& info = DeclareType(typeid(T), qualifiedName);
    info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Component, T>) {
        DeclareComponent(info);
        info.runsIn = PhasesRunBy<T>();
    } else {
        static_assert(std::is_base_of_v<Asset, T>, "only components and assets are registered");
        info.family = TypeInfo::Family::Asset;
    }
    DescribeThrough<T, T>(info, {});
    return true;
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, std::vector<FieldInfo::Upcast> upcasts) : info(info), upcasts(std::move(upcasts)) {}

    /// Takes over everything that a base declared. Call it first.
    template <class Parent>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<Parent, T>);
        detail::DescribeThrough<T, Parent>(info, upcasts);
        return *this;
    }

    /// Content sets the field before any callback, and a clone gets a copy.
    template <class Member, class Class>
    TypeBuilder& Field(Name name, Member Class::*member) {
        return AddField(name, static_cast<Member T::*>(member), {});
    }

    /// `onChanged` runs after a wired call or a clip has set the field, never at loading.
    template <class Member, class Class, class HookClass>
    TypeBuilder& Field(Name name, Member Class::*member, void (HookClass::*onChanged)()) {
        using Hook = void (HookClass::*)();
        return AddField(name, static_cast<Member T::*>(member), detail::MethodThunk<T, Hook>::Make(name, onChanged));
    }

    /// Makes a method reachable by messages, wired calls and delayed calls. Overloads may share a name. A method that
    /// gives a `Task` is started on the component, under this name.
    template <class Result, class Class, class... Args>
    TypeBuilder& Method(Name name, Result (Class::*method)(Args...)) {
        return AddMethod<decltype(method), Args...>(name, method);
    }
    template <class Result, class Class, class... Args>
    TypeBuilder& Method(Name name, Result (Class::*method)(Args...) const) {
        return AddMethod<decltype(method), Args...>(name, method);
    }
    /// For a lambda without captures that takes the object first: `[](Wallet& self, int n) { self.Add(n, true); }`.
    template <class Lambda>
    requires std::is_class_v<Lambda> TypeBuilder& Method(Name name, Lambda lambda) {
        return AddFunction(name, +lambda);
    }

    /// Lower runs earlier, in every phase. The default is 0.
    TypeBuilder& ScriptOrder(int order) {
        info.scriptOrder = order;
        return *this;
    }

private:
    template <class Member>
    static void* Locate(const ErasedMember& member, void* owner) {
        using Root = std::conditional_t<std::is_base_of_v<Object, T>, Object, T>;
        return &(static_cast<T*>(static_cast<Root*>(owner))->*member.As<Member T::*>());
    }

    template <class Member>
    TypeBuilder& AddField(Name name, Member T::*member, MethodInfo onChanged) {
        info.Add(FieldInfo{name, &CodecOf<Member>(), ErasedMember(member), Locate<Member>, upcasts, onChanged});
        return *this;
    }

    template <class Callable, class... Args>
    TypeBuilder& AddMethod(Name name, Callable callable) {
        info.Add(detail::MethodThunk<T, Callable, Args...>::Make(name, callable));
        return *this;
    }

    template <class Result, class Self, class... Args>
    TypeBuilder& AddFunction(Name name, Result (*function)(Self&, Args...)) {
        return AddMethod<decltype(function), Args...>(name, function);
    }

    TypeInfo& info;
    std::vector<FieldInfo::Upcast> upcasts;
};

template <class T>
const TypeInfo& StructureType() {
    static const TypeInfo kInfo = [] {
        TypeInfo info;
        info.name = info.qualifiedName = ReadableName(typeid(T));
        detail::DescribeThrough<T, T>(info, {});
        return info;
    }();
    return kInfo;
}

}  // namespace engine

/// Registers a component or an asset type, in a .cpp file. Content names it as written here, less its namespaces, so
/// an alias of a template registers under the alias.
#define ENGINE_TYPE(Type) ENGINE_AT_START_UP(::engine::detail::RegisterType<Type>(#Type))
