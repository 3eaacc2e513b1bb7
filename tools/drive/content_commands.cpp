#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/assets/content_check.h"
#include "engine/platform/settings.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/scene_object.h"

namespace drive {
namespace {

engine::ContentReport CheckAndLog(Driver& driver) {
    driver.settings.sceneSet.clear();
    driver.Boot();
    engine::Shared<engine::Settings>();
    engine::ContentReport report = engine::CheckContent();
    for (const std::string& error : report.errors) engine::LogError("{}", error);
    return report;
}

/// Messages that the code sends although no type of the game hears them. Each is a moment that a component
/// announces for whatever a scene hangs on it; the game hangs nothing there yet. Any other name that nothing hears is
/// a misspelling, which would go unheard without a word. Content's own are named by the engine's check.
constexpr std::array kUnheardOnPurpose{
    // The car's and the camera's moments: the camera leaving for the menus, a state machine's first frame.
    "GoToOffgame",
    "NoFirstFrame",
    // The endless track: its blocks moving on, its branches and its end, the tutorial's stretch, the last sequence
    // laid.
    "ObjectOnMoveBefore",
    "ObjectOnMoveAfter",
    "OnBranchChanged",
    "OnEndRunning",
    "OnTutorialActive",
    "OnAllSequencesPlaced",
    // The racing kit's lap, position and map readings.
    "OnRaceLapChanged",
    "OnRacePosChanged",
    "OnMapPosChanged",
    // A road obstacle hit by the car, for debris that no model of ours has yet.
    "PlayDebris",
    // The currency popup closing, for the screen that opened it.
    "OnCurrencyPopupClosed",
};

/// The literal names that the code under `folder` sends, each with the first place that sends it.
std::map<std::string, std::string> SentByCode(const std::filesystem::path& folder) {
    static const std::regex kSend(R"re(\b(?:Send|Broadcast)\w*\(\s*"(\w+)")re");
    std::map<std::string, std::string> sent;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const std::string source = text.str();
        for (auto match = std::sregex_iterator(source.begin(), source.end(), kSend); match != std::sregex_iterator();
             ++match) {
            const auto line = 1 + std::count(source.begin(), source.begin() + match->position(), '\n');
            sent.try_emplace((*match)[1], fmt::format("{}:{}", entry.path().string(), line));
        }
    }
    return sent;
}

/// Logs each name that the code sends, no type hears and the list above doesn't excuse, and each excuse that has
/// become untrue.
int CheckMessages(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) engine::Fail("There is no source folder {}", folder.string());
    const std::map<std::string, std::string> sent = SentByCode(folder);
    const std::set<std::string> excused(kUnheardOnPurpose.begin(), kUnheardOnPurpose.end());
    int faults = 0;
    for (const auto& [name, where] : sent) {
        if (engine::AnyTypeHandles(name) == !excused.contains(name)) continue;
        if (excused.contains(name)) {
            engine::LogError("{}: '{}' is excused as unheard, but a type hears it now", where, name);
        } else {
            engine::LogError("{}: no type hears the message '{}'", where, name);
        }
        ++faults;
    }
    for (const std::string& name : excused) {
        if (sent.contains(name)) continue;
        engine::LogError("'{}' is excused as unheard, but nothing sends it any more", name);
        ++faults;
    }
    return faults;
}

void CheckContent(Driver& driver, const Arguments& arguments) {
    const engine::ContentReport report = CheckAndLog(driver);
    const int unheard = arguments.Count() ? CheckMessages(arguments[0]) : 0;
    fmt::print("Checked {} files: {} error(s)\n", report.filesChecked, report.errors.size() + unheard);
}

void ListTypes(Driver& driver, const Arguments&) {
    engine::ContentReport report = CheckAndLog(driver);
    for (const engine::TypeInfo* type : engine::RegisteredTypes()) {
        const bool isAsset = type->family == engine::TypeInfo::Family::Asset;
        fmt::print("{:>6}  {:<9}  {}\n", report.placementsByType[type->qualifiedName], isAsset ? "asset" : "component",
                   type->qualifiedName);
    }
}

void DescribeTypes(Driver&, const Arguments& arguments) {
    for (std::size_t i = 0; i < arguments.Count(); ++i) {
        const engine::TypeInfo* type = engine::FindType(arguments[i]);
        if (!type) engine::Fail("There is no type {}", arguments[i]);
        fmt::print("{}\n  fields:", type->qualifiedName);
        for (const engine::FieldInfo& field : type->fields) fmt::print(" {}", field.name.Text());
        fmt::print("\n  methods:");
        for (const auto& method : type->methods) fmt::print(" {}/{}", method.name.Text(), method.parameters.size());
        fmt::print("\n");
    }
}

}  // namespace

DRIVE_COMMAND("check-content [SOURCES]",
              "Builds every scene, template and asset, and reports each fault; given the source folder, also each "
              "message that its code sends to no type.",
              CheckContent);
DRIVE_COMMAND("types", "Lists the registered types, with how often content places each.", ListTypes);
DRIVE_COMMAND("describe TYPE...", "Lists a type's fields, and its methods with their argument counts.", DescribeTypes);

}  // namespace drive
