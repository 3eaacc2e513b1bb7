/*
 * Scans an XML text from front to back and builds a tree of XMLNode on the way. ReadMarkup finds
 * the next pair of angle brackets and hands it to the CDATA, comment or tag code, which moves
 * `textStart` past what it used up; that is what drives the scan forward. `current` is the
 * innermost open element: Open hangs a new child below it and may step down, and Close steps back
 * up. Names and values are cut out by parseTag and parseAttributes, and errors thrown during the
 * scan leave ReadAll with a line number in front.
 */
#include "core/xml/xml_reader.h"

#include <algorithm>

#include "engine/base/log.h"

namespace Qel::XML::XMLReader {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::string_view kCdataEnd = "]]>";
constexpr std::string_view kCommentEnd = "-->";
constexpr int kDeepestNesting = 256;

// `to` must not be below `from`, or the length wraps round and the result runs to the end of the
// text.
std::string_view Between(std::string_view text, std::size_t from, std::size_t to) {
    return text.substr(from, to - from);
}

/// Tabs are not trimmed: in this dialect they belong to the name.
std::string_view TrimName(std::string_view name) {
    constexpr std::string_view kBlanks = "\r\n ";
    const std::size_t first = name.find_first_not_of(kBlanks);
    return first == kNone ? std::string_view() : Between(name, first, name.find_last_not_of(kBlanks) + 1);
}

class Scanner {
public:
    explicit Scanner(std::string_view xml) : xml(xml) {}

    XMLNode ReadAll() {
        try {
            while (ReadMarkup()) {
            }
        } catch (const engine::Error& error) {
            engine::Fail("XML line {}: {}", LineAt(tagStart), error.what());
        }
        // XMLNode can't be copied and a member isn't moved implicitly, so the move is written out.
        // It also points the top children at the returned node.
        return std::move(root);
    }

private:
    /// False when the text holds no further whole piece of markup.
    bool ReadMarkup() {
        tagStart = xml.find(TAG_START, textStart);
        tagEnd = xml.find(TAG_END, tagStart);
        // Covers a missing '<' as well, since a search that starts at npos finds nothing.
        if (tagEnd == kNone) return false;

        // Has to come before the test for '!', which would take the section for a comment.
        if (xml.substr(tagStart).starts_with(kCdataStart)) return ReadCdataAndTag();
        if (Tag().starts_with('!')) return SkipComment();
        if (!Tag().starts_with('?')) ReadTag();
        textStart = tagEnd + 1;
        return true;
    }

    bool SkipComment() {
        // `tagEnd` is no use here, as a comment may contain '>'.
        const std::size_t end = xml.find(kCommentEnd, tagStart);
        if (end == kNone) return false;
        textStart = end + kCommentEnd.size();
        return true;
    }

    bool ReadCdataAndTag() {
        const std::size_t end = xml.find(kCdataEnd, tagStart);
        if (end == kNone) return false;
        // Appended, so several sections directly inside one element are joined.
        Current().cdata += Between(xml, tagStart + kCdataStart.size(), end);

        // `textStart` stays in front of the section, so <a>x<![CDATA[y]]></a> gets the inner text
        // x<![CDATA[y]]> and the cdata y.
        tagStart = end + kCdataEnd.size();
        tagEnd = xml.find(TAG_END, tagStart + 1);
        if (tagEnd == kNone) engine::Fail("no tag follows the CDATA section");
        ReadTag();
        textStart = tagEnd + 1;
        return true;
    }

    void ReadTag() {
        if (Tag().empty()) engine::Fail("empty tag");
        if (Tag().front() == SLASH) {
            Close();
        } else {
            Open(Tag());
        }
    }

