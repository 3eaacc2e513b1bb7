/*
 * Turns the content nodes that describe an event's wiring into `WiredCall` records, and later runs
 * or remaps those records. `ReadWiredCalls` flattens lists and gives each map to a `CallReader`,
 * which settles the target first, because members are looked up on the target's type. The reader
 * then matches the member with either the constant under `with` or the arguments that the event
 * will pass. `Run` repeats none of these checks: its casts and its use of `arguments[0]` rest on
 * what the reader has refused.
 */
#include "engine/scene/wired_call.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/reflection/describe.h"

namespace engine {

namespace {

using Parameters = std::span<const ParameterInfo>;

/// As content writes a parameter to choose an overload: "Add(int)".
std::string TypeWord(const ParameterInfo& parameter) {
    // `ReadCall` compares these words with the content's text, so changing one changes which
    // written signatures match.
    switch (parameter.kind) {
        case ValueKind::Long: return "long";
        case ValueKind::Text: return "string";
        case ValueKind::Reference: return TypeOf(*parameter.type).name;
        default: return ReadableName(*parameter.type);
    }
}

// The words are joined with a comma and a space, and content must match that exactly: "Move(int,
// string)" selects an overload, "Move(int,string)" doesn't.
std::string Signature(const MethodInfo& method) {
    std::vector<std::string> words;
    for (const ParameterInfo& parameter : method.parameters) words.push_back(TypeWord(parameter));
    return fmt::format("{}({})", method.name.Text(), Join(words, ", "));
}

/// What a constant looks like, before any parameter has a say.
ValueKind ApparentKind(const Node& constant) {
    if (constant.IsNull() || constant.IsMap()) return ValueKind::Reference;
    // Two items make a Vector2; a list of any other length counts as a Vector3, and reading it
    // decides whether it is one.
    if (constant.IsList()) return constant.Items().size() == 2 ? ValueKind::Vector2 : ValueKind::Vector3;
    const std::string& text = constant.Text();
    // Must come before the literals are tried, so that a quoted "12" or "true" stays text.
    if (constant.IsQuoted()) return ValueKind::Text;
    if (text == "true" || text == "false") return ValueKind::Bool;
    // The narrowest number type is tried first: 7 is an Int, though it would parse as a Float too.
    if (ParseInt(text)) return ValueKind::Int;
    if (ParseLong(text)) return ValueKind::Long;
    if (ParseDouble(text)) return ValueKind::Float;
    // Zero means that the text begins with one of these characters; empty text gives `npos`, and
    // so counts as Text.
    return text.find_first_of("$~./") == 0 ? ValueKind::Reference : ValueKind::Text;
}

// Serves messages, for which no parameter names the wanted type, so that the look of the constant
// alone decides.
Value ReadUntypedConstant(const Node& constant, Loader& loader) {
    switch (ApparentKind(constant)) {
        case ValueKind::Bool: return constant.AsBool();
        case ValueKind::Int: return constant.AsInt();
        case ValueKind::Long: return constant.AsLong();
        case ValueKind::Float: return constant.AsFloat();
        case ValueKind::Vector2: return detail::ReadValue<Vec2>(constant, loader);
        case ValueKind::Vector3: return detail::ReadValue<Vec3>(constant, loader);
        case ValueKind::Reference: return loader.Resolve(constant, TypeQuery::Of<Object>());
        default: return constant.Text();
    }
}

/// Negative when the method can't take the event's arguments.
int SuitabilityForEvent(const MethodInfo& method, Parameters arguments) {
    // A method may take fewer arguments than the event passes; only the leading ones are matched.
    if (method.parameters.size() > arguments.size()) return -1;
    // Scores grow with the number of parameters: two converted ones make 4 and beat a single exact
    // one with 3. A method without parameters scores 0, which still suits.
    int score = 0;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const ParameterInfo &given = arguments[i], &wanted = method.parameters[i];
        const bool same = *given.type == *wanted.type;
        // Kind `Other` lumps different types together, so equal kinds prove nothing there and the
        // types themselves must match.
        if (!Converts(given.kind, wanted.kind) || (given.kind == ValueKind::Other && !same)) return -1;
        score += same ? 3 : 2;
    }
    return score;
}

class CallReader {
public:
    CallReader(const Node& node, Loader& loader, Parameters eventArguments)
        : node(node), loader(loader), eventArguments(eventArguments), constant(node.Find("with")) {}

