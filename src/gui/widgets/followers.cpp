/*
 * Copies state between objects frame by frame: a font size from label to label, or a position and
 * chosen angles from a former parent. The first frame settles the references that later frames
 * use, and a frame without its source does nothing.
 */
#include "gui/widgets/followers.h"

#include "engine/canvas/label.h"
#include "engine/engine.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime::Utils {

ENGINE_TYPE(MatchFontSize);
ENGINE_TYPE(UnparentAndFollow);
ENGINE_TYPE(LayoutListener);

void MatchFontSize::Describe(TypeBuilder<MatchFontSize>& type) {
    type.Field("_referenceText", &MatchFontSize::_referenceText).Field("_targetText", &MatchFontSize::_targetText);
}

void MatchFontSize::OnFirstFrame() {
    if (!_targetText) _targetText = GetComponent<TextGraphic>();
}

void MatchFontSize::OnFrame() {
    if (!_referenceText) return;
    // Rounding up spares the target needless updates: 17.2 and 17.9 both give 18.
    const float size = std::ceil(_referenceText->CurrentLayout().size);
    if (size != _targetText->FontSize()) _targetText->SetFontSize(size);
}

void UnparentAndFollow::Describe(TypeBuilder<UnparentAndFollow>& type) {
    type.Field("_applyXAxisRotation", &UnparentAndFollow::_applyXAxisRotation)
        .Field("_applyYAxisRotation", &UnparentAndFollow::_applyYAxisRotation)
        .Field("_applyZAxisRotation", &UnparentAndFollow::_applyZAxisRotation);
}

void UnparentAndFollow::OnFirstFrame() {
    _parent = Owner().Parent();
    if (!_parent) return;
    // Offsets are parent minus own, so the frame subtracts them: a parent at 10 and an object at 7
    // give 3, and a parent at 12 puts the object at 9.
    _offset = _parent->Position() - Owner().Position();
    _rotationOffset = _parent->Euler() - Owner().Euler();
    Owner().SetParent(nullptr);
}

void UnparentAndFollow::OnFrame() {
    if (!_parent) return;
    Owner().SetPosition(_parent->Position() - _offset);
    const glm::bvec3 followed(_applyXAxisRotation, _applyYAxisRotation, _applyZAxisRotation);
    // The mask picks per axis: true takes the followed angle, false keeps the object's own.
    if (glm::any(followed)) Owner().SetEuler(glm::mix(Owner().Euler(), _parent->Euler() - _rotationOffset, followed));
}

void LayoutListener::Describe(TypeBuilder<LayoutListener>& type) {
    type.Field("_onDimensionsChanged", &LayoutListener::_onDimensionsChanged)
        .Field("_onChildHierarchyChanged", &LayoutListener::_onChildHierarchyChanged);
}

}  // namespace Brindlewick::Gui::Runtime::Utils
