#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/name.h"

namespace engine {

class Node;

struct ContentReport {
    int filesChecked = 0;
    std::vector<std::string> errors;              ///< Each starts with its file and line.
    std::map<std::string, int> placementsByType;  ///< By the types' qualified names.
};

/// Builds every scene, template and asset, and the resources of every scene set, without running any component.
/// It needs an application that has not been started.
ContentReport CheckContent();

/// Loading lets a signal or a clip send a message that its target doesn't hear, as a target may hear it later or not
/// at all. Under the content check, these note each name, and the check names those that no type hears: a
/// misspelling would go unheard in silence.
void NoteSentByContent(Name message, const Node& where);

}  // namespace engine
