/*
 * Turns the physics callbacks of one component into a short text that a test can compare, with the
 * same words for 3D and 2D. Begins, ends, enters and exits are joined into notes in the order they
 * come, while the repeating stays of 3D are only counted.
 */
#pragma once

#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"

#include <functional>
#include <utility>

namespace test {

/// Writes down the physics callbacks that its object gets, as "enter Coin".
class TouchRecorder : public engine::Component {
public:
    void OnContactBegin(const engine::Contact& contact) override {
        // Kept before the note is made, so that `afterNote` already sees it.
        lastContact = contact;
        Note("begin", *contact.object);
    }
    void OnContactStay(const engine::Contact&) override { ++stays; }
    void OnContactEnd(const engine::Contact& contact) override { Note("end", *contact.object); }
    void OnTriggerEnter(engine::Collider& other) override { Note("enter", other.Owner()); }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other.Owner()); }
    void OnContactBegin2D(const engine::Contact2D& contact) override { Note("begin", *contact.object); }
    void OnContactEnd2D(const engine::Contact2D& contact) override { Note("end", *contact.object); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("enter", other.Owner()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("exit", other.Owner()); }

    /// The notes since the last call, joined by commas.
    std::string Take() { return std::exchange(notes, {}); }

    engine::Contact lastContact;
    int stays = 0;
    std::function<void(engine::SceneObject& other)> afterNote;

private:
    void Note(std::string_view what, engine::SceneObject& other) {
        notes += fmt::format("{}{} {}", notes.empty() ? "" : ", ", what, other.Name());
        // Runs once the note is in, so a callback that calls `Take` finds it there.
        if (afterNote) afterNote(other);
    }

    std::string notes;
};

}  // namespace test
