/*
 * Provides components and an asset whose behaviour tests can read back as text. The probes turn
 * engine callbacks into lines of a journal, which tests take as one string, and a test can hang a
 * reaction on a line to act inside that callback. The journal is reached through engine::Shared,
 * so writers and readers need no pointer to it.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "support/stage.h"

namespace test {

/// What the probes of one application have done, in order.
struct Journal {
    std::vector<std::string> lines;
    /// Run when the line that is their key is written.
    std::map<std::string, std::function<void()>> reactions;

    static void Write(const std::string& line);
    /// The lines since the last call, with spaces between them.
    static std::string Take() { return engine::Join(std::exchange(engine::Shared<Journal>().lines, {}), " "); }
    // The line must match in full, such as "A.create". A second reaction for the same line
    // replaces the first.
    static void On(const std::string& line, std::function<void()> reaction) {
        engine::Shared<Journal>().reactions[line] = std::move(reaction);
    }
};

class Tally : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<Tally>& type);

    int count = 0;
    engine::Ref<Tally> next;
    engine::Ref<engine::SceneObject> pattern;
};

/// Writes "Object.callback" to the journal.
class Probe : public engine::Component {
public:
    enum class Mood { Calm, Wild };

    static void Describe(engine::TypeBuilder<Probe>& type);

    // The name is read at each call, so renaming an object changes its later lines.
    void Note(const std::string& what) const { Journal::Write(Owner().Name() + "." + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }
    engine::Task Slowly(float seconds);

    int number = 7;
    Mood mood = Mood::Calm;
    std::string text;
    engine::Ref<Tally> tally;
    std::vector<engine::Ref<Probe>> friends;
    engine::Event<int> onNumber;
};

// Kept apart from Probe so that tests with plain probes get no lines for each step and frame.
class FrameProbe : public Probe {
public:
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
};

class EarlyProbe : public FrameProbe {
public:
    // The negative order puts this type ahead of probes with the default order, wherever they
    // stand in the hierarchy.
    static void Describe(engine::TypeBuilder<EarlyProbe>& type) { type.Base<Probe>().ScriptOrder(-1); }
};

}  // namespace test
