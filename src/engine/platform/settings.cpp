/*
 * Flattens nested YAML groups into one map from dotted names to text. The shipped file is read
 * first and defines which names exist; the overrides are read second and may only replace values.
 * Errors found while reading either are reported with the file and line.
 */
#include "engine/platform/settings.h"

#include <yaml-cpp/yaml.h>

#include "engine/application.h"
#include "engine/assets/asset_library.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/scene/shared.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Receiver = std::function<void(const std::string& name, const std::string& value, const YAML::Mark& where)>;

// The prefix grows with each level: `timeoutScale: 2` inside `web:` arrives as `web.timeoutScale`
// with the text `2`.
void VisitGroup(const YAML::Node& group, const std::string& prefix, const Receiver& receive) {
    for (const auto& member : group) {
        const std::string name = prefix + member.first.as<std::string>();
        if (member.second.IsMap()) {
            VisitGroup(member.second, name + ".", receive);
        } else if (member.second.IsSequence()) {
            throw YAML::Exception(member.first.Mark(), name + " can't be a list");
        } else {
            receive(name, member.second.Scalar(), member.first.Mark());
        }
    }
}

void VisitFile(const fs::path& file, const Receiver& receive) {
    if (std::error_code ignored; !fs::exists(file, ignored)) return;
    try {
        const YAML::Node root = YAML::Load(ReadFile(file, Settings::kMaxFileBytes));
        // An empty file loads as null, which is allowed and visits nothing.
        if (!root.IsMap() && !root.IsNull()) throw YAML::Exception(root.Mark(), "expected lines of `name: value`");
        VisitGroup(root, "", receive);
    } catch (const YAML::Exception& error) {
        // Marks count lines from zero. Exceptions thrown by `receive` also land here, which is how
        // a refused override gets its file name.
        Fail("{}:{}: {}", file.string(), error.mark.line + 1, error.msg);
    }
}

fs::path UsersCopy() {
    const fs::path& folder = App().Settings().dataDir;
    // An empty folder stays empty, so that no file is looked for in the working directory.
    return folder.empty() ? folder : folder / Settings::kFileName;
}

}  // namespace

Settings::Settings() : Settings(Assets().FindFile(kFileName).value_or(fs::path()), UsersCopy()) {}

Settings::Settings(const fs::path& shipped, const fs::path& overrides) {
    VisitFile(shipped, [this](const std::string& name, const std::string& value, auto) { values[name] = value; });
    VisitFile(overrides, [this](const std::string& name, const std::string& value, const YAML::Mark& where) {
        if (!values.contains(name)) throw YAML::Exception(where, "there is no setting " + name);
        values[name] = value;
    });
}

const std::string& Settings::Get(std::string_view name) const {
    const auto found = values.find(name);
    if (found == values.end()) Fail("{} has no setting {}", kFileName, name);
    // The reference is to the map's own entry, so a later `Set` of that name changes the text seen
    // through it.
    return found->second;
}

void Settings::Set(std::string_view name, std::string value) {
    values[std::string(name)] = std::move(value);
}

const std::string& Setting(std::string_view name) {
    return Shared<Settings>().Get(name);
}

}  // namespace engine
