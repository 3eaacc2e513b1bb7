/*
 * Reads the traffic, power-up, enemy, obstacle and save-me sections into lookup tables and answers
 * queries on them. The reading methods key their maps by tag or attribute name, and the getters
 * look up by the same strings, so the spelling in the XML is what callers must pass. A key listed
 * twice fails while reading, but a missing one fails only when it is asked for. Traffic takes one
 * step more: a shared switch and the player's level first pick the group to look in.
 */
#include <algorithm>

#include "data/config/reading.h"
#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/scene/shared.h"

namespace config {

namespace {

// Group keys are this text followed by the element's `range`: "10" gives "data10", and no range
// gives plain "data".
constexpr std::string_view kDefaultTrafficGroup = "data";

/// The four spawn distances, each with `prefix` before its name.
void ReadSpawnDistances(const XMLNode& node, const std::string& prefix, ByName<float>& distances) {
    for (const char* name :
         {"start_min_spawn_distance", "start_max_spawn_distance", "end_min_spawn_distance", "end_max_spawn_distance"}) {
        // The prefixed name is both the attribute read and the map's key, so a limit is asked for
        // as "max_start_min_spawn_distance".
        AddOnce(distances, prefix + name, node.GetAttributeAsFloat(prefix + name));
    }
}

}  // namespace

void Tables::ReadTraffic(const Node& section) {
    // Starting afresh lets a later section replace an earlier one instead of failing on its
    // repeated groups.
    trafficData.clear();
    for (const Node& element : section.children) {
        TrafficGroup group{std::string(kDefaultTrafficGroup) + element.GetAttributeAsString("range", "")};
        for (const Node& values : element.children) {
            // Two elements of the same tag in one group would repeat their keys, which AddOnce
            // refuses.
            if (values.tagName == "initial_values") ReadSpawnDistances(values, "", group.initial);
            if (values.tagName == "limit_values") ReadSpawnDistances(values, "max_", group.limits);
            if (values.tagName == "increments") ReadSpawnDistances(values, "delta_", group.increments);
        }
        // The groups stay in document order, which CurrentTrafficGroup relies on, so duplicates
        // have to be looked for here. Two groups without a range share the key "data" and fail
        // too.
        if (std::ranges::count(trafficData, group.key, &TrafficGroup::key))
            engine::Fail("'{}' is listed twice", group.key);
        trafficData.push_back(std::move(group));
    }
}

void Tables::ReadPowerUps(const Node& section) {
    powerUpsData.clear();
    for (const Node& pickup : section.children) {
        ByName<float> distances;
        ReadSpawnDistances(pickup, "", distances);
        AddOnce(powerUpsData, pickup.tagName, std::move(distances));
    }
}

// Only what is present is touched: a section with just <helicopter> leaves the police waves and
// the checkpoint distance as they were.
void Tables::ReadEnemies(const Node& section) {
    for (const Node& kind : section.children) {
        if (kind.tagName == "general") {
            enemiesMinDistanceFromCheckpoint = kind.GetAttributeAsInt("min_distance_from_checkpoint", 0);
        } else if (kind.tagName == "police") {
            policeSpawnData.clear();
            // The current value is the default, so a section without `percentage` keeps it,
            // whereas a <general> without its attribute goes back to 0.
            policeSpawnPercentage = kind.GetAttributeAsFloat("percentage", policeSpawnPercentage);
            for (const Node& wave : kind.children) {
                // Callers of GetPoliceData get this array as it is, so the order minimum, maximum,
                // percentage must not change.
                AddOnce(policeSpawnData, wave.tagName,
                        {wave.GetAttributeAsFloat("min_spawn_distance"), wave.GetAttributeAsFloat("max_spawn_distance"),
                         wave.GetAttributeAsFloat("percentage")});
            }
        } else if (kind.tagName == "helicopter") {
            helicopterSpawnData.clear();
            for (const Node& visit : kind.children) {
                AddOnce(
                    helicopterSpawnData, visit.tagName,
                    {visit.GetAttributeAsFloat("min_spawn_distance"), visit.GetAttributeAsFloat("max_spawn_distance")});
            }
        }
    }
}

void Tables::ReadObstacles(const Node& section) {
    for (const Node& kind : section.children) {
        if (kind.tagName == "road_works") {
            // The whole table is replaced: an attribute that is absent becomes 0 and does not keep
            // its earlier value.
            roadWorksData = Ints(kind, {"min_duration", "max_duration", "min_distance", "max_distance"});
        } else if (kind.tagName == "central_mud") {
            centralMudData = Ints(kind, {"min_duration", "max_duration", "min_hole_duration", "max_hole_duration"});
        }
    }
}

void Tables::ReadSaveMe(const Node& section) {
    for (const Node& entry : section.children) {
        if (entry.tagName == "Duration") {
            saveMePopupDuration = entry.GetAttributeAsFloat("seconds");
        } else if (entry.tagName == "Cost") {
            saveMePopupCost = ParseArrayData(entry, "diamonds");
        } else {
            // A tag other than Duration and Cost must be the name of a SaveMeButtonType, or the
            // reading fails.
            AddOnce(saveMeData, Member<SaveMeButtonType>(entry.tagName),
                    {entry.GetAttributeAsFloat("multiplier"), entry.GetAttributeAsFloat("upgrade"),
                     entry.GetAttributeAsFloat("seconds")});
        }
    }
}

// Returns a reference into the shared object, so callers can set the switch through it as well as
// read it. It starts off.
bool& Tables::ABTesting_Flag() {
    struct Switch {
        bool on = false;
    };
    return engine::Shared<Switch>().on;
}

// With the switch on, takes the first group whose range is at least the player's level. Given
// "data10" and "data20", level 15 passes over the first and takes the second, while level 25
// matches neither and gets "data". Ranges must therefore rise through the file: with "data20"
// first, level 5 would get it.
const Tables::TrafficGroup& Tables::CurrentTrafficGroup() const {
    if (trafficData.size() > 1 && ABTesting_Flag()) {
        for (const TrafficGroup& group : trafficData) {
            if (group.key == kDefaultTrafficGroup) continue;
            // A range that is no number is noticed here, not while reading, and only if the search
            // gets as far as its group.
            const std::optional<int> topLevel = engine::ParseInt(group.key.substr(kDefaultTrafficGroup.size()));
            if (!topLevel) engine::Fail("config.xml: the range of the traffic group '{}' is no level", group.key);
            if (*topLevel >= PlayerPersistentData::Instance()->Level()) return group;
        }
    }
    const auto group = std::ranges::find(trafficData, kDefaultTrafficGroup, &TrafficGroup::key);
    if (group == trafficData.end()) engine::Fail("config.xml has no group without a range in <traffic>");
    return *group;
}

// The type names are not the XML's tags: "init" looks in what <initial_values> held. An unknown
// type gives -1, but an unknown `data` fails.
float Tables::GetTrafficData(std::string_view type, std::string_view data) const {
    if (type == "init") return Lookup(CurrentTrafficGroup().initial, data, "traffic");
    if (type == "limit") return Lookup(CurrentTrafficGroup().limits, data, "traffic");
    if (type == "increment") return Lookup(CurrentTrafficGroup().increments, data, "traffic");
    return -1;
}

float Tables::GetPowerUpsData(std::string_view type, std::string_view data) const {
    // A missing pickup is reported under <power_ups>, a missing distance under the pickup's own
    // name.
    return Lookup(Lookup(powerUpsData, type, "power_ups"), data, type);
}
const std::array<float, 3>& Tables::GetPoliceData(std::string_view data) const {
    // The reference points into the table, which ReadEnemies clears at the next <police>, so it
    // must not be held across another reading.
    return Lookup(policeSpawnData, data, "police");
}
const std::array<float, 2>& Tables::GetHelicopterData(std::string_view data) const {
    return Lookup(helicopterSpawnData, data, "helicopter");
}
float Tables::GetRoadworksData(std::string_view data) const {
    return static_cast<float>(Lookup(roadWorksData, data, "road_works"));
}
float Tables::GetCentralMudData(std::string_view data) const {
    return static_cast<float>(Lookup(centralMudData, data, "central_mud"));
}
const std::array<float, 3>& Tables::GetSaveMeData(SaveMeButtonType type) const {
    return Lookup(saveMeData, type, "save_me");
}

}  // namespace config