    WiredCall Read() {
        node.AllowOnly({"target", "call", "set", "send", "broadcast", "with"});
        const Node* targetNode = node.Find("target");
        // Only the six known keys get this far, so whatever is neither `target` nor `with` is an
        // operation, and there must be exactly one. With all of `target`, `call` and `with`, 3 ==
        // 1 + 1 + 1; `call` beside `set` gives 2 against 1.
        if (node.Entries().size() != 1u + (targetNode != nullptr) + (constant != nullptr)) {
            node.Fail("a wired call needs one of call, set, send and broadcast");
        }
        call.target = targetNode ? loader.Resolve(*targetNode, TypeQuery::Of<Object>()) : &loader.Subject();
        if (!call.target) node.Fail("the target is empty");

        // The count above lets just one of these four run. `ReadCall` sets no operation, since
        // `Call` is the default.
        if (const Node* method = node.Find("call")) ReadCall(*method);
        if (const Node* field = node.Find("set")) ReadSet(*field);
        if (const Node* message = node.Find("send")) ReadMessage(*message, WiredCall::Operation::Send);
        if (const Node* message = node.Find("broadcast")) ReadMessage(*message, WiredCall::Operation::Broadcast);
        return call;
    }

private:
    /// A scene object stands for whichever one of its components has the member.
    template <class HasMember>
    void NarrowTarget(const Node& member, HasMember hasMember) {
        // The target's own type goes first; components are searched only if it lacks the member.
        if (hasMember(call.target->Type())) return;
        Component* holder = nullptr;
        if (const Ref<SceneObject> object = call.target.As<SceneObject>()) {
            for (const auto& component : object->Components()) {
                if (!hasMember(component->Type())) continue;
                // A second holder is an error even if it has the same type as the first, as
                // picking either would depend on component order.
                if (holder) {
                    member.Fail("both {} and {} have '{}': name one, as in {}:{}", holder->Type().name,
                                component->Type().name, member.Text(), object->Name(), holder->Type().name);
                }
                holder = component.get();
            }
        }
        if (!holder) member.Fail("{} has no '{}' to {}", call.target->Path(), member.Text(), member.Key());
        call.target = holder;
    }

    void ReadCall(const Node& written) {
        const std::string& text = written.Text();
        // "Add(int)" gives "Add"; without a parenthesis `find` returns `npos`, and the whole text
        // is the name.
        const Name name = text.substr(0, text.find('('));
        NarrowTarget(written, [&](const TypeInfo& type) { return type.HasMethod(name); });

        std::vector<const MethodInfo*> overloads;
        std::vector<std::string> signatures;
        // A bare name admits all its overloads, a written signature only the one that equals it.
        // The signatures of all are kept for the error message.
        for (const MethodInfo& method : call.target->Type().methods) {
            if (method.name != name) continue;
            signatures.push_back(Signature(method));
            if (text == name.Text() || text == signatures.back()) overloads.push_back(&method);
        }
        call.method = constant ? ChooseForConstant(overloads) : ChooseForEvent(overloads);
        if (!call.method) written.Fail("the arguments of '{}' suit none of {}", text, Join(signatures, ", "));
    }

    // Of equal scores the first in the type's method list wins. The best score may still be -1,
    // when no overload suits.
    const MethodInfo* ChooseForEvent(const std::vector<const MethodInfo*>& overloads) const {
        const auto score = [&](const MethodInfo* method) { return SuitabilityForEvent(*method, eventArguments); };
        const auto best = std::ranges::max_element(overloads, {}, score);
        return best != overloads.end() && score(*best) >= 0 ? *best : nullptr;
    }

