/*
 * Turns YAML text into a tree of nodes that remember their file, line and column, and reads typed
 * values from it. Parse tries NodeReader first and falls back on yaml-cpp, whose tree NodeParser
 * converts, resolving merge keys on the way. The accessors check a node's kind and throw an error
 * with its place when it doesn't fit. Substituted fills placeholders in a copy, so that one parsed
 * tree can serve many sets of arguments.
 */
#include "engine/assets/node.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/assets/node_reader.h"
#include "engine/base/math.h"
#include "engine/base/text.h"

namespace engine {

class NodeParser {
public:
    explicit NodeParser(const std::string& fileName) : file(std::make_shared<const std::string>(fileName)) {}

    Node Convert(const YAML::Node& source, int depth = 0) {
        Node node;
        node.file = file;
        node.line = std::max(source.Mark().line, 0) + 1;
        node.column = source.Mark().column;
        // The content of an anchor is copied at each alias, so a short text can unfold into a huge
        // tree. The count therefore runs over the whole document.
        if (depth > Node::kDeepest || ++converted > Node::kMostNodes)
            node.Fail("nested too deeply or repeated too often");

        if (source.IsScalar()) {
            node.kind = Node::Kind::Scalar;
            node.text = source.Scalar();
            // yaml-cpp tags quoted text with ! and plain text with ?, which keeps "5" apart from
            // 5.
            node.quoted = source.Tag() == "!";
        } else if (source.IsSequence()) {
            node.kind = Node::Kind::List;
            for (const YAML::Node& item : source) node.children.push_back(Convert(item, depth + 1));
        } else if (source.IsMap()) {
            node.kind = Node::Kind::Map;
            ConvertEntries(source, node, depth);
        }
        return node;
    }

private:
    void ConvertEntries(const YAML::Node& source, Node& map, int depth) {
        std::vector<Node> merged;
        for (const auto& entry : source) {
            Node value = Convert(entry.second, depth + 1);
            value.key = entry.first.Scalar();
            // Errors about an entry point to its key, even when the value starts on a later line.
            value.line = entry.first.Mark().line + 1;
            Node::AddEntry(map, std::move(value), merged, depth);
        }
        Node::AddMerged(map, merged);
    }

