/*
 * Holds the registry of described types and carries out what their descriptions allow. At start-up
 * `DeclareType` makes an entry and the two `Add` overloads fill it; afterwards a type is found by
 * written name or by `type_info`, and its fields and methods by name. Field work goes through
 * `AddressIn` to a codec, method calls through a thunk that knows the real types. Both rely on the
 * caller passing an instance of the described type.
 */
#include "engine/reflection/type_info.h"

#include <algorithm>
#include <map>
#include <set>
#include <typeindex>
#include <unordered_map>

#include "engine/base/text.h"
#include "engine/reflection/describe.h"

namespace engine {

namespace {

struct Registry {
    // Rehashing leaves the elements of an `unordered_map` in place, so the pointers in
    // `byShortName` and the references given out stay valid as types are added.
    std::unordered_map<std::type_index, TypeInfo> types;
    std::multimap<std::string, const TypeInfo*, std::less<>> byShortName;
    std::map<std::uint64_t, std::string> excusedUnheard;  ///< By the name's hash.
    std::set<std::string> excusedUnsent;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string_view WithoutNamespaces(std::string_view name) {
    // Cutting at `<` keeps the search out of template arguments: "game::List<ui::Item>" becomes
    // "List<ui::Item>", not "Item>".
    const std::size_t colons = name.substr(0, name.find('<')).rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

bool SameParameters(const MethodInfo& a, const MethodInfo& b) {
    return std::ranges::equal(a.parameters, b.parameters,
                              [](const auto& x, const auto& y) { return *x.type == *y.type; });
}

/// Taking an argument beats dropping it, unless it is nothing; taking it as it is beats converting it.
int Suitability(const MethodInfo& method, std::span<const Value> arguments) {
    int score = 0;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const ValueKind given = arguments[i].Kind();
        // For the arguments (Int, None), a method taking an Int and a Reference scores 3 - 1 = 2,
        // while one taking just the Int scores 3 and wins. Indexing is within bounds because
        // `FindMethod` asks `Accepts` first.
        score += given == ValueKind::None ? -1 : given == method.parameters[i].kind ? 3 : 2;
    }
    return score;
}

}  // namespace

bool MethodInfo::Accepts(std::span<const Value> arguments) const {
    if (arguments.size() < parameters.size()) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!parameters[i].accepts(arguments[i])) return false;
    }
    return true;
}

void MethodInfo::Call(Object& target, std::span<const Value> arguments) const {
    // The thunk gets a bare pointer and indexes it once per parameter, so too short a list has to
    // stop here. Whether the values fit is a question for `Accepts`, not asked again here.
    if (arguments.size() < parameters.size()) Fail("{} takes {} arguments", name.Text(), parameters.size());
    thunk(*this, target, arguments.data());
}

void* FieldInfo::AddressIn(void* instance) const {
    // The steps run from the whole structure towards the base that declares the field, each
    // starting at the address the last one gave. For an `Object` type the list is empty and
    // `locate` does the cast.
    for (const Upcast upcast : upcasts) instance = upcast(instance);
    return locate(member, instance);
}

Value FieldInfo::Get(const Object& object) const {
    if (!codec->get) Fail("the field {} is no plain value", name.Text());
    return codec->get(AddressIn(const_cast<Object*>(&object)));
}

void FieldInfo::Set(Object& object, const Value& value) const {
    if (!codec->set) Fail("the field {} is no plain value", name.Text());
    codec->set(AddressIn(&object), value);
    // The hook comes after the write, so it sees the new value. `ReadFields` and `CopyFields` use
    // the codec directly and so leave it silent.
    if (onChanged.thunk) onChanged.Call(object);
}

const FieldInfo* TypeInfo::FindField(Name fieldName) const {
    const auto found = std::ranges::find(fields, fieldName, &FieldInfo::name);
    return found == fields.end() ? nullptr : &*found;
}

bool TypeInfo::HasMethod(Name methodName) const {
    return std::ranges::find(methods, methodName, &MethodInfo::name) != methods.end();
}

const MethodInfo* TypeInfo::FindMethod(Name methodName, std::span<const Value> arguments) const {
    const MethodInfo* best = nullptr;
    for (const MethodInfo& method : methods) {
        if (method.name != methodName || !method.Accepts(arguments)) continue;
        // On a tie the method declared earlier stays, since a later one needs a strictly higher
        // score.
        if (!best || Suitability(method, arguments) > Suitability(*best, arguments)) best = &method;
    }
    return best;
}

void TypeInfo::ReadFields(const Node& node, Loader& loader, void* instance) const {
    for (const Node& entry : node.Entries()) {
        const FieldInfo* field = FindField(entry.Key());
        if (!field) {
            std::vector<std::string> known;
            for (const FieldInfo& other : fields) known.push_back(other.name.String());
            entry.Fail("{} has no field '{}' (it has: {})", name, entry.Key(), Join(known, ", "));
        }
        // Reading through the codec also serves lists and structures, which have no `set`.
        field->codec->read(entry, loader, field->AddressIn(instance));
    }
}

