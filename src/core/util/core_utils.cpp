/*
 * Builds file addresses, looks up types by name and turns times and numbers into text. The
 * functions stand alone, except that the address builder reads a shared override of its base path
 * and both time formats go through one helper.
 */
#include "core/util/core_utils.h"

#include "engine/application.h"
#include "engine/base/text.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/shared.h"

namespace Qel::Core {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;

struct DataPathOverride {
    std::optional<std::string> path;
};

std::string DefaultDataPath() {
    const std::vector<std::filesystem::path>& folders = engine::App().Settings().contentDirs;
    // The first content folder's parent, with forward slashes on every platform:
    // /data/game/content gives /data/game.
    return "file://" + (folders.empty() ? std::string() : folders.front().parent_path().generic_string());
}

/// "aa:bb", or "aa:bb:cc".
std::string ClockText(int first, int second, int third, bool withThird) {
    return fmt::format("{:02}:{:02}", first, second) + (withThird ? fmt::format(":{:02}", third) : "");
}

}  // namespace

std::optional<std::string>& CoreUtils::forcedDataPath() {
    // A reference to the shared value itself: assigning to it redirects every later GetFullPath,
    // and resetting it brings the default back.
    return engine::Shared<DataPathOverride>().path;
}

std::string CoreUtils::GetFullPath(std::string_view localFilename, bool noCache) {
    std::string path = fmt::format("{}/{}", forcedDataPath().value_or(DefaultDataPath()), localFilename);
    // Real seconds become whole milliseconds, so 12.5 gives 12500.
    if (noCache) path += fmt::format("?nocache={}", static_cast<std::int64_t>(engine::Time().RealNow() * 1000));
    return path;
}

const engine::TypeInfo* CoreUtils::GetType(std::string_view typeName) {
    // A.B.C is looked up as A::B::C; a name already written with colons passes unchanged.
    return engine::FindType(engine::ReplaceAll(typeName, ".", "::"));
}

std::string StringUtils::MillisecondsToTime(float time, bool printCents) {
    time = std::max(time, 0.0f);
    const int seconds = engine::FloorToInt(time);
    // Hundredths within the current second: 75.5 s gives 7550, of which 50 remain, so the text
    // reads "01:15:50".
    const int cents = engine::FloorToInt(time * 100) % 100;
    return ClockText(seconds / kSecondsPerMinute, seconds % kSecondsPerMinute, cents, printCents);
}

std::string StringUtils::MillisecondsToHours(float time, bool printSeconds) {
    const int seconds = engine::FloorToInt(std::max(time, 0.0f));
    const int minutes = seconds / kSecondsPerMinute;
    // 3725 s are 62 minutes and 5 seconds, which gives "01:02:05". Hours don't wrap at 24.
    return ClockText(minutes / kMinutesPerHour, minutes % kMinutesPerHour, seconds % kSecondsPerMinute, printSeconds);
}

std::string StringUtils::FormatGroupSeparator(int number, std::string_view separator) {
    // Relies on "N0" grouping with commas: -1234567 becomes "-1,234,567" before the separator
    // replaces them. An empty separator joins the digits up.
    return engine::ReplaceAll(engine::FormatNumber(number, "N0"), ",", separator);
}

std::string iOSUtils::YenHack(std::string_view input) {
    return engine::ReplaceAll(input, "\uFFE5", " \u00A5");
}

engine::DateTime iOSUtils::GetNetworkDate() {
    return engine::DeviceClock().LocalNow();
}

}  // namespace Qel::Core
