/*
 * Fills the game's tables from a parsed configuration and reports the attributes that don't match
 * what was read. ReadSections pairs each section with a reader by tag name, and RequiredText,
 * RequiredInt, Floats, Ints and the array parsers fetch attributes from an element.
 * AttributeFaults and UnreadAttributes rely on the requests that XMLNode records while its getters
 * run. They must therefore come after the reading and be given the same document object; before
 * it, they find nothing to judge.
 */
#include "data/config/config_tables.h"

#include <algorithm>
#include <iterator>

#include "data/config/reading.h"
#include "engine/base/text.h"

namespace config {

std::string RequiredText(const XMLNode& node, std::string_view attribute) {
    std::optional<std::string> text = node.GetAttributeAsString(attribute);
    if (!text) {
        std::vector<std::string> held;
        // Goes through the map and not a getter, so that listing the names doesn't mark them as
        // asked for.
        for (const auto& [name, value] : node.attributes) held.push_back(name);
        engine::Fail("line {}: <{}> lacks '{}' (it has: {})", node.line, node.tagName, attribute,
                     held.empty() ? "none" : engine::Join(held, ", "));
    }
    return std::move(*text);
}

int RequiredInt(const XMLNode& node, std::string_view attribute) {
    // Called for its throw: the getter below would turn an absent attribute into 0.
    RequiredText(node, attribute);
    return node.GetAttributeAsInt(attribute);
}

ByName<float> Floats(const XMLNode& node, Names attributes) {
    ByName<float> values;
    // An absent attribute is stored as well, as NaN, so finding a name in the result doesn't prove
    // that the file had it.
    for (const char* name : attributes) values[name] = node.GetAttributeAsFloat(name);
    return values;
}

ByName<int> Ints(const XMLNode& node, Names attributes) {
    ByName<int> values;
    // As in Floats, absent names get an entry, here with 0.
    for (const char* name : attributes) values[name] = node.GetAttributeAsInt(name);
    return values;
}

namespace {

/// Calls `judge` with each element at or below `element` that some reader asked an attribute of. One that nothing
/// asked anything of is not judged, since the game passes over the sections and settings that it doesn't read.
template <class Judge>
void EachReadElement(const XMLNode& element, const Judge& judge) {
    // An element that is passed over still has its children visited, so a reader may skip a level.
    if (!element.AskedAttributes().empty()) judge(element);
    for (const XMLNode& child : element.children) EachReadElement(child, judge);
}

}  // namespace

// Say <car pric="5"> was asked for "price" without a default. It yields two faults: 'pric' is
// unknown and could be price, and 'price' is lacking.
std::vector<std::string> AttributeFaults(const XMLNode& document, std::string_view file) {
    std::vector<std::string> faults;
    const auto judge = [&](const XMLNode& element) {
        const std::vector<std::string> known = element.AskedAttributes();
        // What a misspelt name could be: one that was asked for and isn't there, or else any that was asked for.
        std::vector<std::string> free;
        // HasAttribute records its argument, but these names are in the record already, so judging
        // doesn't alter it.
        std::ranges::copy_if(known, std::back_inserter(free),
                             [&](const std::string& name) { return !element.HasAttribute(name); });
        for (const std::string& name : element.UnaskedAttributes()) {
            faults.push_back(fmt::format("{}:{}: <{}> has no attribute '{}' (it could be: {})", file, element.line,
                                         element.tagName, name, engine::Join(free.empty() ? known : free, ", ")));
        }
        for (const std::string& name : element.LackedAttributes())
            faults.push_back(fmt::format("{}:{}: <{}> lacks '{}'", file, element.line, element.tagName, name));
    };
    // Starts with the children, so attributes of `document` itself are not judged.
    for (const XMLNode& section : document.children) EachReadElement(section, judge);
    return faults;
}

// Lists surplus attributes alone; lacking ones are left to AttributeFaults.
std::vector<std::string> UnreadAttributes(const XMLNode& document) {
    std::vector<std::string> unread;
    const auto note = [&](const XMLNode& element) {
        for (const std::string& name : element.UnaskedAttributes())
            unread.push_back(fmt::format("'{}' of <{}> at line {}", name, element.tagName, element.line));
    };
    for (const XMLNode& section : document.children) EachReadElement(section, note);
    return unread;
}

std::vector<float> Tables::ParseArrayData(const Node& node, std::string_view type) {
    std::vector<float> values;
    // A comma always separates here, unlike in GetAttributeAsFloat: "1,000" is two values and not
    // a thousand.
    for (const std::string& piece : engine::Split(RequiredText(node, type), ',')) {
        const std::optional<float> value = engine::ParseFloat(piece);
        if (!value) engine::Fail("line {}: '{}' in '{}' of <{}> is no number", node.line, piece, type, node.tagName);
        values.push_back(*value);
    }
    return values;
}

// Just "1" counts as true. Even "true" gives false here, although GetAttributeAsBool accepts it.
std::vector<bool> Tables::ParseBoolArrayData(const Node& node, std::string_view type) {
    std::vector<bool> values;
    for (const std::string& piece : engine::Split(RequiredText(node, type), ','))
        values.push_back(engine::Trim(piece) == "1");
    return values;
}

std::vector<CurrencyType> Tables::ParseCurrencyArrayData(const Node& node, std::string_view type) {
    std::vector<CurrencyType> values;
    for (const std::string& piece : engine::Split(RequiredText(node, type), ',')) {
        // The comparison is exact, so "coin" or a misspelt name gives SecondCurrency without an
        // error.
        values.push_back(engine::Trim(piece) == "Coin" ? CurrencyType::FirstCurrency : CurrencyType::SecondCurrency);
    }
    return values;
}

void Tables::ReadSections(const Node& document) {
    // <interstitials> is accepted like any other unknown section: nothing uses what it says.
    static constexpr std::pair<std::string_view, void (Tables::*)(const Node&)> kReaders[] = {
        {"cars", &Tables::ReadCars},
        {"cars_update", &Tables::ReadCarUpgrades},
        {"car_physics", &Tables::ReadCarPhysics},
        {"shop", &Tables::ReadShop},
        {"specials", &Tables::ReadSpecials},
        {"inapps", &Tables::ReadInapps},
        {"boosts", &Tables::ReadBoosts},
        {"special_cars", &Tables::ReadSpecialCars},
        {"traffic", &Tables::ReadTraffic},
        {"power_ups", &Tables::ReadPowerUps},
        {"police_and_helicopter", &Tables::ReadEnemies},
        {"obstacles", &Tables::ReadObstacles},
        {"save_me", &Tables::ReadSaveMe},
        {"wheel", &Tables::ReadWheel},
        {"daily_bonus", &Tables::ReadDailyBonus},
        {"rank_bar", &Tables::ReadRankBar},
        {"level_bonuses", &Tables::ReadLevelBonuses},
        {"level_bonuses_alternative", &Tables::ReadAlternativeLevelBonuses},
        {"advertising", &Tables::ReadAdvertising},
        {"video_ads", &Tables::ReadVideoAds},
        {"android_video_ads", &Tables::ReadAndroidVideoAds},
        {"social", &Tables::ReadSocial},
        {"general", &Tables::ReadGeneral},
    };
    // Sections are read in the order of the document, and one that occurs twice is read twice.
    // `document` has to be the document element: the extra root from XMLReader::read has that
    // element as its child, not the sections.
    for (const Node& section : document.children) {
        for (const auto& [name, read] : kReaders) {
            if (name != section.tagName) continue;
            try {
                (this->*read)(section);
            } catch (const engine::Error& error) {
                // Adds the section to the message and ends the reading, so later sections stay
                // unread.
                engine::Fail("in <{}>: {}", name, error.what());
            }
        }
    }
}

}  // namespace config
