/*
 * Delivers a message to a list of targets that handlers may change during the delivery. `Invoke`
 * counts nested deliveries in `deliveryDepth`. Removals only record indices, and
 * `ApplyRemovalsIfIdle` erases them once the depth is back to 0. Until then no removal shifts an
 * element, so recorded indices and the loops of outer deliveries stay valid.
 */
#include "core/objects/signal.h"

#include <algorithm>

#include "engine/assets/content_check.h"
#include "engine/reflection/describe.h"

namespace Qel::Core {

void SignalTarget::Describe(engine::TypeBuilder<SignalTarget>& type) {
    type.Field("gameObject", &SignalTarget::gameObject).Field("method", &SignalTarget::method);
}

void Signal::Describe(engine::TypeBuilder<Signal>& type) {
    type.Field("targets", &Signal::targets).Field("argType", &Signal::argType);
}

void ReadContent(const engine::Node& node, engine::Loader& loader, Signal& signal) {
    if (node.IsList()) {
        // Three forms are accepted: a list of targets, a single target recognised by its "method"
        // key, or the signal's own fields.
        engine::Read(node, loader, signal.targets);
    } else if (node.Find("method")) {
        signal.targets.assign(1, {});
        engine::Read(node, loader, signal.targets.front());
    } else {
        engine::StructureType<Signal>().ReadFields(node, loader, &signal);
    }
    for (const SignalTarget& target : signal.targets) engine::NoteSentByContent(target.method, node);
}

Signal& Signal::operator=(const Signal& other) {
    targets = other.targets;
    argType = other.argType;
    // Pending removals belong to the copied list and come along with it. `deliveryDepth` stays, as
    // it counts this signal's own deliveries; if one is running, the removals wait for its end.
    indicesToRemove = other.indicesToRemove;
    ApplyRemovalsIfIdle();
    return *this;
}

void Signal::Invoke(const engine::Value& value) {
    ++deliveryDepth;
    // By index and by copy, as a handler may grow the list or assign a shorter one.
    for (std::size_t i = 0, count = targets.size(); i < std::min(count, targets.size()); ++i) {
        const SignalTarget target = targets[i];
        if (target.gameObject) target.gameObject->Send(target.method, value);
    }
    --deliveryDepth;
    ApplyRemovalsIfIdle();
}

void Signal::AddTarget(engine::Ref<engine::SceneObject> gameObject, engine::Name method) {
    // Appending keeps the indices already waiting for removal correct.
    targets.push_back({gameObject, method});
}

template <class Predicate>
void Signal::RemoveWhere(Predicate matches) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (matches(targets[i])) indicesToRemove.push_back(i);
    }
    ApplyRemovalsIfIdle();
}

void Signal::RemoveTarget(engine::Ref<engine::SceneObject> gameObject, engine::Name method) {
    RemoveWhere([&](const SignalTarget& target) { return target.gameObject == gameObject && target.method == method; });
}

void Signal::RemoveTarget(engine::Ref<engine::SceneObject> gameObject) {
    RemoveWhere([&](const SignalTarget& target) { return target.gameObject == gameObject; });
}

void Signal::RemoveAllTargets() {
    RemoveWhere([](const SignalTarget&) { return true; });
}

void Signal::ApplyRemovalsIfIdle() {
    if (deliveryDepth > 0 || indicesToRemove.empty()) return;
    // Highest first, so that an erasure does not move the elements still to go. Two removals of
    // the same target during one delivery might record 1, 3, 1; this becomes 3, 1, and without
    // dropping the duplicate a neighbour would be erased too.
    std::ranges::sort(indicesToRemove, std::greater());
    indicesToRemove.erase(std::unique(indicesToRemove.begin(), indicesToRemove.end()), indicesToRemove.end());
    for (const std::size_t index : indicesToRemove) targets.erase(targets.begin() + index);
    indicesToRemove.clear();
}

}  // namespace Qel::Core
