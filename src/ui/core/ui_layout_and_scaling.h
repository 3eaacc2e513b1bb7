#pragma once

#include "core/collections/intrusive_list.h"

/// Keeps an element that was placed for the design screen in its place on a screen of another shape.
class UILayoutAndScaling : public IntrusiveListNode<UILayoutAndScaling> {
public:
    enum class LayoutType {
        None,
        Outer,  ///< Keeps its distance from the nearer edge.
        Inner,  ///< Moves in proportion to the screen.
    };
    enum class ScalingType {
        None,
        KeepPixelSize,
        KeepScreenSize,     ///< Follows the screen's width,
        Scale,              ///< on x alone,
        KeepScreenSizeMin,  ///< or only to shrink.
    };

    static void Describe(engine::TypeBuilder<UILayoutAndScaling>& type);

    /// `heightScale` is the design's pixel height over the screen's, `aspectScale` the screen's aspect over the
    /// design's.
    void UpdateLayoutAndScaling(float heightScale, float aspectScale);
    /// Back to the place and the scale that it was designed with.
    void ResetLayoutAndScaling();

    void OnEnable() override;
    void OnDisable() override;

    LayoutType xLayout = LayoutType::None;
    LayoutType yLayout = LayoutType::None;  ///< Every screen is equally many units high, so each choice leaves y alone.
    ScalingType scalingType = ScalingType::None;

private:
    void ApplyScaling(float heightScale, float aspectScale);
    void ApplyLayout(float aspectScale);

    engine::Vec3 initialPivot, initialScale;
    bool doReset = false;
};
