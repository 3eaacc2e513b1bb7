#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace engine {
class Loader;
class Node;
class SceneObject;
class TextGraphic;
}  // namespace engine

/// A label of either kind, or none; content writes a reference to it. Without a label, reads give empty values and
/// writes do nothing.
class TextField {
public:
    static void Describe(engine::TypeBuilder<TextField>& type);
    /// Around the object's label, if there is an object and it has one.
    static TextField GetTextFieldComponent(engine::Ref<engine::SceneObject> object);

    TextField() = default;
    TextField(engine::Ref<engine::TextGraphic> label) : _textAsset(label) {}

    std::string Text() const;
    void SetText(std::string text) const;
    float FontSize() const;
    void SetFontSize(float size) const;
    /// These two log an error without a label.
    engine::Color Color() const;
    void SetColor(engine::Color color) const;
    engine::Ref<engine::SceneObject> GameObject() const;
    engine::Ref<engine::TextGraphic> Label() const { return _textAsset; }

    explicit operator bool() const { return static_cast<bool>(_textAsset); }
    bool operator==(const TextField&) const = default;
    bool operator==(std::nullptr_t) const { return !_textAsset; }
    int GetHashCode() const;

private:
    engine::Ref<engine::TextGraphic> _textAsset;
};

void ReadContent(const engine::Node& node, engine::Loader& loader, TextField& field);
