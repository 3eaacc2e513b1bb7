#pragma once

#include "engine/canvas/ui_rect.h"

namespace engine {
class TextGraphic;
}

namespace Brindlewick::Gui::Runtime::Utils {

/// Keeps a label's size at the one to which another label has shrunk.
class MatchFontSize : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MatchFontSize>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::TextGraphic> _referenceText;
    engine::Ref<engine::TextGraphic> _targetText;  ///< By default, the one on the same object.
};

/// Leaves its parent at the first frame, and then follows its position and the chosen angles at the same offsets.
class UnparentAndFollow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UnparentAndFollow>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool _applyXAxisRotation = false, _applyYAxisRotation = false, _applyZAxisRotation = false;
    engine::Vec3 _offset, _rotationOffset;
    engine::Ref<engine::SceneObject> _parent;
};

/// Holds two layout events for others to raise and to hear.
class LayoutListener : public engine::UiComponent {
public:
    using LayoutEvent = engine::Event<engine::Ref<engine::UiRect>>;

    static void Describe(engine::TypeBuilder<LayoutListener>& type);

    LayoutEvent& OnDimensionsChanged() { return _onDimensionsChanged; }
    LayoutEvent& OnChildHierarchyChanged() { return _onChildHierarchyChanged; }

private:
    LayoutEvent _onDimensionsChanged, _onChildHierarchyChanged;
};

}  // namespace Brindlewick::Gui::Runtime::Utils
