#pragma once

#include <functional>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/qel_vector3.h"

namespace Qel::XML {

/// An element, which owns the elements inside it.
///
/// The typed getters give their default for an absent attribute, and throw `engine::Error` for one that is there but
/// is no number. Floats may group their digits with commas.
class XMLNode {
public:
    XMLNode() = default;
    XMLNode(XMLNode&& other) noexcept { *this = std::move(other); }
    XMLNode& operator=(XMLNode&& other) noexcept;

    /// The first child of that name, or null.
    const XMLNode* operator[](std::string_view childName) const;

    bool HasAttribute(std::string_view name) const { return attributes.contains(name); }
    std::optional<std::string> GetAttributeAsString(std::string_view name) const;
    std::string GetAttributeAsString(std::string_view name, std::string_view defaultValue) const;
    /// Mind the default: NaN, not 0.
    float GetAttributeAsFloat(std::string_view name,
                              float defaultValue = std::numeric_limits<float>::quiet_NaN()) const;
    int GetAttributeAsInt(std::string_view name, int defaultValue = 0) const;
    /// True for "1", or "true" in any case; false for any other value.
    bool GetAttributeAsBool(std::string_view name, bool defaultValue = false) const;
    /// Up to three numbers between commas; those missing are 0.
    Math::QelVector3 GetAttributeAsVector3(std::string_view name, Math::QelVector3 defaultValue = {}) const;

    std::string tagName = "NONE";
    XMLNode* parentNode = nullptr;
    std::list<XMLNode> children;  ///< In document order. A list, so that no node moves while the tree grows.
    std::map<std::string, std::string, std::less<>> attributes;
    std::string innerText;  ///< The raw text of an element without children, with any CDATA markup left in.
    std::string cdata;      ///< The content of its CDATA section.

private:
    const std::string* Find(std::string_view attribute) const;
};

/// Numbers from an element's text. A null element fails an assertion and gives the fallback that each names; a text
/// that does not parse throws `engine::Error`.
namespace XMLUtils {

int ParseInt(const XMLNode* element);                        ///< Falls back on 0.
float ParseFloat(const XMLNode* element);                    ///< Falls back on NaN.
Math::QelVector3 ParseVector3(const XMLNode* element);       ///< Needs three numbers. Falls back on zero.
std::vector<float> ParseFloatArray(const XMLNode* element);  ///< Falls back on no numbers.

}  // namespace XMLUtils
}  // namespace Qel::XML
