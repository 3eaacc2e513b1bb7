#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/reflection/registration.h"
#include "engine/reflection/value.h"

/// Commands, script verbs and readings make themselves known from their own files:
///
///     void Honk(drive::Driver& driver, const drive::Arguments& arguments) { ... }
///     DRIVE_VERB("honk TARGET [SECONDS]", "Sounds a car's horn.", Honk);
///
/// The usage gives the name and how many arguments there are: [optional] ones come last, and "..." allows any more.
/// To fail, throw `engine::Error`.
namespace drive {

class Driver;

/// The words after a command or a verb.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : words(std::move(words)) {}

    std::size_t Count() const { return words.size(); }
    const std::string& operator[](std::size_t index) const { return words.at(index); }
    std::string Text(std::size_t index, const std::string& fallback) const;
    /// Throws for a word that is no number, or is negative.
    double Number(std::size_t index, double fallback = 0) const;

private:
    std::vector<std::string> words;
};

struct Action {
    std::string usage, help;
    void (*run)(Driver&, const Arguments&) = nullptr;
};

class ActionTable {
public:
    explicit ActionTable(std::string kind) : kind(std::move(kind)) {}

    bool Add(Action action);
    /// The action that the first word names. Throws when there is none, or the other words are too few or too many.
    const Action& Match(const std::vector<std::string>& words) const;
    void Run(Driver& driver, const std::vector<std::string>& words) const;
    /// A line for each.
    std::string Help() const;

private:
    const std::string kind;
    std::map<std::string, Action> actions;
};

ActionTable& Commands();
ActionTable& Verbs();

/// Values that scripts can name although no declared field holds them.
std::map<std::string, engine::Value (*)()>& Readings();

}  // namespace drive

/// `quorvel-drive NAME ...`. The game is not yet made when it runs: see `Driver::Boot` and `Driver::Launch`.
#define DRIVE_COMMAND(usage, help, function) ENGINE_AT_START_UP(::drive::Commands().Add({usage, help, function}))
/// A line of a script. One that looks at the game calls `Driver::Launch` first.
#define DRIVE_VERB(usage, help, function) ENGINE_AT_START_UP(::drive::Verbs().Add({usage, help, function}))
/// `DRIVE_READING("frame", [] { return engine::Value(engine::Time().Frame()); });`
#define DRIVE_READING(name, ...) ENGINE_AT_START_UP(::drive::Readings().emplace(name, __VA_ARGS__).second)
