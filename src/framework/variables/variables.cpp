/*
 * Holds the bodies of the variable and reference templates, reads references from content and
 * changes the current state. A reference gives its constant or asks its variable, depending on
 * `UseConstant`, while writes go to the variable. As the template bodies are here and not in the
 * header, another value type needs its own explicit instantiations below, for the variable, the
 * reference and `ReadContent`. It also needs its variable registered with `ENGINE_TYPE`.
 */
#include "framework/variables/variables.h"

#include "engine/reflection/describe.h"
#include "framework/variables/states.h"

namespace {

// Unsigned, like the hashes it multiplies, so that a large product wraps instead of overflowing a
// signed integer, which would be undefined.
constexpr std::uint32_t kHashFactor = 397;

template <class T>
std::uint32_t HashOf(const T& value) {
    // Where `std::size_t` has 64 bits, the cast keeps the lower 32.
    return static_cast<std::uint32_t>(std::hash<T>()(value));
}

// Chosen over the general overload for references. It hashes the identity of the object and not
// its contents, and null gives 0 without being followed.
template <class T>
std::uint32_t HashOf(const engine::Ref<T>& object) {
    return object ? HashOf(object->InstanceId()) : 0;
}

}  // namespace

template <class T>
void BaseGenericVariable<T>::Describe(engine::TypeBuilder<BaseGenericVariable>& type) {
    type.Field("DeveloperDescription", &BaseGenericVariable::DeveloperDescription)
        .Field("Value", &BaseGenericVariable::Value)
        .Method("Set", &BaseGenericVariable::Set);
}

// Mixes in the instance id because `Equals` compares identity: two variables of equal value should
// rarely share a hash. With an id hash of 2 and a value hash of 5 the result is (2 * 397) ^ 5 =
// 799. The value counts too, so `Set` changes the hash; don't change a variable while it is a key
// in a hashed container.
template <class T>
int BaseGenericVariable<T>::GetHashCode() const {
    return static_cast<int>((HashOf(InstanceId()) * kHashFactor) ^ HashOf(Value));
}

template <class T, class U>
void GenericReference<T, U>::Describe(engine::TypeBuilder<GenericReference>& type) {
    type.Field("UseConstant", &GenericReference::UseConstant)
        .Field("ConstantValue", &GenericReference::ConstantValue)
        .Field("Variable", &GenericReference::Variable);
}

template <class T, class U>
T GenericReference<T, U>::Value() const {
    // The constant wins even when a variable is linked.
    if (UseConstant) return ConstantValue;
    if (Variable) return Variable->Value;
    engine::LogError("A reference is read that has no {}", engine::TypeOf(typeid(U)).name);
    // For a string this is the empty one, for a bool false.
    return {};
}

// Const because the shared variable changes and not the reference. Every other reference linked to
// that variable reads the new value too.
template <class T, class U>
void GenericReference<T, U>::Set(T value) const {
    if (Variable) {
        Variable->Set(std::move(value));
    } else {
        engine::LogError("A reference is written that has no {}", engine::TypeOf(typeid(U)).name);
    }
}

// Covers the constant, the flag and the variable whichever is in use, as `operator==` compares all
// three. With hashes of 5 for the constant and 1 for the flag, and no variable, it gives (5 ^ 397)
// * 397 = 155624. A linked variable adds its own hash, so this one changes with that variable's
// value.
template <class T, class U>
int GenericReference<T, U>::GetHashCode() const {
    const std::uint32_t hash = (HashOf(ConstantValue) ^ (HashOf(UseConstant) * kHashFactor)) * kHashFactor;
    return static_cast<int>(hash) ^ (Variable ? Variable->GetHashCode() : 0);
}

template <class T, class U>
void ReadContent(const engine::Node& node, engine::Loader& loader, GenericReference<T, U>& reference) {
    if (node.IsMap()) return engine::StructureType<GenericReference<T, U>>().ReadFields(node, loader, &reference);
    // Quotes are the way to write a constant text that begins with a dollar sign: `$run/distance`
    // links a variable, while the same text in quotes is a constant. The member that is not chosen
    // keeps what it had.
    reference.UseConstant = node.IsQuoted() || !node.Text().starts_with('$');
    if (reference.UseConstant) {
        engine::Read(node, loader, reference.ConstantValue);
    } else {
        engine::Read(node, loader, reference.Variable);
    }
}

template class BaseGenericVariable<bool>;
template class BaseGenericVariable<int>;
template class BaseGenericVariable<std::int64_t>;
template class BaseGenericVariable<float>;
template class BaseGenericVariable<double>;
template class BaseGenericVariable<std::string>;
template class BaseGenericVariable<engine::Ref<engine::SceneObject>>;

template struct GenericReference<bool>;
template struct GenericReference<int>;
template struct GenericReference<std::int64_t>;
template struct GenericReference<float>;
template struct GenericReference<double>;
template struct GenericReference<std::string>;
template struct GenericReference<engine::Ref<engine::SceneObject>>;
// `PlayerPrefsKeyVariable` derives from `StringVariable`, so its base is already instantiated
// above, but a reference to it is a type of its own.
template struct GenericReference<std::string, PlayerPrefsKeyVariable>;

template void ReadContent(const engine::Node&, engine::Loader&, BoolReference&);
template void ReadContent(const engine::Node&, engine::Loader&, IntReference&);
template void ReadContent(const engine::Node&, engine::Loader&, LongReference&);
template void ReadContent(const engine::Node&, engine::Loader&, FloatReference&);
template void ReadContent(const engine::Node&, engine::Loader&, DoubleReference&);
template void ReadContent(const engine::Node&, engine::Loader&, StringReference&);
template void ReadContent(const engine::Node&, engine::Loader&, GameObjectReference&);
template void ReadContent(const engine::Node&, engine::Loader&, PlayerPrefsKeyReference&);

ENGINE_TYPE(BoolVariable);
ENGINE_TYPE(IntVariable);
ENGINE_TYPE(LongVariable);
ENGINE_TYPE(FloatVariable);
ENGINE_TYPE(DoubleVariable);
ENGINE_TYPE(StringVariable);
ENGINE_TYPE(GameObjectVariable);
ENGINE_TYPE(PlayerPrefsKeyVariable);
ENGINE_TYPE(StateVariable);
ENGINE_TYPE(StateReference);
ENGINE_TYPE(StateManager);

void StateReference::Describe(engine::TypeBuilder<StateReference>& type) {
    type.Field("Value", &StateReference::Value);
}

void StateManager::Describe(engine::TypeBuilder<StateManager>& type) {
    type.Field("State", &StateManager::State)
        .Field("OnStateChanged", &StateManager::OnStateChanged)
        .Method("SetState", &StateManager::SetState);
}

void StateManager::SetState(engine::Ref<StateVariable> enumState) {
    // Stored before it is announced, so that a listener that calls `GetState` gets the new state.
    State->Value = enumState;
    OnStateChanged.Invoke(enumState);
}
