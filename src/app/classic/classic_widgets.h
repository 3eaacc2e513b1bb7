#pragma once

#include <optional>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

class UITextField;

namespace engine {
class SpriteRenderer;
}  // namespace engine

/// Turns a widget's signal, which can only send a message, into wired calls with arguments of their own.
class SignalRelay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SignalRelay>& type);

    void Relay();

    engine::Event<> calls;
    bool clicks = true;
};

/// Keeps the text field on its object at one of the classic profile's balances. What is earned counts up, so that the
/// player sees it arrive; what is spent goes at once.
class BalanceLabel : public engine::Component {
public:
    enum class Balance { Coins, Diamonds, Fuel };

    static void Describe(engine::TypeBuilder<BalanceLabel>& type);

    void OnAfterFrame() override;

    Balance balance = Balance::Coins;
    float countSeconds = 0.8f;  ///< Of real time, for any gain.

private:
    int Amount() const;
    void Write(int amount);

    std::optional<int> shown;
    float counted = 0;  ///< Where the count stands, between whole numbers.
    int countingTo = 0;
    float perSecond = 0;  ///< Of the count under way.
};

/// Shows a price of the classic screens that the profile's balance can't cover as out of reach: the button's face
/// dims and the number reddens. It reads the number and the currency that the button shows, so it serves whatever
/// writes them. A tap still does what it did.
class ClassicPriceReach : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClassicPriceReach>& type);

    void OnFirstFrame() override;
    void OnAfterFrame() override;

    bool CanPay() const;

    engine::Ref<UITextField> price;
    engine::Ref<engine::SceneObject> diamond;  ///< Shown while the price is in diamonds; else it is in coins.
    std::vector<engine::Ref<engine::SpriteRenderer>> faces;
    engine::Color shortFace{0.42f, 0.45f, 0.57f, 1};
    engine::Color shortNumber{1, 0.54f, 0.5f, 1};

private:
    void ShowReach(bool inReach);

    std::optional<bool> shownInReach;
    engine::Color numberColor;
    std::vector<engine::Color> faceColors;
};

/// Reads more general settings over the configuration's. It goes after the data loader, and before the profile loads.
class ConfigurationPatch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ConfigurationPatch>& type);

    void OnCreate() override;

    engine::Ref<engine::TextAsset> text;
};

/// Keeps the view of the scroller on its object as wide as the screen, but for a margin on each side.
class ScrollerSpan : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScrollerSpan>& type);

    void OnFrame() override;

    float margin = 0.6f;  ///< Units.
};
