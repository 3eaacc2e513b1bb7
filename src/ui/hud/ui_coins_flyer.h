#pragma once

#include <string>

#include "engine/scene/component.h"

class UITextField;

/// A text that pops up, waits, and flies to a goal, where it credits what it carries and is destroyed. It shows the
/// fields on its children "Text" and "Text/stroke", and runs on the master clock.
class UICoinsFlyer : public engine::Component {
public:
    enum class FlyerState { SCALING, IDLE, MOVING };

    /// Times are in seconds, speeds a second.
    struct CoinsFlyerData {
        static void Describe(engine::TypeBuilder<CoinsFlyerData>& type);

        std::string text{};
        engine::Vec3 initPosition{}, goalPosition{};
        float scaleSpeed = 0;
        float timeInIdle = 0;
        float timeToExit = 1;
        int coinsGained = 0;
        int scoreGained = 0;  ///< Only without coins.
        float flyerWidth = 0;
        float fadeAfter = -1, fadeSpeed = -1;  ///< From the start of the flight; only with a speed above 0.
        engine::Color flashColor{};
        float flashAfter = -1, flashTime = -1;  ///< No flash when negative.
    };

    static void Describe(engine::TypeBuilder<UICoinsFlyer>& type);

    /// With positions in units. Only this one can flash.
    void Initialize(const CoinsFlyerData& data);
    /// With positions as shares of half the screen.
    void InitializeWithPercentage(const CoinsFlyerData& data);
    /// Starting at the screen's left edge, and at its right.
    void InitializeWithPercentageY(const CoinsFlyerData& data);
    void InitializeWithPercentageY2(const CoinsFlyerData& data);

    void OnCreate() override;
    void OnFrame() override;

private:
    void Begin(const CoinsFlyerData& data, engine::Vec3 start, engine::Vec3 goal);
    void UpdateFlash(float dt);
    void Grow(float dt);
    void Fly(float dt);
    void Fade(float dt);
    void Arrive();

    CoinsFlyerData flight;  ///< Its times count down.
    FlyerState state = FlyerState::SCALING;
    engine::Ref<UITextField> flyierTextfield, flyierStroke;
    float currentAlpha = 1;
    bool flashing = false;
    engine::Color baseColor;
    float flashLerp = 0;
};
