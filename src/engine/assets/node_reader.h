#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/node.h"

namespace engine {

/// Reads the plain part of YAML that content is written in, many times faster than the complete parser: block and
/// flow maps and lists, single-line plain and quoted values, comments, anchors, aliases and merges. It gives up on
/// anything else, and on every fault, and the complete parser then reads that file and words the error. Where it does
/// read a file, it makes the very tree, lines and columns included, that the complete parser makes.
class NodeReader {
public:
    NodeReader(std::string_view text, const std::string& fileName);

    /// Nothing where the text is left to the complete parser.
    std::optional<Node> Read();

private:
    struct Place {
        int line = 0, column = 0;
    };
    struct State {
        std::size_t pos = 0;
        int line = 0, column = 0;
    };
    struct Anchored {
        Node node;
        int nodes = 0;   ///< As the complete parser counts them, merged bases included.
        int height = 0;  ///< How much deeper than itself its deepest node lies.
    };
    /// Thrown where the text leaves the part that this reads.
    struct GiveUp {};

    Node ReadBlock(int parentIndent, int depth);
    Node ReadBlockMap(int depth);
    Node ReadBlockList(int depth);
    Node ReadEntryValue(int indent, int depth);
    Node ReadValueOnLine(int indent, int depth);
    Node ReadInline(int depth);
    Node ReadAnchored(int depth, const std::function<Node()>& read);
    Node ReadAlias(int depth);
    Node ReadFlowList(int depth);
    Node ReadFlowMap(int depth);
    /// A key, its colon and its value, added to `map` at `depth`.
    void ReadFlowEntry(Node& map, std::vector<Node>& merged, int depth);
    /// Past what follows an item in brackets: a comma and more, or the closing bracket.
    void SkipFlowSeparator(char close);
    Node ReadScalar(int depth);

    std::string ScanScalar(bool& quoted);
    std::string ScanPlain();
    std::string ScanDoubleQuoted();
    std::string ScanSingleQuoted();
    std::string ScanName();
    /// True when the line goes on here with a map's key and its colon.
    bool KeyFollows();
    std::string ReadKey();

    Node Make(Place place, int depth);
    void CheckDepth(int depth) const;

    char At(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    bool AtEnd() const { return pos >= text.size(); }
    bool BlankAt(std::size_t ahead) const;
    Place Here() const { return {line, column}; }
    State Save() const { return {pos, line, column}; }
    void Restore(const State& state);
    void Step();
    void SkipSpaces();
    /// Past spaces, line ends and comments, to the next thing written or the end.
    void SkipToContent();
    /// Past spaces and a comment; true when the line ends there.
    bool LineEnds();
    /// Gives up when a line below goes on deeper than `indent`, which only a value spread over lines would.
    void CheckNothingContinues(int indent);

    std::string_view text;
    std::shared_ptr<const std::string> file;
    std::size_t pos = 0;
    int line = 0, column = 0;
    /// Inside brackets: how many are open, and the indent that their lines must stay deeper than.
    int flowLevel = 0, flowIndent = -1;
    int converted = 0, deepest = 0;
    std::map<std::string, Anchored, std::less<>> anchors;
};

}  // namespace engine
