/*
 * Joining appends to the shared set and leaving moves the last member into the gap, so neither has
 * to search.
 */
#include "engine/render/drawable.h"

#include "engine/scene/shared.h"

namespace engine {

void Drawable::StartDrawing() {
    if (set) return;
    set = &Shared<DrawableSet>();
    indexInSet = set->members.size();
    set->members.push_back(this);
    if (serial == 0) serial = ++set->lastSerial;
}

void Drawable::StopDrawing() {
    if (!set) return;
    Drawable* last = set->members.back();
    // This changes the order of the set; the serial, kept when drawing starts again, doesn't
    // change.
    set->members[indexInSet] = last;
    last->indexInSet = indexInSet;
    set->members.pop_back();
    set = nullptr;
}

DrawableSet::~DrawableSet() {
    for (Drawable* member : members) member->set = nullptr;
}

}  // namespace engine
