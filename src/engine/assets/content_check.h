#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct ContentReport {
    int filesChecked = 0;
    std::vector<std::string> errors;              ///< Each starts with its file and line.
    std::map<std::string, int> placementsByType;  ///< By the types' qualified names.
};

/// Builds every scene, template and asset, and the resources of every scene set, without running any component.
/// It needs an application that has not been started.
ContentReport CheckContent();

}  // namespace engine
