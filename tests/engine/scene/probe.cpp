/*
 * Registers the probe types with the engine and defines what they do when content or messages call
 * them. Describe gives fields and methods the names that YAML and Send use, and most of the
 * methods end in a journal line, through which a test sees the call.
 */
#include "engine/scene/probe.h"

namespace test {

ENGINE_TYPE(Tally);
ENGINE_TYPE(Probe);
ENGINE_TYPE(FrameProbe);
ENGINE_TYPE(EarlyProbe);
ENGINE_ENUM(Probe::Mood, Calm, Wild);

void Journal::Write(const std::string& line) {
    Journal& journal = engine::Shared<Journal>();
    journal.lines.push_back(line);
    // Extracting the reaction before running it makes it fire once, and lets it write the same
    // line without calling itself again. The line is stored first, so whatever the reaction writes
    // follows it.
    if (auto reaction = journal.reactions.extract(line)) reaction.mapped()();
}

void Tally::Describe(engine::TypeBuilder<Tally>& type) {
    // The long overload multiplies by 1000 so that the sum tells which one ran: 2 gives 2000 there
    // and 2 in the int overload.
    type.Field("count", &Tally::count)
        .Field("next", &Tally::next)
        .Field("pattern", &Tally::pattern)
        .Method("Add", [](Tally& self, std::int64_t amount) { self.count += 1000 * static_cast<int>(amount); })
        .Method("Add", [](Tally& self, int amount) { self.count += amount; })
        .Method("Add", [](Tally& self, const Tally& other) { self.count += other.count; });
}

void Probe::Describe(engine::TypeBuilder<Probe>& type) {
    type.Field("number", &Probe::number)
        .Field("mood", &Probe::mood)
        .Field("text", &Probe::text)
        .Field("tally", &Probe::tally)
        .Field("friends", &Probe::friends)
        .Field("onNumber", &Probe::onNumber)
        .Method("Ping", [](Probe& self) { self.Note("ping"); })
        .Method("SetMood", [](Probe& self, Mood mood) { self.Note(engine::EnumName(mood)); })
        .Method("Slowly", &Probe::Slowly);
}

engine::Task Probe::Slowly(float seconds) {
    Note("begin");
    co_await engine::Seconds(seconds);
    Note("end");
}

}  // namespace test
