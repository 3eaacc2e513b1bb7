#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "framework/variables/variables.h"

namespace engine {
class Image;
class TextGraphic;
}  // namespace engine

class SpendQuestion;

/// The game's one rule for asking before a purchase: a spend that can be paid is put to the player first from
/// `askFrom` up, and never while `askFrom` is 0. Anything else is bought, or refused, at the first tap.
inline bool AsksFirst(std::optional<int> price, int askFrom, bool canPay) {
    return canPay && price && askFrom > 0 && *price >= askFrom;
}

/// What a question before a spend says, in either set of screens: `text` with the price written at {0}, its currency
/// at {1} and what it buys at {2}. Whatever else the text or the words hold, a stray brace too, stays as written.
std::string SpendQuestionText(std::string_view text, std::string_view price, std::string_view currency,
                              std::string_view item);

/// A price on a button or a tag. It reads the number that the price shows, so it serves whatever writes it there, and
/// greys its face and reddens the number while `balance` can't cover it. Given `onBuy`, `Press` also keeps the game's
/// one rule for asking: a spend from `askFrom` up is put to the player first, anything smaller is bought at once, and
/// one that can't be paid goes straight to `onBuy`, whose own answer leads to the shop.
class PriceTag : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PriceTag>& type);

    void OnFirstFrame() override;
    void OnAfterFrame() override;

    /// What a tap on the price does.
    void Press();
    /// What the player's yes to its question does. `onBought` follows if it took the money.
    void Buy();

    /// The number shown, whatever separates its thousands; none while it shows no digit.
    std::optional<int> Price() const;
    bool CanPay() const;

    engine::Ref<IntVariable> balance;  ///< None: the price is always in reach, as with real money.
    engine::Ref<engine::TextGraphic> amount;
    engine::Ref<engine::Image> face;  ///< Optional: a tag without a face only reddens its number.
    IntReference askFrom;             ///< 0: it never asks.
    engine::Ref<SpendQuestion> question;
    std::string questionText = "Spend {0} {1}?";  ///< See `SpendQuestionText`.
    std::string currency = "coins";               ///< As the question names it.
    engine::Ref<engine::TextGraphic> item;        ///< Optional: what the price buys, as the screen names it.
    engine::Event<> onBuy;
    engine::Event<> onAsk;     ///< Where the spend has a question of its own; otherwise `question` asks.
    engine::Event<> onBought;  ///< For the moment of a purchase: its sound and motion.

    engine::Color shortFace{0.33f, 0.37f, 0.5f, 1};       ///< The face of a price out of reach,
    engine::Color shortGradient{0.24f, 0.27f, 0.39f, 1};  ///< its gradient,
    engine::Color shortShadow{0.13f, 0.15f, 0.23f, 1};    ///< its lip,
    engine::Color shortNumber{1, 0.55f, 0.5f, 1};         ///< its number,
    engine::Color shortCaption{0.8f, 0.84f, 0.94f, 1};    ///< and any words written on the face itself.

private:
    void ShowReach(bool inReach);

    std::optional<bool> shownInReach;
    engine::Color numberColor;
    engine::Color faceColor;
    std::optional<engine::Color> faceGradient;
    engine::Color faceShadow;
    engine::Ref<engine::TextGraphic> caption;  ///< The face's own words, such as UNLOCK over the price.
    engine::Color captionColor;
};

/// The one question that a large spend waits on, in either set of screens. A confirmation shows `onAsked`'s text, and
/// answers with `Accept` or `Decline`.
class SpendQuestion : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<SpendQuestion>& type);

    /// A later question replaces this one.
    void Ask(engine::Component& asker, const std::string& text, std::function<void()> buy);
    /// Buys what was asked about, if the price that asked is still on the screen.
    void Accept();
    void Decline();

    engine::Event<std::string> onAsked;

private:
    engine::Ref<engine::Component> asker;
    std::function<void()> buy;
};