    const MethodInfo* ChooseForConstant(std::vector<const MethodInfo*> overloads) {
        // One parameter takes the whole constant, even a list; several need a list with exactly
        // one item for each. A parameter without a `read` function can't come from content.
        std::erase_if(overloads, [&](const MethodInfo* method) {
            const std::size_t count = method->parameters.size();
            return count == 0 || (count > 1 && (!constant->IsList() || constant->Items().size() != count)) ||
                   !std::ranges::all_of(method->parameters, &ParameterInfo::read);
        });
        const ValueKind apparent = ApparentKind(*constant);
        // Puts exact matches first, then convertible ones, then the rest, which may still read
        // successfully. The constant 5 tries "Add(int)" before "Add(float)". Only the first
        // parameter is compared.
        std::ranges::stable_sort(overloads, {}, [&](const MethodInfo* method) {
            const ValueKind wanted = method->parameters[0].kind;
            return wanted == apparent ? 0 : Converts(apparent, wanted) ? 1 : 2;
        });

        std::exception_ptr firstError;
        for (const MethodInfo* method : overloads) {
            try {
                // Assigned only if every parameter could be read, so a failed overload leaves no
                // constants behind.
                call.constants = ReadConstants(method->parameters);
                return method;
            } catch (const ContentError&) {
                if (!firstError) firstError = std::current_exception();
            }
        }
        // Reports the error of the best-ranked overload. Null is returned only if the filter left
        // nothing to try.
        if (firstError) std::rethrow_exception(firstError);
        return nullptr;
    }

    std::vector<Value> ReadConstants(Parameters parameters) const {
        std::vector<Value> values;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // The filter in `ChooseForConstant` has matched the item count, which keeps this index
            // in range.
            values.push_back(parameters[i].read(parameters.size() == 1 ? *constant : constant->Items()[i], loader));
        }
        return values;
    }

    void ReadSet(const Node& written) {
        const Name name = written.Text();
        NarrowTarget(written, [&](const TypeInfo& type) { return type.FindField(name) != nullptr; });
        call.operation = WiredCall::Operation::Set;
        call.field = call.target->Type().FindField(name);
        const FieldCodec& codec = *call.field->codec;
        if (!codec.set) written.Fail("'{}' is no plain value, and can't be set", written.Text());
        if (constant) {
            // Without a constant, `Run` will take the event's first argument, so that one must
            // exist and convert.
            call.constants = {codec.readValue(*constant, loader)};
        } else if (eventArguments.empty() || !Converts(eventArguments[0].kind, codec.kind)) {
            written.Fail("the event has no argument that suits '{}': give one under 'with'", written.Text());
        }
    }

    void ReadMessage(const Node& written, WiredCall::Operation operation) {
        // Messages go to scene objects, so a component is replaced by its owner. The check that
        // follows is what permits the casts in `Run`.
        if (const Ref<Component> component = call.target.As<Component>()) call.target = component->Owner();
        if (!call.target.As<SceneObject>())
            written.Fail("{} is no scene object, and gets no messages", call.target->Path());
        call.operation = operation;
        call.message = written.Text();
        if (!AnyTypeHandles(call.message)) written.Fail("no type handles '{}'", written.Text());
        if (constant) call.constants = {ReadUntypedConstant(*constant, loader)};
    }

    const Node& node;
    Loader& loader;
    Parameters eventArguments;
    const Node* constant;
    WiredCall call;
};

}  // namespace

// Calls itself for list items, so [a, [b, c]] becomes a, b, c in that order.
std::vector<WiredCall> ReadWiredCalls(const Node& node, Loader& loader, Parameters eventArguments) {
    if (node.IsMap()) return {CallReader(node, loader, eventArguments).Read()};
    std::vector<WiredCall> calls;
    for (const Node& item : node.Items()) {
        std::ranges::move(ReadWiredCalls(item, loader, eventArguments), std::back_inserter(calls));
    }
    return calls;
}

void WiredCall::Run(Object& liveTarget, std::span<const Value> eventArguments) const {
    // Constants replace the event's arguments altogether; the two are never mixed.
    const std::span<const Value> arguments = constants ? std::span<const Value>(*constants) : eventArguments;
    switch (operation) {
        case Operation::Call: method->Call(liveTarget, arguments); break;
        case Operation::Set: field->Set(liveTarget, arguments[0]); break;
        case Operation::Send:
            static_cast<SceneObject&>(liveTarget).Send(message, arguments.empty() ? Value() : arguments[0]);
            break;
        case Operation::Broadcast:
            static_cast<SceneObject&>(liveTarget).Broadcast(message, arguments.empty() ? Value() : arguments[0]);
            break;
    }
}

void WiredCall::Remap(const CloneMap& map) {
    engine::Remap(target, map);
    if (!constants) return;
    for (Value& value : *constants) {
        // Only references to something that was cloned change; those to objects outside the copied
        // tree stay as they are.
        if (value.Kind() != ValueKind::Reference) continue;
        if (Object* clone = map.Find(value.As<Object*>())) value = clone;
    }
}

}  // namespace engine
