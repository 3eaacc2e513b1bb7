/*
 * Runs the price buttons that dim when the balance falls short, and the question put before a
 * larger spend. PriceTag reads its price back from the label it shows and compares it with the
 * balance after each frame. A press either buys at once or hands SpendQuestion a callback, which
 * Accept runs and Decline drops. The purchase itself belongs to whatever is wired to onBuy.
 */
#include "app/glue/price_glue.h"

#include "engine/base/text.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/label.h"
#include "engine/engine.h"

using engine::TypeBuilder;

ENGINE_TYPE(PriceTag);
ENGINE_TYPE(SpendQuestion);

// With "Spend {0} {1}?", a price of 500 and coins, this gives "Spend 500 coins?". A mark that the
// text lacks is no error, so the item may be passed regardless.
std::string SpendQuestionText(std::string_view text, std::string_view price, std::string_view currency,
                              std::string_view item) {
    // Filled by plain replacement rather than as a format: the words come from content, and a brace there must not
    // cost the player the purchase.
    std::string filled = engine::ReplaceAll(text, "{0}", price);
    filled = engine::ReplaceAll(filled, "{1}", currency);
    return engine::ReplaceAll(filled, "{2}", item);
}

void PriceTag::Describe(TypeBuilder<PriceTag>& type) {
    using Self = PriceTag;
    type.Field("balance", &Self::balance)
        .Field("amount", &Self::amount)
        .Field("face", &Self::face)
        .Field("askFrom", &Self::askFrom)
        .Field("question", &Self::question)
        .Field("questionText", &Self::questionText)
        .Field("currency", &Self::currency)
        .Field("item", &Self::item)
        .Field("onBuy", &Self::onBuy)
        .Field("onAsk", &Self::onAsk)
        .Field("onBought", &Self::onBought)
        .Field("shortFace", &Self::shortFace)
        .Field("shortGradient", &Self::shortGradient)
        .Field("shortShadow", &Self::shortShadow)
        .Field("shortNumber", &Self::shortNumber)
        .Field("shortCaption", &Self::shortCaption)
        .Method("Press", &Self::Press)
        .Method("Buy", &Self::Buy);
}

// The look is copied before ShowReach can dim it, as these copies are what it restores. The
// number, the face and the caption may each be missing.
void PriceTag::OnFirstFrame() {
    if (amount) numberColor = amount->GetColor();
    if (face) {
        faceColor = face->GetColor();
        faceGradient = face->Panel().gradient;
        faceShadow = face->Panel().shadow;
        caption = face->Owner().GetComponent<engine::TextGraphic>();
        if (caption) captionColor = caption->GetColor();
    }
    OnAfterFrame();
}

void PriceTag::OnAfterFrame() {
    // Looked at every frame: the balance changes in many ways, and the price as the player turns to another car.
    if (const bool inReach = CanPay(); inReach != shownInReach) ShowReach(inReach);
}

std::optional<int> PriceTag::Price() const {
    return amount ? engine::DigitsOf(amount->Text()) : std::nullopt;
}

// With no balance wired or no price to read, nothing can fall short, so the button stays lit.
bool PriceTag::CanPay() const {
    const std::optional<int> price = Price();
    return !balance || !price || balance->Value >= *price;
}

// A hidden price is bought without asking. When a question is due but no SpendQuestion is wired,
// onAsk goes out instead, and nothing is bought until Buy is called.
void PriceTag::Press() {
    const bool inView = amount && amount->Owner().IsActive();
    if (!inView || !AsksFirst(Price(), askFrom.Value(), CanPay())) return Buy();
    if (question) {
        const std::string text =
            SpendQuestionText(questionText, amount->Text(), currency, item ? item->Text() : std::string());
        return question->Ask(*this, text, [this] { Buy(); });
    }
    onAsk.Invoke();
}

void PriceTag::Buy() {
    // The purchase itself is another component's, which says nothing of how it went; the balance tells.
    const std::optional<int> before = balance ? std::optional(balance->Value) : std::nullopt;
    onBuy.Invoke();
    // The balance is tested again because the purchase's listeners have run in between. A drop
    // from 300 to 250 reports a purchase; no change reports nothing.
    if (before && balance && balance->Value < *before) onBought.Invoke();
}

void PriceTag::ShowReach(bool inReach) {
    shownInReach = inReach;
    if (amount) amount->SetColor(inReach ? numberColor : shortNumber);
    if (!face) return;
    // Works on a copy of the panel's style, so that everything but the gradient and the shadow
    // stays as it was. A face that had no gradient gets none back.
    engine::PanelStyle look = face->Panel();
    look.gradient = inReach ? faceGradient : std::optional(shortGradient);
    look.shadow = inReach ? faceShadow : shortShadow;
    face->SetPanel(look);
    face->SetColor(inReach ? faceColor : shortFace);
    if (caption) caption->SetColor(inReach ? captionColor : shortCaption);
}

void SpendQuestion::Describe(TypeBuilder<SpendQuestion>& type) {
    type.Field("onAsked", &SpendQuestion::onAsked)
        .Method("Accept", &SpendQuestion::Accept)
        .Method("Decline", &SpendQuestion::Decline);
}

// Holds one question at a time: a second replaces the first, whose purchase is dropped. Both
// fields are set before onAsked goes out, so a listener may answer at once.
void SpendQuestion::Ask(engine::Component& from, const std::string& text, std::function<void()> then) {
    asker = &from;
    buy = std::move(then);
    onAsked.Invoke(text);
}

void SpendQuestion::Accept() {
    // The question may outlive its screen: a price that is gone, or hidden meanwhile, buys nothing.
    const engine::Ref<engine::Component> from = std::exchange(asker, {});
    // Both fields are emptied before the purchase runs. A second Accept then buys nothing, and a
    // purchase that asks a new question doesn't have it wiped.
    const std::function<void()> then = std::exchange(buy, {});
    if (from && from->Owner().IsActive() && then) then();
}

// Lets go of the asker and its callback, so a late Accept finds nothing to run.
void SpendQuestion::Decline() {
    asker = {};
    buy = {};
}
