/*
 * Converts the attributes and inner text of a parsed element into strings, numbers, flags and
 * vectors, and records which attributes were asked for. An attribute getter calls Find, which
 * notes the name in `asked` before looking it up; the numeric getters then pass the text to a
 * Value, whose conversions succeed or throw. The XMLUtils functions use the same conversions on
 * inner text and record nothing. UnaskedAttributes, LackedAttributes and AskedAttributes report
 * from that record, so they are useful once the readers have run. Since `asked` is mutable, const
 * getters also write to the node, and threads sharing one need a lock.
 */
#include "core/xml/xml_node.h"

#include <algorithm>

#include "core/util/asserts.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace Qel::XML {
namespace {

using Core::Asserts::Assert;
using Math::QelVector3;

/// A text of the document and where it stands, for the error when it is not what the caller expects.
struct Value {
    // Borrowed, like the element: a Value must not outlive the node that it was made from.
    std::string_view text;
    const XMLNode& element;
    std::string_view attribute;  ///< Empty for the element's own text.

    /// Says where, as the reader's other faults do: by line, where the element was read from a text.
    [[noreturn]] void Reject(std::string_view expected) const {
        engine::Fail("{}<{}{}{}>: \"{}\" is not {}", element.line > 0 ? fmt::format("line {}: ", element.line) : "",
                     element.tagName, attribute.empty() ? "" : " ", attribute, text, expected);
    }

    int AsInt() const {
        const std::optional<int> number = engine::ParseInt(text);
        if (!number) Reject("a whole number");
        return *number;
    }

    float AsFloat() const {
        // Dropping the commas turns "1,250.5" into 1250.5, and also "1,2" into 12, so lists have
        // to go through AsFloats.
        const std::optional<float> number = engine::ParseFloat(engine::ReplaceAll(text, ",", ""));
        if (!number) Reject("a number");
        return *number;
    }

    /// The numbers between commas; any past the first `most` are not looked at.
    std::vector<float> AsFloats(std::size_t most = SIZE_MAX) const {
        std::vector<float> numbers;
        for (const std::string& piece : engine::Split(text, ',')) {
            // Tested before the parse: with `most` at 3, "1,2,3,x" gives three numbers, while
            // "1,2,x" is rejected.
            if (numbers.size() == most) break;
            const std::optional<float> number = engine::ParseFloat(piece);
            if (!number) Reject("a list of numbers");
            numbers.push_back(*number);
        }
        return numbers;
    }
};

Value TextOf(const XMLNode& element) {
    return {element.innerText, element};
}

bool AsBool(const std::string& text) {
    return text == "1" || engine::EqualsIgnoringCase(text, "true");
}

QelVector3 AsVector3(const Value& value) {
    std::vector<float> numbers = value.AsFloats(3);
    // At most three numbers come back, so this can only pad: "4,5" becomes (4, 5, 0).
    numbers.resize(3);
    return {numbers[0], numbers[1], numbers[2]};
}

constexpr std::string_view kMissingElement = "an XML element is missing";

}  // namespace

XMLNode& XMLNode::operator=(XMLNode&& other) noexcept {
    tagName = std::move(other.tagName);
    // Copied as it stands. Whoever puts the node into a tree sets it afterwards, as the reader
    // does.
    parentNode = other.parentNode;
    attributes = std::move(other.attributes);
    innerText = std::move(other.innerText);
    cdata = std::move(other.cdata);
    line = other.line;
    asked = std::move(other.asked);
    children = std::list(std::move(other.children));  // Last and by way of a temporary: `other` may be a child.
    // The children still point at `other`. Deeper levels need no change, because moving a list
    // leaves its elements at their addresses.
    for (XMLNode& child : children) child.parentNode = this;
    return *this;
}

const XMLNode* XMLNode::operator[](std::string_view childName) const {
    const auto found = std::ranges::find(children, childName, &XMLNode::tagName);
    return found == children.end() ? nullptr : &*found;
}

// The request is noted even when the attribute is absent, which is how LackedAttributes learns of
// it. The result points into `attributes` and lasts as long as that entry.
const std::string* XMLNode::Find(std::string_view attribute, bool withoutDefault) const {
    auto note = asked.find(attribute);
    if (note == asked.end()) note = asked.emplace(std::string(attribute), false).first;
    // The flag never goes back to false: a later request with a default leaves the name needed.
    note->second = note->second || withoutDefault;
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? nullptr : &found->second;
}

