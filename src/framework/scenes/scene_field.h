#pragma once

namespace engine {
class Loader;
class Node;
}  // namespace engine

/// A scene by its build index. Content writes the scene's name.
class SceneField {
public:
    SceneField() = default;
    explicit SceneField(int sceneIndex) : _sceneIndex(sceneIndex) {}

    /// -1 while it names none.
    int SceneIndex() const { return _sceneIndex; }
    operator int() const { return _sceneIndex; }

private:
    int _sceneIndex = -1;
};

void ReadContent(const engine::Node& node, engine::Loader& loader, SceneField& field);
