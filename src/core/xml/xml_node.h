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
/// is no number, naming the element, the attribute and its line. Floats may group their digits with commas. Each
/// getter notes the name that it was asked for, and whether the caller gave a default of its own, so that a reader
/// that has asked for all it knows can tell the rest.
class XMLNode {
public:
    XMLNode() = default;
    XMLNode(XMLNode&& other) noexcept { *this = std::move(other); }
    XMLNode& operator=(XMLNode&& other) noexcept;

    /// The first child of that name, or null.
    const XMLNode* operator[](std::string_view childName) const;

    bool HasAttribute(std::string_view name) const;
    std::optional<std::string> GetAttributeAsString(std::string_view name) const;
    std::string GetAttributeAsString(std::string_view name, std::string_view defaultValue) const;
    /// Mind the default without one of the caller's: NaN, not 0.
    float GetAttributeAsFloat(std::string_view name) const;
    float GetAttributeAsFloat(std::string_view name, float defaultValue) const;
    int GetAttributeAsInt(std::string_view name) const;  ///< 0 when absent.
    int GetAttributeAsInt(std::string_view name, int defaultValue) const;
    /// True for "1", or "true" in any case; false for any other value.
    bool GetAttributeAsBool(std::string_view name) const;  ///< False when absent.
    bool GetAttributeAsBool(std::string_view name, bool defaultValue) const;
    /// Up to three numbers between commas; those missing are 0.
    Math::QelVector3 GetAttributeAsVector3(std::string_view name) const;  ///< Zero when absent.
    Math::QelVector3 GetAttributeAsVector3(std::string_view name, Math::QelVector3 defaultValue) const;

    /// The attributes that it holds and that nothing has asked for, by name.
    std::vector<std::string> UnaskedAttributes() const;
    /// The attributes that something asked for without a default of its own, and that it lacks.
    std::vector<std::string> LackedAttributes() const;
    /// Every name asked for, held or not.
    std::vector<std::string> AskedAttributes() const;

    std::string tagName = "NONE";
    XMLNode* parentNode = nullptr;
    std::list<XMLNode> children;  ///< In document order. A list, so that no node moves while the tree grows.
    std::map<std::string, std::string, std::less<>> attributes;
    std::string innerText;  ///< The raw text of an element without children, with any CDATA markup left in.
    std::string cdata;      ///< The content of its CDATA section.
    int line = 0;           ///< Of its opening tag, from 1; 0 for an element that was not read from a text.

private:
    /// Notes the name as asked for; `withoutDefault` once is enough to make it needed.
    const std::string* Find(std::string_view attribute, bool withoutDefault) const;

    mutable std::map<std::string, bool, std::less<>> asked;  ///< Each name asked for, and whether it is needed.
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
