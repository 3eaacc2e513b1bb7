/*
 * Components that fit the classic screens' widgets to the profile, the configuration and the
 * screen. BalanceLabel and ClassicPriceTag look at the balances after each frame instead of
 * waiting to be told of a change, and write to their widgets only when the result differs. A press
 * on a price goes through Press, perhaps a SpendQuestion, and then Buy, which learns from the
 * balance whether money was spent. ConfigurationPatch acts once, on creation, while ScrollerSpan
 * follows the screen's width.
 */
#include "app/classic/classic_widgets.h"

#include "app/glue/price_glue.h"
#include "core/xml/xml_reader.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_root.h"

ENGINE_TYPE(SignalRelay);
ENGINE_TYPE(BalanceLabel);
ENGINE_TYPE(ConfigurationPatch);
ENGINE_TYPE(ScrollerSpan);
ENGINE_TYPE(ClassicPriceTag);
ENGINE_ENUM(BalanceLabel::Balance, Coins, Diamonds, Fuel);

void SignalRelay::Describe(engine::TypeBuilder<SignalRelay>& type) {
    type.Field("calls", &SignalRelay::calls).Field("clicks", &SignalRelay::clicks).Method("Relay", &SignalRelay::Relay);
}

void SignalRelay::Relay() {
    if (clicks) hud::PlayClick();
    calls.Invoke();
}

void BalanceLabel::Describe(engine::TypeBuilder<BalanceLabel>& type) {
    type.Field("balance", &BalanceLabel::balance)
        .Field("countSeconds", &BalanceLabel::countSeconds)
        .Method("Hold", &BalanceLabel::Hold)
        .Method("Release", &BalanceLabel::Release);
}

// A held label still writes once if it has shown nothing yet, so it never stays blank.
void BalanceLabel::OnAfterFrame() {
    if (held && shown) return;
    const int amount = Amount();
    // The first value, a loss, and a label with no counting time are written at once. Setting
    // counted here lets the next gain start from the number on show, and the test keeps
    // countSeconds from dividing by 0 below.
    if (!shown || amount <= *shown || countSeconds <= 0) {
        if (amount != shown) Write(amount);
        counted = static_cast<float>(amount);
        countingTo = amount;
        return;
    }
    // The speed is set anew for each new target, so that the rest of the way takes countSeconds.
    // From 100 to 180 in 0.8 seconds is 100 a second; if the balance reaches 220 when 140 shows,
    // the remaining 80 again take 0.8.
    if (amount != countingTo) {
        countingTo = amount;
        perSecond = static_cast<float>(amount - *shown) / countSeconds;
    }
    // Unscaled time keeps the count moving while the game is paused, and the minimum stops a long
    // frame from overshooting. The fraction stays in counted, so 100.9 still shows 100.
    counted = std::min(counted + perSecond * engine::Time().UnscaledDelta(), static_cast<float>(amount));
    if (const int reached = engine::FloorToInt(counted); reached != *shown) Write(reached);
}

void BalanceLabel::Write(int amount) {
    shown = amount;
    GetComponent<UITextField>()->SetText(UIRoot::FormatTextNumber(amount));
}

// Coins are rounded down, so a part of a coin isn't shown as a whole one: 99.9 reads 99.
int BalanceLabel::Amount() const {
    const PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    if (balance == Balance::Fuel) return QuorvelFuelManager::Instance()->Fuel();
    return balance == Balance::Coins ? engine::FloorToInt(profile.Coins()) : profile.Diamonds();
}

void ClassicPriceTag::Describe(engine::TypeBuilder<ClassicPriceTag>& type) {
    using Self = ClassicPriceTag;
    type.Field("price", &Self::price)
        .Field("diamond", &Self::diamond)
        .Field("coinsWithoutDiamond", &Self::coinsWithoutDiamond)
        .Field("faces", &Self::faces)
        .Field("purchase", &Self::purchase)
        .Field("onBought", &Self::onBought)
        .Field("askFromCoins", &Self::askFromCoins)
        .Field("askFromDiamonds", &Self::askFromDiamonds)
        .Field("question", &Self::question)
        .Field("questionText", &Self::questionText)
        .Field("item", &Self::item)
        .Method("Press", &Self::Press)
        .Field("shortFace", &Self::shortFace)
        .Field("shortNumber", &Self::shortNumber);
}

