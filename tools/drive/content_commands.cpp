#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/assets/content_check.h"
#include "engine/platform/settings.h"
#include "engine/reflection/type_info.h"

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

void CheckContent(Driver& driver, const Arguments&) {
    const engine::ContentReport report = CheckAndLog(driver);
    fmt::print("Checked {} files: {} error(s)\n", report.filesChecked, report.errors.size());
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

DRIVE_COMMAND("check-content", "Builds every scene, template and asset, and reports each fault.", CheckContent);
DRIVE_COMMAND("types", "Lists the registered types, with how often content places each.", ListTypes);
DRIVE_COMMAND("describe TYPE...", "Lists a type's fields, and its methods with their argument counts.", DescribeTypes);

}  // namespace drive
