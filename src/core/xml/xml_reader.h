#pragma once

#include <string_view>

#include "core/xml/xml_node.h"

/// Reads the small dialect of XML that the configuration is written in, in one forward scan.
///
/// - An attribute follows a space (a tab or a line break won't do) and is written `name="value"`: double quotes, no
///   blank around the equals sign, and no '>' in the value.
/// - Entities are not decoded, and a closing tag closes the open element whatever name it gives.
/// - Processing instructions and comments are skipped. Any other `<!` is taken for a comment, so there is no DOCTYPE.
/// - A CDATA section must be followed directly by a tag.
/// - A text that is cut short gives what was read so far.
namespace Qel::XML::XMLReader {

inline constexpr char TAG_START = '<';
inline constexpr char TAG_END = '>';
inline constexpr char SPACE = ' ';
inline constexpr char QUOTE = '"';
inline constexpr char SLASH = '/';
inline constexpr std::string_view BEGIN_QUOTE = "=\"";

/// The whole document, hung below one extra node named "NONE". Throws `engine::Error`, naming the line, for an
/// empty tag, a repeated attribute, a tag after one closing tag too many, a text that ends right after CDATA, and
/// nesting too deep to be anything but an attack on the stack.
XMLNode read(std::string_view xml);

/// One element from what stands between '<' and '>', less any closing slash.
XMLNode parseTag(std::string_view xmlTag);
/// Adds the attributes in the rest of a tag to `node`.
XMLNode& parseAttributes(std::string_view xmlTag, XMLNode& node);

/// Logs a line for each element below `node`.
void printXML(const XMLNode& node, int indent = 0);

}  // namespace Qel::XML::XMLReader