    std::shared_ptr<const std::string> file;
    int converted = 0;
};

// The << key takes one map or a list of maps, whose entries wait in merged until the map's own are
// complete. At depth 0 a name that starts with _ is dropped unless its value is a scalar: _base:
// {a: 1} goes, _note: x stays.
void Node::AddEntry(Node& map, Node value, std::vector<Node>& merged, int depth) {
    if (value.key == "<<") {
        for (const Node& base : value.IsList() ? value.Items() : std::span(&value, 1)) {
            std::ranges::copy(base.Entries(), std::back_inserter(merged));
        }
    } else if (map.Find(value.key)) {
        value.Fail("'{}' is written twice", value.key);
    } else if (!value.key.starts_with('_') || value.IsScalar() || depth > 0) {
        map.children.push_back(std::move(value));
    }
}

void Node::AddMerged(Node& map, std::vector<Node>& merged) {
    for (Node& value : merged) {
        // The map's own entries win, then those of earlier bases: {a: 1} merged with {a: 2, b: 3}
        // and {b: 4} gives a = 1 and b = 3.
        if (!map.Find(value.key)) map.children.push_back(std::move(value));
    }
}

Node Node::Parse(std::string_view text, const std::string& fileName) {
    if (std::optional<Node> quick = NodeReader(text, fileName).Read()) return std::move(*quick);
    return ParseFully(text, fileName);
}

Node Node::ParseFully(std::string_view text, const std::string& fileName) {
    // Errors raised by Convert are not YAML exceptions and pass through with the place they
    // already carry.
    try {
        return NodeParser(fileName).Convert(YAML::Load(std::string(text)));
    } catch (const YAML::Exception& error) {
        throw ContentError(fmt::format("{}:{}: {}", fileName, error.mark.line + 1, error.msg));
    }
}

Node Node::ParseFile(const std::filesystem::path& file) {
    return Parse(ReadFile(file), file.string());
}

const std::string& Node::Text() const {
    if (!IsScalar()) Fail("expected a single value{}", key.empty() ? "" : " for '" + key + "'");
    return text;
}

bool Node::AsBool() const {
    // Text() has rejected lists, maps and null, so the field can be read directly after it.
    if (Text() != "true" && text != "false") Fail("'{}' is neither true nor false", text);
    return text == "true";
}

int Node::AsInt() const {
    const std::optional<int> value = ParseInt(Text());
    if (!value) Fail("'{}' is no whole number of 32 bits", text);
    return *value;
}

std::int64_t Node::AsLong() const {
    const std::optional<std::int64_t> value = ParseLong(Text());
    if (!value) Fail("'{}' is no whole number", text);
    return *value;
}

double Node::AsDouble() const {
    if (Text() == ".inf") return kInfinity;
    if (text == "-.inf") return -kInfinity;
    const std::optional<double> value = ParseDouble(text);
    if (!value) Fail("'{}' is no number", text);
    return *value;
}

std::span<const Node> Node::Items() const {
    // A key written without a value counts as an empty list.
    if (!IsList() && !IsNull()) Fail("expected a list{}", key.empty() ? "" : " for '" + key + "'");
    return children;
}

std::span<const Node> Node::Entries() const {
    if (!IsMap() && !IsNull()) Fail("expected names with values{}", key.empty() ? "" : " for '" + key + "'");
    return children;
}

const Node* Node::Find(std::string_view entryKey) const {
    if (!IsMap()) return nullptr;
    const auto found = std::ranges::find(children, entryKey, &Node::key);
    return found == children.end() ? nullptr : &*found;
}

const Node& Node::At(std::string_view entryKey) const {
    const Node* entry = Find(entryKey);
    if (!entry) Fail("'{}' is missing", entryKey);
    return *entry;
}

void Node::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const Node& entry : Entries()) {
        if (std::ranges::find(keys, entry.key) == keys.end())
            entry.Fail("'{}' is none of {}", entry.key, fmt::join(keys, ", "));
    }
}

Node Node::Substituted(std::span<const Node> arguments) const {
    Node copy = *this;
    copy.Substitute(arguments);
    return copy;
}

void Node::Substitute(std::span<const Node> arguments) {
    // Children come first, so that content put in by an argument isn't searched again.
    for (Node& child : children) child.Substitute(arguments);
    if (!Contains(text, "$(")) return;
    for (const Node& argument : arguments) {
        const std::string placeholder = "$(" + argument.key + ")";
        if (text == placeholder) {
            // The node becomes the argument, be it a list or a map, and takes over its file and
            // line for later errors; only the key stays. A placeholder inside longer text is
            // replaced below instead and needs a scalar: with id = 7, icon_$(id) becomes icon_7.
            std::string ownKey = std::move(key);
            *this = argument;
            key = std::move(ownKey);
            return;
        }
        if (Contains(text, placeholder)) text = ReplaceAll(text, placeholder, argument.Text());
    }
    if (Contains(text, "$(")) Fail("'{}' uses a parameter that is not listed under params", text);
}

std::string Node::Fingerprint() const {
    // Its kind as it opens: ~ null, " quoted, ' plain, [ list, { map.
    const char kind = IsNull() ? '~' : IsScalar() ? (quoted ? '"' : '\'') : IsList() ? '[' : '{';
    std::string print = fmt::format("{}:{} {}={}{}", Where(), column, key, kind, text);
    for (const Node& child : children) print += "(" + child.Fingerprint() + ")";
    return print;
}

std::string Node::Where() const {
    return fmt::format("{}:{}", file ? *file : "", line);
}

void Node::Throw(const std::string& message) const {
    throw ContentError(Where() + ": " + message);
}

}  // namespace engine
