/*
 * Parses by recursive descent with one cursor, `pos` with its `line` and `column`, that every
 * method shares and moves. `Read` starts at the root, the block readers take their indent from the
 * column of their first key or dash, and values in brackets go through `ReadInline`. After an
 * entry or item, the block readers move to the next content, whose column tells whether the block
 * goes on, ends or is left to the other parser. A `GiveUp` thrown while reading unwinds to `Read`,
 * which then returns nothing, so no partial tree gets out.
 */
#include "engine/assets/node_reader.h"

#include <algorithm>

namespace engine {
namespace {

/// A simple key may be no longer, or it is no key.
constexpr std::size_t kLongestKey = 1024;

// Asked only of plain words: `ReadScalar` and `ReadKey` check the quotes first, so "null" in
// quotes stays text.
bool IsNullWord(std::string_view word) {
    return word == "~" || word == "null" || word == "Null" || word == "NULL";
}

bool IsFlowIndicator(char c) {
    return c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}

/// What no plain value may start with.
bool IsIndicator(char c) {
    return IsFlowIndicator(c) || std::string_view("#&*!|>'\"%@`?:-").find(c) != std::string_view::npos;
}

// Any other character ends the name, and `ScanName` then gives up unless that character may follow
// a name.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

NodeReader::NodeReader(std::string_view text, const std::string& fileName)
    : text(text), file(std::make_shared<const std::string>(fileName)) {}

std::optional<Node> NodeReader::Read() {
    // Tabs, carriage returns and other controls, and texts in other encodings, each follow rules of their own.
    const bool plainText =
        std::ranges::none_of(text, [](char c) { return (c >= 0 && c < ' ' && c != '\n') || c == '\x7f'; });
    // A first byte outside ASCII may mark another encoding.
    const bool other = !text.empty() && static_cast<unsigned char>(text[0]) >= 0x80;
    // `SkipToContent` looks for these markers only after a line end, so the first line needs its
    // own check.
    if (!plainText || other || text.starts_with("---") || text.starts_with("...") || text.starts_with('%')) {
        return std::nullopt;
    }
    try {
        SkipToContent();
        if (AtEnd()) return std::nullopt;
        // With a parent indent of -1, a root that starts in column 0 still counts as deeper than
        // its parent.
        Node root = ReadBlock(-1, 0);
        SkipToContent();
        // Something is left when the root was indented and a later line is not: a map that starts
        // in column 2 ends at a key in column 0.
        if (!AtEnd()) return std::nullopt;
        return root;
    } catch (const GiveUp&) {
        return std::nullopt;
    } catch (const ContentError&) {
        return std::nullopt;
    }
}

Node NodeReader::ReadBlock(int parentIndent, int depth) {
    // The blank tells a list from a value such as `-5`.
    if (At() == '-' && BlankAt(1)) return ReadBlockList(depth);
    if (KeyFollows()) return ReadBlockMap(depth);
    // A lone value: the whole file's, or one written on the lines below its key or its dash.
    return ReadValueOnLine(parentIndent, depth);
}

Node NodeReader::ReadBlockMap(int depth) {
    Node map = Make(Here(), depth);
    map.kind = Node::Kind::Map;
    // This also serves a map that starts behind a dash: in `- a: 1` the indent is 2, so the next
    // key must stand in column 2 of a line below.
    const int indent = column;
    std::vector<Node> merged;
    while (true) {
        if (!KeyFollows()) throw GiveUp{};
        const int keyLine = line;
        std::string key = ReadKey();
        Node value = ReadEntryValue(indent, depth + 1);
        value.key = std::move(key);
        // An entry reports the line of its key, even where its value starts further down; the
        // column stays that of the value. The cursor counts lines from 0, nodes count them from 1.
        value.line = keyLine + 1;
        Node::AddEntry(map, std::move(value), merged, depth);

        SkipToContent();
        // A shallower line belongs to a block further out, whose reader goes on from this same
        // cursor.
        if (AtEnd() || column < indent) break;
        if (column > indent) throw GiveUp{};
    }
    // Merging waits for the last key, because the map's own keys win wherever they stand.
    Node::AddMerged(map, merged);
    return map;
}

Node NodeReader::ReadBlockList(int depth) {
    Node list = Make(Here(), depth);
    list.kind = Node::Kind::List;
    const int indent = column;
    while (true) {
        Step();
        if (LineEnds()) {
            SkipToContent();
            // A dash with nothing deeper below it would be an empty item, which is left to the
            // other parser.
            if (AtEnd() || column <= indent) throw GiveUp{};
            list.children.push_back(ReadBlock(indent, depth + 1));
        } else if (At() == '-' && BlankAt(1)) {
            throw GiveUp{};
        } else {
            // `LineEnds` has already skipped the spaces behind the dash, so the cursor stands on
            // the item and a map takes its indent from there.
            list.children.push_back(KeyFollows() ? ReadBlockMap(depth + 1) : ReadValueOnLine(indent, depth + 1));
        }

        SkipToContent();
        if (AtEnd() || column < indent) break;
        if (column > indent) throw GiveUp{};
        // At the same indent, the next key of the map that holds this list.
        if (At() != '-' || !BlankAt(1)) break;
    }
    return list;
}

Node NodeReader::ReadEntryValue(int indent, int depth) {
    // `LineEnds` moves past spaces even when it returns false, so the value starts at the cursor.
    if (!LineEnds()) return ReadValueOnLine(indent, depth);
    SkipToContent();
    if (!AtEnd() && column > indent) return ReadBlock(indent, depth);
    // A list may stand at its key's own indent.
    if (!AtEnd() && column == indent && At() == '-' && BlankAt(1)) return ReadBlockList(depth);
    // Nothing written: the value is null, and stands where the next thing is written. At the end, that is where the
    // blocks deeper than the last line's spaces close, or else the start of that line, where all others close.
    if (AtEnd()) return Make({line, indent > column ? column : 0}, depth);
    return Make(Here(), depth);
}

Node NodeReader::ReadValueOnLine(int indent, int depth) {
    if (At() == '&') {
        // Looks past the anchor to see whether its value stands on this line or below. Both ways
        // rewind first, because `ReadAnchored` reads the `&` and the name itself.
        const State start = Save();
        Step();
        ScanName();
        if (LineEnds()) {
            Restore(start);
            return ReadAnchored(depth, [&] {
                SkipToContent();
                if (AtEnd() || column <= indent || At() == '&' || At() == '*') throw GiveUp{};
                return ReadBlock(indent, depth);
            });
        }
        Restore(start);
    }
    // A second key on the same line, as in `a: b: c`.
    if (KeyFollows()) throw GiveUp{};
    // Lines inside brackets must stay deeper than this value's parent. The old indent is put back
    // only on success, since a `GiveUp` from here ends the whole read.
    const int outerIndent = std::exchange(flowIndent, indent);
    Node value = ReadInline(depth);
    flowIndent = outerIndent;
    if (!LineEnds()) throw GiveUp{};
    CheckNothingContinues(indent);
    return value;
}

Node NodeReader::ReadInline(int depth) {
    switch (At()) {
        case '&':
            return ReadAnchored(depth, [&] {
                // Inside brackets the value may follow its anchor on a later line; outside, it
                // must stand on the same line.
                if (flowLevel > 0) {
                    SkipToContent();
                } else {
                    SkipSpaces();
                }
                const bool empty = At() == ',' || At() == ']' || At() == '}' || At() == '\n' || AtEnd();
                if (empty || At() == '&' || At() == '*') throw GiveUp{};
                return ReadInline(depth);
            });
        case '*': return ReadAlias(depth);
        case '[': return ReadFlowList(depth);
        case '{': return ReadFlowMap(depth);
        default: return ReadScalar(depth);
    }
}

// Reads the anchor's name, lets `read` make the value, and stores a copy with its size and height,
// which `ReadAlias` charges for each use.
Node NodeReader::ReadAnchored(int depth, const std::function<Node()>& read) {
    const Place start = Here();
    Step();
    std::string name = ScanName();
    // Until it is whole, the name stands for nothing: an alias to it inside it would loop.
    anchors.erase(name);
    // Starting `deepest` again at `depth` measures this value alone. If the anchor is at depth 2
    // and its deepest node at depth 4, the height is 2, and an alias at depth 5 is checked as
    // depth 7.
    const int convertedBefore = converted, deepestBefore = std::exchange(deepest, depth);
    Node node = read();
    // The node's place is that of the `&`, not of the value behind it.
    node.line = start.line + 1;
    node.column = start.column;
    // A name used again replaces the earlier value, and aliases read before that keep the copy
    // they took.
    anchors.insert_or_assign(std::move(name), Anchored{node, converted - convertedBefore, deepest - depth});
    deepest = std::max(deepest, deepestBefore);
    return node;
}

Node NodeReader::ReadAlias(int depth) {
    Step();
    const auto found = anchors.find(ScanName());
    if (found == anchors.end()) throw GiveUp{};
    // The alias adds all the nodes that it repeats, so nested aliases reach the limit long before
    // their copies fill memory. It must come before `CheckDepth`, which tests this count too.
    converted += found->second.nodes;
    CheckDepth(depth + found->second.height);
    deepest = std::max(deepest, depth + found->second.height);
    // The very node that the anchor marks, where it stands; only an entry gets a key.
    Node node = found->second.node;
    node.key.clear();
    return node;
}

Node NodeReader::ReadFlowList(int depth) {
    Node list = Make(Here(), depth);
    list.kind = Node::Kind::List;
    // Raised before the first `SkipToContent`, so that the indent rule for brackets already holds
    // for the line after the opening one.
    ++flowLevel;
    Step();
    SkipToContent();
    // At the end of the text `At` gives a zero character, so an unclosed bracket enters the loop
    // once more and gives up there.
    while (At() != ']') {
        if (KeyFollows()) {
            // A single key and value make a map of their own.
            Node map = Make(Here(), depth + 1);
            map.kind = Node::Kind::Map;
            std::vector<Node> merged;
            ReadFlowEntry(map, merged, depth + 1);
            Node::AddMerged(map, merged);
            list.children.push_back(std::move(map));
        } else {
            list.children.push_back(ReadInline(depth + 1));
        }
        SkipFlowSeparator(']');
    }
    Step();
    --flowLevel;
    return list;
}

Node NodeReader::ReadFlowMap(int depth) {
    Node map = Make(Here(), depth);
    map.kind = Node::Kind::Map;
    std::vector<Node> merged;
    ++flowLevel;
    Step();
    SkipToContent();
    while (At() != '}') {
        // Each item needs a key with a colon; `{a}` gives up.
        if (!KeyFollows()) throw GiveUp{};
        ReadFlowEntry(map, merged, depth);
        SkipFlowSeparator('}');
    }
    Step();
    --flowLevel;
    Node::AddMerged(map, merged);
    return map;
}

void NodeReader::ReadFlowEntry(Node& map, std::vector<Node>& merged, int depth) {
    const int keyLine = line;
    std::string key = ReadKey();
    SkipToContent();
    // A key with no value.
    if (IsFlowIndicator(At()) && At() != '[' && At() != '{') throw GiveUp{};
    Node value = ReadInline(depth + 1);
    value.key = std::move(key);
    value.line = keyLine + 1;
    Node::AddEntry(map, std::move(value), merged, depth);
}

void NodeReader::SkipFlowSeparator(char close) {
    SkipToContent();
    if (At() == ',') {
        Step();
        SkipToContent();
        // A comma with nothing after it.
        if (At() == close) throw GiveUp{};
    } else if (At() != close) {
        throw GiveUp{};
    }
}

Node NodeReader::ReadScalar(int depth) {
    Node node = Make(Here(), depth);
    node.text = ScanScalar(node.quoted);
    node.kind = !node.quoted && IsNullWord(node.text) ? Node::Kind::Null : Node::Kind::Scalar;
    // Cleared so that `~` and `null` make equal nodes.
    if (node.kind == Node::Kind::Null) node.text.clear();
    return node;
}

std::string NodeReader::ScanScalar(bool& quoted) {
    quoted = At() == '"' || At() == '\'';
    if (At() == '"') return ScanDoubleQuoted();
    if (At() == '\'') return ScanSingleQuoted();
    return ScanPlain();
}

std::string NodeReader::ScanPlain() {
    if (IsIndicator(At()) || BlankAt(0)) {
        // A dash starts a value when something other than a space follows it, as in a negative number.
        const bool dashed = At() == '-' && !BlankAt(1) && !IsFlowIndicator(At(1));
        if (!dashed) throw GiveUp{};
    }
    const std::size_t begin = pos;
    std::size_t end = pos;
    // `end` follows the last character that is no space, so `a b  # note` gives "a b". A colon
    // ends the value only before a blank, which keeps `12:30` whole, and a `#` only after a space,
    // which keeps `Label#2` whole.
    while (!AtEnd() && At() != '\n') {
        const char c = At();
        if (c == ':' && BlankAt(1)) break;
        if (c == '#' && text[pos - 1] == ' ') break;
        if (flowLevel > 0 && IsFlowIndicator(c)) break;
        // A colon or question mark within a plain value in brackets, as in `[a:b]`, is left to the
        // other parser.
        if (flowLevel > 0 && (c == ':' || c == '?')) throw GiveUp{};
        Step();
        if (c != ' ') end = pos;
    }
    // A value that goes on over the next line is folded, which this does not do.
    if (flowLevel > 0 && At() == '\n') {
        const State after = Save();
        SkipToContent();
        const bool folds = !AtEnd() && !IsFlowIndicator(At()) && At() != ':';
        Restore(after);
        if (folds) throw GiveUp{};
    }
    return std::string(text.substr(begin, end - begin));
}

std::string NodeReader::ScanDoubleQuoted() {
    std::string value;
    Step();
    while (At() != '"') {
        // Also stops a quote that is never closed, since `At` gives a zero character at the end
        // and the loop goes on.
        if (AtEnd() || At() == '\n') throw GiveUp{};
        if (At() == '\\') {
            Step();
            switch (At()) {
                case '\\': value += '\\'; break;
                case '"': value += '"'; break;
                case '/': value += '/'; break;
                case 'n': value += '\n'; break;
                case 't': value += '\t'; break;
                default: throw GiveUp{};
            }
        } else {
            value += At();
        }
        Step();
    }
    Step();
    return value;
}

std::string NodeReader::ScanSingleQuoted() {
    std::string value;
    Step();
    // Two quotes in a row stand for one: in `'it''s'` the first of the pair is stepped over, the
    // second is added, and the value is "it's".
    while (At() != '\'' || At(1) == '\'') {
        if (AtEnd() || At() == '\n') throw GiveUp{};
        if (At() == '\'') Step();
        value += At();
        Step();
    }
    Step();
    return value;
}

std::string NodeReader::ScanName() {
    const std::size_t begin = pos;
    while (IsNameCharacter(At())) Step();
    const bool closes = At() == ',' || At() == ']' || At() == '}';
    // Outside brackets a blank must end the name, so `*a]` gives up there but is read inside a
    // list.
    if (pos == begin || !(BlankAt(0) || (flowLevel > 0 && closes))) throw GiveUp{};
    return std::string(text.substr(begin, pos - begin));
}

// Scans ahead and then rewinds, so the cursor stays put and a key is scanned again by `ReadKey`. A
// `GiveUp` in the scan only means that no key stands here.
bool NodeReader::KeyFollows() {
    const char c = At();
    if (c == '&' || c == '*' || c == '[' || c == '{' || c == '\n' || AtEnd()) return false;
    const State start = Save();
    bool key = false;
    try {
        bool quoted = false;
        ScanScalar(quoted);
        key = At() == ':' && BlankAt(1);
    } catch (const GiveUp&) {
        key = false;
    }
    Restore(start);
    return key;
}

std::string NodeReader::ReadKey() {
    const std::size_t begin = pos;
    bool quoted = false;
    std::string key = ScanScalar(quoted);
    // The length is that of the text as written, quotes included.
    if (pos - begin > kLongestKey || key.empty() || (!quoted && IsNullWord(key))) throw GiveUp{};
    // Steps over the colon, which callers have made sure of with `KeyFollows`.
    Step();
    return key;
}

Node NodeReader::Make(Place place, int depth) {
    CheckDepth(depth);
    if (++converted > Node::kMostNodes) throw GiveUp{};
    deepest = std::max(deepest, depth);
    Node node;
    node.file = file;
    node.line = place.line + 1;
    node.column = place.column;
    return node;
}

void NodeReader::CheckDepth(int depth) const {
    // Depth 200 and the millionth node still pass; one more of either gives up.
    if (depth > Node::kDeepest || converted > Node::kMostNodes) throw GiveUp{};
}

bool NodeReader::BlankAt(std::size_t ahead) const {
    const char c = At(ahead);
    // The end of the text counts as blank, so a colon as the very last character still closes a
    // key.
    return c == ' ' || c == '\n' || pos + ahead >= text.size();
}

// Rewinds the cursor only, not the node count or the open brackets, so nothing between `Save` and
// this may make nodes.
void NodeReader::Restore(const State& state) {
    pos = state.pos;
    line = state.line;
    column = state.column;
}

void NodeReader::Step() {
    // Ends any loop that would run off the text.
    if (AtEnd()) throw GiveUp{};
    if (text[pos++] == '\n') {
        ++line;
        column = 0;
    } else {
        ++column;
    }
}

void NodeReader::SkipSpaces() {
    while (At() == ' ') Step();
}

void NodeReader::SkipToContent() {
    while (true) {
        SkipSpaces();
        if (At() == '#') {
            // A `#` right behind something written, as in `"a"#b`, starts no comment.
            if (pos > 0 && text[pos - 1] != ' ' && text[pos - 1] != '\n') throw GiveUp{};
            while (!AtEnd() && At() != '\n') Step();
        }
        if (AtEnd() || At() != '\n') break;
        Step();
        // Markers of a new document, and directives.
        if (text.substr(pos).starts_with("---") || text.substr(pos).starts_with("...") || At() == '%') throw GiveUp{};
    }
    // With the key in column 2, later lines inside its brackets must start in column 3 or beyond,
    // the closing bracket included.
    if (flowLevel > 0 && column <= flowIndent && !AtEnd()) throw GiveUp{};
}

bool NodeReader::LineEnds() {
    SkipSpaces();
    if (At() == '#') {
        if (text[pos - 1] != ' ') throw GiveUp{};
        while (!AtEnd() && At() != '\n') Step();
    }
    return AtEnd() || At() == '\n';
}

void NodeReader::CheckNothingContinues(int indent) {
    // Only looks ahead: the cursor returns to the line end, from where the caller skips on by
    // itself.
    const State after = Save();
    SkipToContent();
    const bool continues = !AtEnd() && column > indent;
    Restore(after);
    if (continues) throw GiveUp{};
}

}  // namespace engine