// The colours are copied before anything can dim them. They pair with faces by index, so faces
// must not change afterwards. The direct call at the end gives the button its right look from the
// first frame.
void ClassicPriceTag::OnFirstFrame() {
    if (price) numberColor = price->color;
    for (const engine::Ref<engine::SpriteRenderer>& face : faces) faceColors.push_back(face->color);
    OnAfterFrame();
}

// shownInReach starts empty, which differs from both answers, so the first call always sets the
// colours.
void ClassicPriceTag::OnAfterFrame() {
    // Looked at every frame, as the balance and the price shown change in many ways.
    if (const bool inReach = CanPay(); inReach != shownInReach) ShowReach(inReach);
}

// Without a wired question the purchase goes ahead at once. The text below reads the cost
// unchecked, and so relies on AsksFirst turning down a missing price. The pressed button is kept
// for Buy, which may run much later.
void ClassicPriceTag::Press(engine::Ref<UIButton> button) {
    const std::optional<int> cost = Price();
    const int askFrom = InDiamonds() ? askFromDiamonds.Value() : askFromCoins.Value();
    if (!question || !AsksFirst(cost, askFrom, CanPay())) return Buy(button);
    const std::string currency = hud::Translate(InDiamonds() ? "diamonds" : "coins");
    const std::string text =
        SpendQuestionText(questionText, UIRoot::FormatTextNumber(*cost), currency, item ? item->text : std::string());
    question->Ask(*this, text, [this, button] { Buy(button); });
}

void ClassicPriceTag::Buy(engine::Ref<UIButton> button) {
    // The page that buys says nothing of how it went; the balance tells. A padlock that opens first pays later, and
    // is motion enough.
    const int before = Balance();
    purchase.Invoke(button);
    // A balance of 300 that falls to 250 counts as bought; one still at 300 does not.
    if (Balance() < before) onBought.Invoke();
}

int ClassicPriceTag::Balance() const {
    const PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    return InDiamonds() ? profile.Diamonds() : engine::FloorToInt(profile.Coins());
}

// There is no price to judge when the number is missing or hidden, or when it is in real money.
std::optional<int> ClassicPriceTag::Price() const {
    if (!price || !price->Owner().IsActive() || !InGameCurrency()) return std::nullopt;
    return engine::DigitsOf(price->text);
}

// Without a price the button counts as payable, so it keeps its own colours. A balance equal to
// the price is enough.
bool ClassicPriceTag::CanPay() const {
    const std::optional<int> cost = Price();
    return !cost || Balance() >= *cost;
}

void ClassicPriceTag::ShowReach(bool inReach) {
    shownInReach = inReach;
    if (price) {
        price->color = inReach ? numberColor : shortNumber;
        price->ApplyParameters();
    }
    for (std::size_t i = 0; i < faces.size(); ++i) faces[i]->color = inReach ? faceColors[i] : shortFace;
}

void ConfigurationPatch::Describe(engine::TypeBuilder<ConfigurationPatch>& type) {
    type.Field("text", &ConfigurationPatch::text);
}

// The text is read only here, so it must be set before creation, and changing it later has no
// effect.
void ConfigurationPatch::OnCreate() {
    QuorvelDataLoader::Instance()->ReadSections(Qel::XML::XMLReader::read(text->text));
}

void ScrollerSpan::Describe(engine::TypeBuilder<ScrollerSpan>& type) {
    type.Field("margin", &ScrollerSpan::margin);
}

// The margin comes off each half: a half screen of 6.4 and a margin of 0.6 give a width of 11.6.
// The scroller is set only when the width differs, and the rest of its area is passed back as it
// was.
void ScrollerSpan::OnFrame() {
    UIScroller& scroller = *GetComponent<UIScroller>();
    engine::Rect view = scroller.ScrollArea();
    const float width = 2 * (UIManager::Instance()->HalfScreen().x - margin);
    if (std::exchange(view.width, width) != width) scroller.SetScrollArea(view);
}
