#pragma once

#include <optional>

class UIScroller;

/// The feel that both garages give their scroller: a short swipe moves on by one vehicle, and taps beside the vehicle
/// are held apart.
class Carousel {
public:
    static constexpr int kVehicles = 5;
    static constexpr float kMaxSpeed = 20;  ///< Units a second.

    /// One before the first is the last, and the other way round.
    static int Wrap(int index) { return index < 0 ? kVehicles - 1 : index >= kVehicles ? 0 : index; }
    /// Of a vehicle that stands `offCentre` screen widths from the place of honour.
    static float ScaleAt(float offCentre, float minScale, float maxScale);

    /// Each frame. Gives the vehicle that the scroller has newly come to, if any.
    std::optional<int> Follow(UIScroller& scroller, int& selected);
    /// Whether a tap may move on by `step`, which is -1 or 1. Taps never wrap.
    bool AcceptTap(const UIScroller& scroller, int selected, int step);
    void CoolDown(float dt);

private:
    int oldScrollIndex = 0;
    std::optional<int> nextSnapIndex;   ///< The sign of the present drag,
    std::optional<int> dragStartIndex;  ///< and where it began.
    float invisibleButtonsTimer = -1;
};
