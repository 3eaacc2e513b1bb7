#pragma once

#include <optional>
#include <vector>

#include "core/objects/signal.h"
#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "framework/variables/variables.h"

class SpendQuestion;
class UIButton;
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
    /// Keeps what it shows until `Release`, for a gift that is paid before the player takes it.
    void Hold() { held = true; }
    /// Counts up to the balance from what it held.
    void Release() { held = false; }

    Balance balance = Balance::Coins;
    float countSeconds = 0.8f;  ///< Of real time, for any gain.

private:
    int Amount() const;
    void Write(int amount);

    std::optional<int> shown;
    bool held = false;
    float counted = 0;  ///< Where the count stands, between whole numbers.
    int countingTo = 0;
    float perSecond = 0;  ///< Of the count under way.
};

/// A price button of the classic screens, as `PriceTag` is one of the default screens. While the profile's balance
/// can't cover it, its face dims and its number reddens. It reads the number and the currency that the button shows,
/// so it serves whatever writes them. Its button releases to `Press`, which keeps the game's one rule for asking: from
/// `askFromCoins` or `askFromDiamonds` up the spend is put to the player first, and anything smaller, or anything that
/// can't be paid, goes on to `purchase` at once, with the pressed button, as if nothing stood between.
class ClassicPriceTag : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClassicPriceTag>& type);

    void OnFirstFrame() override;
    void OnAfterFrame() override;

    void Press(engine::Ref<UIButton> button);
    std::optional<int> Price() const;
    bool InDiamonds() const { return diamond && diamond->IsActiveSelf(); }
    /// Whether it is a price of the game's own, which its balance can judge.
    bool InGameCurrency() const { return InDiamonds() || coinsWithoutDiamond; }
    bool CanPay() const;

    engine::Ref<UITextField> price;
    engine::Ref<engine::SceneObject> diamond;  ///< Shown while the price is in diamonds.
    bool coinsWithoutDiamond = true;           ///< Else, without the diamond, the price is in real money.
    std::vector<engine::Ref<engine::SpriteRenderer>> faces;
    Qel::Core::Signal purchase;
    engine::Event<> onBought;                    ///< When `purchase` took the money at once: for the moment's motion.
    IntReference askFromCoins, askFromDiamonds;  ///< 0: it never asks, as within a question of its own.
    engine::Ref<SpendQuestion> question;
    std::string questionText = "Spend {0} {1}?";  ///< See `SpendQuestionText`.
    engine::Ref<UITextField> item;                ///< Optional: what the price buys, as the page names it.
    engine::Color shortFace{0.42f, 0.45f, 0.57f, 1};
    engine::Color shortNumber{1, 0.54f, 0.5f, 1};

private:
    void Buy(engine::Ref<UIButton> button);
    int Balance() const;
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