bool XMLNode::HasAttribute(std::string_view name) const {
    // Testing for an attribute counts as asking for it, but doesn't make it needed.
    return Find(name, false);
}

std::optional<std::string> XMLNode::GetAttributeAsString(std::string_view name) const {
    const std::string* text = Find(name, false);
    return text ? std::optional(*text) : std::nullopt;
}

std::string XMLNode::GetAttributeAsString(std::string_view name, std::string_view defaultValue) const {
    const std::string* text = Find(name, false);
    return text ? *text : std::string(defaultValue);
}

float XMLNode::GetAttributeAsFloat(std::string_view name) const {
    const std::string* text = Find(name, true);
    // NaN is unequal even to itself, so callers must test for it with std::isnan.
    return text ? Value{*text, *this, name}.AsFloat() : std::numeric_limits<float>::quiet_NaN();
}

float XMLNode::GetAttributeAsFloat(std::string_view name, float defaultValue) const {
    const std::string* text = Find(name, false);
    // The default stands in for absence alone; text that is no number still throws.
    return text ? Value{*text, *this, name}.AsFloat() : defaultValue;
}

int XMLNode::GetAttributeAsInt(std::string_view name) const {
    const std::string* text = Find(name, true);
    return text ? Value{*text, *this, name}.AsInt() : 0;
}

int XMLNode::GetAttributeAsInt(std::string_view name, int defaultValue) const {
    const std::string* text = Find(name, false);
    return text ? Value{*text, *this, name}.AsInt() : defaultValue;
}

bool XMLNode::GetAttributeAsBool(std::string_view name) const {
    const std::string* text = Find(name, true);
    return text && AsBool(*text);
}

bool XMLNode::GetAttributeAsBool(std::string_view name, bool defaultValue) const {
    const std::string* text = Find(name, false);
    return text ? AsBool(*text) : defaultValue;
}

QelVector3 XMLNode::GetAttributeAsVector3(std::string_view name) const {
    const std::string* text = Find(name, true);
    return text ? AsVector3({*text, *this, name}) : QelVector3{};
}

QelVector3 XMLNode::GetAttributeAsVector3(std::string_view name, QelVector3 defaultValue) const {
    const std::string* text = Find(name, false);
    // The default is replaced as a whole: "4" with a default of (1, 2, 3) gives (4, 0, 0).
    return text ? AsVector3({*text, *this, name}) : defaultValue;
}

std::vector<std::string> XMLNode::UnaskedAttributes() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : attributes) {
        if (!asked.contains(name)) names.push_back(name);
    }
    return names;
}

std::vector<std::string> XMLNode::LackedAttributes() const {
    std::vector<std::string> names;
    for (const auto& [name, needed] : asked) {
        if (needed && !attributes.contains(name)) names.push_back(name);
    }
    return names;
}

std::vector<std::string> XMLNode::AskedAttributes() const {
    std::vector<std::string> names;
    for (const auto& [name, needed] : asked) names.push_back(name);
    return names;
}

int XMLUtils::ParseInt(const XMLNode* element) {
    return Assert(element, kMissingElement) ? TextOf(*element).AsInt() : 0;
}

float XMLUtils::ParseFloat(const XMLNode* element) {
    return Assert(element, kMissingElement) ? TextOf(*element).AsFloat() : std::numeric_limits<float>::quiet_NaN();
}

QelVector3 XMLUtils::ParseVector3(const XMLNode* element) {
    if (!Assert(element, kMissingElement)) return QelVector3::zero;
    const std::vector<float> numbers = TextOf(*element).AsFloats(3);
    // AsFloats stops at three, so "1,2,3,4" passes without its 4, whereas "1,2" is rejected here.
    if (numbers.size() < 3) TextOf(*element).Reject("three numbers");
    return {numbers[0], numbers[1], numbers[2]};
}

std::vector<float> XMLUtils::ParseFloatArray(const XMLNode* element) {
    return Assert(element, kMissingElement) ? TextOf(*element).AsFloats() : std::vector<float>();
}

}  // namespace Qel::XML
