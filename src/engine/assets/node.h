#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace engine {

/// An error in content. Its text starts with the file and the line.
class ContentError : public Error {
public:
    using Error::Error;
};

/// A piece of a parsed YAML file that knows where it came from. Every accessor that meets the wrong shape throws a
/// `ContentError`.
class Node {
public:
    static Node Parse(std::string_view text, const std::string& fileName);
    /// As `Parse`, by the complete YAML parser alone, to which `Parse` leaves what its quicker reader does not read.
    static Node ParseFully(std::string_view text, const std::string& fileName);
    static Node ParseFile(const std::filesystem::path& file);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }
    bool IsQuoted() const { return quoted; }

    const std::string& Text() const;
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    double AsDouble() const;

    /// The items of a list; a null has none.
    std::span<const Node> Items() const;
    /// The values of a map in the file's order, each with its `Key()`; a null has none.
    std::span<const Node> Entries() const;
    const std::string& Key() const { return key; }
    /// Null when this is no map or lacks the key.
    const Node* Find(std::string_view entryKey) const;
    const Node& At(std::string_view entryKey) const;
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    /// A copy in which each `$(name)` stands replaced by that entry of `arguments`.
    Node Substituted(std::span<const Node> arguments) const;

    /// Equal for two nodes only when they are the same place in a file with the same substitutions: everything that
    /// a node holds, its place, kind and quoting included.
    std::string Fingerprint() const;

    std::string Where() const;  ///< "file:line"
    template <class... Args>
    [[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) const {
        Throw(fmt::format(format, std::forward<Args>(args)...));
    }

private:
    friend class NodeParser;
    friend class NodeReader;
    enum class Kind : std::uint8_t { Null, Scalar, List, Map };

    /// Aliases can refer to themselves, or multiply a short text beyond any memory.
    static constexpr int kDeepest = 200;
    static constexpr int kMostNodes = 1'000'000;

    /// The rules of a map's entries, in the file's order: a key given twice fails, `<<` merges the maps that it names
    /// into `merged`, and the top level's `_` keys only name parts for aliases, unless they hold a single value.
    static void AddEntry(Node& map, Node value, std::vector<Node>& merged, int depth);
    /// Merged entries come after the map's own, and only where it lacks their key.
    static void AddMerged(Node& map, std::vector<Node>& merged);

    [[noreturn]] void Throw(const std::string& message) const;
    void Substitute(std::span<const Node> arguments);

    Kind kind = Kind::Null;
    bool quoted = false;
    int line = 0, column = 0;
    std::shared_ptr<const std::string> file;
    std::string key, text;
    std::vector<Node> children;
};

}  // namespace engine
