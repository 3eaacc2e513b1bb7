#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// What differs from one deployment to the next: service addresses, advert ids, keys. content/settings.yaml lists and
/// explains them all; a settings.yaml in the data folder overrides any of them. A nested name is written with full
/// stops: `Setting("web.timeService")`.
class Settings {
public:
    static constexpr std::string_view kFileName = "settings.yaml";
    /// Some hundred lines are a lot of settings; anything much longer is not a settings file.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    /// The application's: those of its content, then those of its data folder.
    Settings();
    /// A file that is not there is skipped. Throws `Error`, with file and line, for one that is malformed and for an
    /// override of something that `shipped` does not have; and, naming the file, for one that can't be read, is not a
    /// regular file or is longer than `kMaxFileBytes`.
    Settings(const std::filesystem::path& shipped, const std::filesystem::path& overrides);

    /// Throws `Error` when there is no such setting.
    const std::string& Get(std::string_view name) const;
    void Set(std::string_view name, std::string value);

private:
    std::map<std::string, std::string, std::less<>> values;
};

/// Short for `Shared<Settings>().Get(name)`.
const std::string& Setting(std::string_view name);

}  // namespace engine
