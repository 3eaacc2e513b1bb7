/*
 * Keeps the tables of commands, verbs and readings and runs an action from its words. An action's
 * usage text is its whole declaration: Add takes the name from it, and Match the number of words
 * allowed.
 */
#include "drive/registry.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace drive {

std::string Arguments::Text(std::size_t index, const std::string& fallback) const {
    return index < words.size() ? words[index] : fallback;
}

double Arguments::Number(std::size_t index, double fallback) const {
    if (index >= words.size()) return fallback;
    const std::optional<double> number = engine::ParseDouble(words[index]);
    if (!number || *number < 0) engine::Fail("\"{}\" is not a number from 0 up", words[index]);
    return *number;
}

bool ActionTable::Add(Action action) {
    const std::string name = engine::Split(action.usage, ' ').front();
    // The name was copied out beforehand, because the action is moved into the table here.
    return engine::Assert(actions.emplace(name, std::move(action)).second, "two actions are named " + name);
}

const Action& ActionTable::Match(const std::vector<std::string>& words) const {
    // Needs at least one word.
    const auto found = actions.find(words.front());
    if (found == actions.end()) engine::Fail("There is no {} \"{}\"; --help lists them", kind, words.front());

    const Action& action = found->second;
    const std::vector<std::string> slots = engine::Split(action.usage, ' ');
    // The name counts as a slot, as it does among the words: "shot ADDRESS FILE [YAW] [PITCH]
    // [SECONDS]" takes 3 to 6 words.
    const auto least = std::ranges::count_if(slots, [](const std::string& slot) { return !slot.starts_with('['); });
    const bool tooMany = words.size() > slots.size() && !engine::Contains(action.usage, "...");
    if (std::ssize(words) < least || tooMany) engine::Fail("Usage: {}", action.usage);
    return action;
}

void ActionTable::Run(Driver& driver, const std::vector<std::string>& words) const {
    // Drops the name, so that index 0 is the first argument.
    Match(words).run(driver, Arguments({words.begin() + 1, words.end()}));
}

std::string ActionTable::Help() const {
    std::string text;
    for (const auto& [name, action] : actions) text += fmt::format("  {:<36} {}\n", action.usage, action.help);
    return text;
}

ActionTable& Commands() {
    // Made on the first call, so actions can be added at start-up whichever file comes first.
    static ActionTable table("command");
    return table;
}

ActionTable& Verbs() {
    static ActionTable table("verb");
    return table;
}

std::map<std::string, engine::Value (*)()>& Readings() {
    static std::map<std::string, engine::Value (*)()> table;
    return table;
}

}  // namespace drive
