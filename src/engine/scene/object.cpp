/*
 * Gives each object a slot in a process-wide table and a generation number, by which a reference
 * can tell whether its target still exists. Construction takes a free slot or adds one; Retire
 * raises the slot's generation and offers the slot for reuse. The rest answers type questions,
 * with remembered results, and words errors for the log.
 */
#include "engine/scene/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/reflection/type_info.h"

namespace engine {

// Constant-initialised, so objects made by static initialisers already find a usable table.
constinit std::vector<detail::HandleSlot> detail::handleSlots;

namespace {

constinit std::vector<std::uint32_t> freeSlots;

/// The checked builds, debug and sanitized, check that the slots stay on one thread.
void CheckMainThread() {
#ifdef QUORVEL_CHECKED
    static const std::thread::id kMain = std::this_thread::get_id();
    if (std::this_thread::get_id() != kMain) {
        std::fputs("An object was made or destroyed off the main thread\n", stderr);
        std::abort();
    }
#endif
}

}  // namespace

Object::Object() {
    CheckMainThread();
    if (freeSlots.empty()) {
        handle.slot = static_cast<std::uint32_t>(detail::handleSlots.size());
        detail::handleSlots.emplace_back();
    } else {
        handle.slot = freeSlots.back();
        freeSlots.pop_back();
    }
    detail::handleSlots[handle.slot].object = this;
    handle.generation = detail::handleSlots[handle.slot].generation;
}

Object::~Object() {
    Retire();
}

void Object::Retire() {
    // The destructor comes here again after an early Retire; a second pass would list the slot as
    // free twice, and two objects would share it.
    if (IsDestroyed()) return;
    CheckMainThread();
    // If slot 5 had generation 1 it now has 2: old references still hold 1 and read as empty, and
    // the slot's next object takes 2.
    detail::handleSlots[handle.slot] = {nullptr, handle.generation + 1};
    freeSlots.push_back(handle.slot);
}

const TypeInfo& Object::Type() const {
    // While a constructor runs, typeid gives the class under construction, and a call from there
    // would cache that for good.
    if (!cachedType) cachedType = &TypeOf(typeid(*this));
    return *cachedType;
}

bool IsA(const Object& object, const TypeQuery& query) {
    std::vector<std::pair<const std::type_info*, bool>>& known = object.Type().knownKinds;
    const auto found = std::ranges::find(known, query.type, &std::pair<const std::type_info*, bool>::first);
    if (found != known.end()) return found->second;
    const bool is = query.matches(object);
    known.emplace_back(query.type, is);
    return is;
}

std::string ReadableName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return name ? name.get() : type.name();
}

void detail::FailEmptyRef(const std::type_info& pointerType) {
    std::string name = ReadableName(pointerType);
    // Drops the "*" that the pointer type puts at the end of the name.
    name.pop_back();
    Fail("used an empty reference to {}", name);
}

void ReportError(const Object* context, const std::exception& error) {
    if (context) {
        LogError("{}: {}", context->Path(), error.what());
    } else {
        LogError("{}", error.what());
    }
}

}  // namespace engine
