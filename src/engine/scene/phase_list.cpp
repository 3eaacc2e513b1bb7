/*
 * Runs one per-frame callback over its components in a fixed order. Each component stores its own
 * index in the list, so leaving just nulls that entry; Tidy closes the gaps and sorts the
 * newcomers in before the next run.
 */
#include "engine/scene/phase_list.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace engine {

void PhaseList::Add(Component& component) {
    if (!component.Type().runsIn[phase]) return;
    component.life.phaseSlots[phase] = static_cast<int>(members.size());
    members.push_back(&component);
}

void PhaseList::Remove(Component& component) {
    const int slot = std::exchange(component.life.phaseSlots[phase], -1);
    if (slot < 0) return;
    members[slot] = nullptr;
    hasGaps = true;
}

void PhaseList::Tidy() {
    if (!hasGaps && sortedCount == members.size()) return;
    // Counted before the erase: of 5 sorted entries with 2 gaps, 3 stay sorted.
    sortedCount -= std::count(members.begin(), members.begin() + sortedCount, nullptr);
    std::erase(members, nullptr);
    for (auto newcomer = members.begin() + sortedCount; newcomer != members.end(); ++newcomer) {
        if (newcomer == members.begin() || !World::RunsBefore(*newcomer, newcomer[-1])) continue;
        std::rotate(std::upper_bound(members.begin(), newcomer, *newcomer, World::RunsBefore), newcomer, newcomer + 1);
    }
    for (int slot = 0; Component * member : members) member->life.phaseSlots[phase] = slot++;
    sortedCount = members.size();
    hasGaps = false;
}

void PhaseList::Run() {
    Tidy();
    // The count is taken once and entries are read by index, as a callback may append to the
    // vector or null an entry.
    for (std::size_t i = 0, count = members.size(); i < count; ++i) {
        if (Component* member = members[i]) Guard(member, [&] { (member->*callback)(); });
    }
}

}  // namespace engine
