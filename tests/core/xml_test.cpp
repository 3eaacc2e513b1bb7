/*
 * Checks the XML reader and the nodes it returns against the loose dialect it accepts. One sample
 * document serves most tests: it is read into a tree, and typed getters, line numbers and the
 * record of what was asked for are compared. Further tests feed it malformed, very deep and
 * randomly damaged text, where the one accepted failure is an engine::Error.
 */
#include <gmock/gmock.h>

#include "core/xml/xml_reader.h"
#include "engine/platform/random.h"
#include "support/log_watch.h"

namespace Qel::XML {
namespace {

using Math::QelVector3;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The oddities are deliberate: a tag inside a comment, a closing tag with the wrong name, two
// top-level elements and loosely written numbers. The expected line numbers count from the
// declaration, so adding or removing a line here changes them.
constexpr std::string_view kDocument = R"(<?xml version="1.0"?>
<!-- a <b> in a comment -->
<car name="Bolt &amp; Co" price="1,000" turbo="TRUE" rare="yes" seats=" 2" offset="1,2">
  <gears>  3.5,2, 1e0 </gears>
  <wheel />
  <note><![CDATA[x<y]]></wrong>
</car>
<second/>)";

TEST(XMLReader, ReadsTheDialect) {
    const XMLNode root = XMLReader::read(kDocument);
    // The node returned is a wrapper named NONE around the top-level elements, which is how a
    // document may have two of them.
    ASSERT_EQ(root.children.size(), 2u);
    const XMLNode& car = *root["car"];
    EXPECT_EQ(root.tagName, "NONE");
    EXPECT_EQ(car.parentNode, &root);
    EXPECT_EQ(car.innerText, "");
    // Entities are left as written and not decoded.
    EXPECT_EQ(car.GetAttributeAsString("name"), "Bolt &amp; Co");
    EXPECT_EQ(car["gears"]->innerText, "  3.5,2, 1e0 ");
    EXPECT_TRUE(car["wheel"]->attributes.empty());
    // The text of a CDATA block is offered twice: bare in cdata, and with its wrapping in
    // innerText. The mismatched closing tag still ends the note.
    EXPECT_EQ(car["note"]->cdata, "x<y");
    EXPECT_EQ(car["note"]->innerText, "<![CDATA[x<y]]>");
    // Names are matched by case, and a child that isn't there gives null rather than an error.
    EXPECT_EQ(car["Note"], nullptr);
    EXPECT_EQ(car.line, 3);
    EXPECT_EQ(car["note"]->line, 6);
    EXPECT_EQ(root["second"]->line, 8);

    test::LogWatch log;
    XMLReader::printXML(root);
    EXPECT_EQ(log.Count("-wheel"), 1);
}

TEST(XMLReader, SeesNoAttributeOutsideTheDialect) {
    // A space before the equals sign, single quotes, a line break before the name, and a quote
    // left open. Each is passed over in silence, without an error.
    for (const char* tag : {"a x =\"1\"", "a x='1'", "a\nx=\"1\"", "a x=\"1"}) {
        EXPECT_TRUE(XMLReader::parseTag(tag).attributes.empty()) << tag;
    }
}

TEST(XMLNode, GivesTypedValuesDefaultsAndErrors) {
    const XMLNode root = XMLReader::read(kDocument);
    const XMLNode& car = *root["car"];
    // As a float, "1,000" is read with its comma as a thousands mark. As an integer the same text
    // is refused, as seen below.
    EXPECT_EQ(car.GetAttributeAsFloat("price"), 1000);
    EXPECT_TRUE(std::isnan(car.GetAttributeAsFloat("absent")));
    EXPECT_EQ(car.GetAttributeAsInt("seats"), 2);
    EXPECT_TRUE(car.GetAttributeAsBool("turbo"));
    // The default is for an absent attribute only. This one is present, and "yes" doesn't count as
    // true.
    EXPECT_FALSE(car.GetAttributeAsBool("rare", true));
    // An attribute with two numbers has its third filled with 0, whereas the element text "1,2" at
    // the end of this test is an error.
    EXPECT_EQ(car.GetAttributeAsVector3("offset"), QelVector3(1, 2, 0));
    EXPECT_EQ(XMLUtils::ParseVector3(car["gears"]), QelVector3(3.5f, 2, 1));
    EXPECT_THAT([&] { car.GetAttributeAsInt("price"); },
                ThrowsMessage<engine::Error>(HasSubstr("line 3: <car price>")));
    EXPECT_THROW(XMLUtils::ParseFloatArray(XMLReader::read("<a>1,2,</a>")["a"]), engine::Error);
    EXPECT_THROW(XMLUtils::ParseVector3(XMLReader::read("<a>1,2</a>")["a"]), engine::Error);
}

TEST(XMLNode, TellsWhatNothingAskedForAndWhatWasNeededButIsAbsent) {
    XMLNode root = XMLReader::read(kDocument);
    const XMLNode car = std::move(root.children.front());
    // The getters keep a record of each name they are asked for, even on a const node.
    car.GetAttributeAsFloat("price");
    car.HasAttribute("turbo");
    car.GetAttributeAsInt("doors", 4);
    car.GetAttributeAsFloat("wings", 2);
    car.GetAttributeAsFloat("wings");  // Asked once without a default, it is needed.
    car.GetAttributeAsString("roof");
    car.GetAttributeAsBool("seats");
    EXPECT_THAT(car.UnaskedAttributes(), testing::ElementsAre("name", "offset", "rare"));
    // Only wings counts as lacking. doors was asked for with a default, and roof as a string,
    // which may be absent without being reported.
    EXPECT_THAT(car.LackedAttributes(), testing::ElementsAre("wings"));
    EXPECT_THAT(car.AskedAttributes(), testing::ElementsAre("doors", "price", "roof", "seats", "turbo", "wings"));
}

TEST(XMLReader, RejectsMalformedTextByLine) {
    std::string deep;
    // A hundred thousand open tags must end in an ordinary error, not in an exhausted stack.
    for (int i = 0; i < 100'000; ++i) deep += "<a>";
    for (const std::string& text : std::vector<std::string>{"<>", "<a x=\"1\" x=\"2\"/>", "<a><![CDATA[x]]>",
                                                            "<a><![CDATA[x]]><>", "</a><b/>", deep}) {
        EXPECT_THAT([&] { XMLReader::read("\n" + text); }, ThrowsMessage<engine::Error>(HasSubstr("line 2")));
    }
}

TEST(XMLReader, SurvivesTruncationAndDamage) {
    constexpr std::string_view kMarkup = "<>/!?\"= -[]";
    engine::RandomSource random(1);
    int trees = 0, errors = 0;
    // The remainder picks where the text is cut, from 1 character to all of it, and the quotient,
    // 0 to 19, how many characters are overwritten. The first round therefore tests truncation
    // alone.
    for (std::size_t i = 0; i < 20 * kDocument.size(); ++i) {
        std::string text(kDocument.substr(0, 1 + i % kDocument.size()));
        for (std::size_t hits = i / kDocument.size(); hits > 0; --hits) {
            // Both results serve as an index, so the upper bound of Int has to be exclusive.
            text[random.Int(0, text.size())] = kMarkup[random.Int(0, kMarkup.size())];
        }
        try {
            XMLReader::read(text);
            ++trees;
        } catch (const engine::Error&) {
            ++errors;
        }
    }
    // Both outcomes must occur, or the damage would be too mild or too heavy to test anything.
    EXPECT_GT(trees, 0);
    EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace Qel::XML
