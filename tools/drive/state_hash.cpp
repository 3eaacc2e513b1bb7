#include "drive/registry.h"
#include "drive/targets.h"
#include "engine/engine.h"

namespace drive {

namespace {

void Describe(const engine::SceneObject& object, std::string& state) {
    if (!object.IsActive()) return;
    const engine::Vec3 position = object.Position();
    state += fmt::format("{} {} {} {};", object.Name(), position.x, position.y, position.z);
    for (int i = 0; i < object.ChildCount(); ++i) Describe(object.Child(i), state);
}

/// Of every active object's place, every text that shows, and the random numbers to come.
engine::Value StateHash() {
    std::string state = ShownTexts() + std::to_string(engine::RandomSource(engine::Random()).Bits());
    for (const auto& root : AllRoots()) Describe(*root, state);
    return fmt::format("{:016x}", std::hash<std::string>()(state));
}

}  // namespace

DRIVE_READING("state-hash", StateHash);

}  // namespace drive
