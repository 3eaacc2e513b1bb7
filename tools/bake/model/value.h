#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

/// A piece of a model recipe: a word, a list or a map, which remembers where it was written.
struct Value {
    enum class Kind { Word, List, Map };

    /// Parses a YAML file.
    static Value Load(const std::filesystem::path& file);

    bool IsWord() const { return kind == Kind::Word; }
    bool IsList() const { return kind == Kind::List; }
    /// A map's entry, or null.
    const Value* Find(std::string_view name) const;
    /// Throws an error that names this value's file and line.
    [[noreturn]] void Fail(std::string_view problem) const;

    Kind kind = Kind::Word;
    std::string key;  ///< Its name in the map that holds it.
    std::string word;
    std::optional<float> number;  ///< Set when the word is a plain number.
    std::vector<Value> items;     ///< Of a list or a map, in written order.
    std::string place;            ///< "file:line".
};

}  // namespace bake