    void Open(std::string_view tag) {
        // ReadTag has ruled out an empty tag, which back() could not take.
        const bool selfClosing = tag.back() == SLASH;
        if (selfClosing) tag.remove_suffix(1);
        XMLNode& element = Current().children.emplace_back(parseTag(tag));
        element.parentNode = current;
        element.line = LineAt(tagStart);
        if (selfClosing) return;
        // 256 open elements pass and the next one throws. Destroying the tree and printXML both
        // recurse once per level.
        if (++depth > kDeepestNesting) engine::Fail("elements are nested more than {} deep", kDeepestNesting);
        current = &element;
    }

    void Close() {
        XMLNode& element = Current();
        // Text beside child elements is dropped, and a comment cuts off what precedes it:
        // <a>x<!--c-->y</a> keeps y.
        if (element.children.empty()) element.innerText = Between(xml, textStart, tagStart);
        // The root has no parent, so closing it leaves null here, and the next call of Current
        // throws.
        current = element.parentNode;
        --depth;
    }

    XMLNode& Current() const {
        if (!current) engine::Fail("an earlier closing tag had no element to close");
        return *current;
    }

    std::string_view Tag() const { return Between(xml, tagStart + 1, tagEnd); }

    /// The line of a position at or past the last one asked about: the text is counted once, as the scan goes.
    int LineAt(std::size_t position) {
        if (position < countedTo) {
            countedTo = 0;
            linesBefore = 0;
        }
        const std::size_t end = std::min(position, xml.size());
        linesBefore += static_cast<int>(std::count(xml.begin() + countedTo, xml.begin() + end, '\n'));
        countedTo = end;
        return linesBefore + 1;
    }

    std::string_view xml;
    XMLNode root;
    // Points into this object, so a Scanner must stay where it was built.
    XMLNode* current = &root;
    int depth = 0;
    std::size_t textStart = 0;             ///< Just past the last piece of markup.
    std::size_t tagStart = 0, tagEnd = 0;  ///< The angle brackets of the tag in hand.
    std::size_t countedTo = 0;             ///< How far `linesBefore` has counted.
    int linesBefore = 0;
};

}  // namespace

XMLNode read(std::string_view xml) {
    return Scanner(xml).ReadAll();
}

XMLNode parseTag(std::string_view xmlTag) {
    XMLNode node;
    const std::size_t space = xmlTag.find(SPACE);
    node.tagName = TrimName(xmlTag.substr(0, space));
    // The leading space is passed on, because parseAttributes looks for one before each name.
    if (space != kNone) parseAttributes(xmlTag.substr(space), node);
    return node;
}

XMLNode& parseAttributes(std::string_view xmlTag, XMLNode& node) {
    for (std::size_t equals = xmlTag.find(BEGIN_QUOTE); equals != kNone;) {
        const std::size_t space = xmlTag.rfind(SPACE, equals);
        const std::size_t valueStart = equals + BEGIN_QUOTE.size();
        const std::size_t valueEnd = xmlTag.find(QUOTE, valueStart);
        // An unfinished attribute ends the reading without an error, and those before it are kept.
        if (space == kNone || valueEnd == kNone) break;

        // A name reaches back to the last space, so a long tag without any would cost the square of its length.
        constexpr std::size_t kLongestName = 1024;
        const std::string_view name = Between(xmlTag, space + 1, equals);
        if (name.size() > kLongestName) engine::Fail("an attribute's name is over {} bytes long", kLongestName);
        if (!name.empty() && !node.attributes.emplace(name, Between(xmlTag, valueStart, valueEnd)).second) {
            engine::Fail("<{}> has the attribute \"{}\" twice", node.tagName, name);
        }
        // Going on from the closing quote skips any equals sign inside the value.
        equals = xmlTag.find(BEGIN_QUOTE, valueEnd);
    }
    return node;
}

void printXML(const XMLNode& node, int indent) {
    for (const XMLNode& child : node.children) {
        std::string line = std::string(std::max(indent, 0), '-') + child.tagName;
        for (const auto& [name, value] : child.attributes) line += fmt::format(" {}=\"{}\"", name, value);
        engine::Log("{}", line);
        printXML(child, indent + 1);
    }
}

}  // namespace Qel::XML::XMLReader