void TypeInfo::CopyFields(void* to, const void* from) const {
    for (const FieldInfo& field : fields)
        field.codec->copy(field.AddressIn(to), field.AddressIn(const_cast<void*>(from)));
}

void TypeInfo::RemapFields(void* instance, const CloneMap& map) const {
    for (const FieldInfo& field : fields) field.codec->remap(field.AddressIn(instance), map);
}

void TypeInfo::Add(FieldInfo field) {
    // The replacement goes to the end, so redeclaring a base's field also changes its place in the
    // order. Adding can move the elements, so pointers from `FindField` or `FindMethod` must not
    // be kept across it.
    std::erase_if(fields, [&](const FieldInfo& other) { return other.name == field.name; });
    fields.push_back(std::move(field));
}

void TypeInfo::Add(MethodInfo method) {
    // The same name with other parameter types stays beside this one as an overload.
    std::erase_if(methods,
                  [&](const MethodInfo& other) { return other.name == method.name && SameParameters(other, method); });
    methods.push_back(method);
}

std::vector<const TypeInfo*> RegisteredTypes() {
    std::vector<const TypeInfo*> types;
    for (const auto& [name, type] : TheRegistry().byShortName) {
        // An alias is filed under a key that differs from `type->name`, so it does not list its
        // type a second time.
        if (type->create && name == type->name) types.push_back(type);
    }
    return types;
}

bool AnyTypeHandles(Name message) {
    return std::ranges::any_of(RegisteredTypes(), [&](const TypeInfo* type) { return type->HasMethod(message); });
}

bool ExcuseUnheard(std::initializer_list<std::string_view> messages) {
    for (const std::string_view message : messages) TheRegistry().excusedUnheard.emplace(Name(message).Hash(), message);
    return true;
}

bool IsExcusedUnheard(Name message) {
    return TheRegistry().excusedUnheard.contains(message.Hash());
}

std::vector<std::string> ExcusedUnheard() {
    std::vector<std::string> names;
    for (const auto& [hash, name] : TheRegistry().excusedUnheard) names.push_back(name);
    // The map is ordered by hash, so the names need sorting here.
    std::ranges::sort(names);
    return names;
}

bool ExcuseUnsent(std::initializer_list<std::string_view> methods) {
    for (const std::string_view method : methods) TheRegistry().excusedUnsent.emplace(method);
    return true;
}

std::vector<std::string> ExcusedUnsent() {
    return {TheRegistry().excusedUnsent.begin(), TheRegistry().excusedUnsent.end()};
}

const TypeInfo* FindType(std::string_view name) {
    const auto [first, last] = TheRegistry().byShortName.equal_range(WithoutNamespaces(name));
    // Decided before the leading colons go: "::Door" must match the qualified name "Door" exactly,
    // while plain "Door" may also find "game::Door".
    const bool qualified = WithoutNamespaces(name) != name;
    if (name.starts_with("::")) name.remove_prefix(2);

    const TypeInfo* found = nullptr;
    for (auto entry = first; entry != last; ++entry) {
        const TypeInfo* type = entry->second;
        if (!type->create || (qualified && type->qualifiedName != name)) continue;
        if (found) Fail("'{}' may be {} or {}", name, found->qualifiedName, type->qualifiedName);
        found = type;
    }
    return found;
}

const TypeInfo& TypeOf(const std::type_info& type) {
    // Asking about an unknown type adds an entry for it, but not to `byShortName`, so `FindType`
    // does not see it.
    const auto [entry, isNew] = TheRegistry().types.try_emplace(type);
    if (isNew) entry->second.name = entry->second.qualifiedName = ReadableName(type);
    return entry->second;
}

TypeInfo& detail::DeclareType(const std::type_info& type, std::string_view writtenName) {
    Registry& registry = TheRegistry();
    const auto [entry, isNew] = registry.types.try_emplace(type);
    TypeInfo& info = entry->second;
    const std::string shortName(WithoutNamespaces(writtenName));
    if (isNew) {
        const std::string realName = ReadableName(type);
        info.name = shortName;
        // If `Spinner` is written inside a namespace and the real name is "game::Spinner", the
        // short forms agree and the real name is kept. An alias of a template differs from its
        // real name, so the written one stands.
        info.qualifiedName = WithoutNamespaces(realName) == shortName ? realName : std::string(writtenName);
    }
    // A second alias of one type is another name for it.
    if (isNew || shortName != info.name) registry.byShortName.emplace(shortName, &info);
    return info;
}

}  // namespace engine
