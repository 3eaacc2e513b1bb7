/*
 * Animates tiles that reveal a second face or button for a while and then return. The flips share
 * a turn in two halves that swaps the faces in the middle. One kind keeps the whole trip in a
 * single timeline, and its shop variant hooks into the opening and closing of the back face.
 * Another waits in a coroutine between two separate timelines, so its return can also be called
 * early. The sliding tile swaps no faces and moves two buttons side by side instead.
 */
#include "gui/effects/tile_flips.h"

#include "engine/canvas/controls.h"
#include "engine/engine.h"
#include "framework/startup/task_hosts.h"
#include "gui/tweens/ui_motions.h"
#include "progression/economy/digital_currency_purchaser.h"
#include "progression/economy/purchasable_item.h"
#include "progression/economy/shop_button.h"

using namespace engine;

namespace {

constexpr Vec3 kQuarterYaw{0, 90, 0};
constexpr Vec3 kQuarterPitch{90, 0, 0};
constexpr Vec2 kOneWidth{1, 0};

// The tile may be destroyed during the wait, so the reference is tested again afterwards. Both
// parameters are taken by value because the coroutine outlives the call that starts it.
Task FlipBackAfterDelay(Ref<VerticalTileFlip> tile, float seconds) {
    co_await RealSeconds(seconds);
    if (tile) tile->FlipBack();
}

}  // namespace

ENGINE_TYPE(BoostTileFlip);
ENGINE_TYPE(ShopTileFlip);
ENGINE_TYPE(VerticalTileFlip);
ENGINE_TYPE(ShopTileSlide);

void TileFlip::Describe(TypeBuilder<TileFlip>& type) {
    type.Field("FrontFace", &TileFlip::FrontFace)
        .Field("BackFace", &TileFlip::BackFace)
        .Field("Duration", &TileFlip::Duration)
        .Field("PauseDuration", &TileFlip::PauseDuration);
}

// Each half takes half of Duration. The first speeds up and the second slows down, so the tile
// moves fastest when it is edge on, which is where the faces are swapped. For that the first turn
// has to be a quarter turn.
void TileFlip::AppendTurn(const Timeline& timeline, Vec3 first, Vec3 second, bool forward) {
    timeline.Append(TurnBy(Owner(), first, Duration / 2, Ease::InQuad))
        .AppendCallback([this, forward] { ToggleFaces(forward); })
        .Append(TurnBy(Owner(), second, Duration / 2, Ease::OutQuad));
}

void TileFlip::ToggleFaces(bool forward) {
    BackFace->SetActive(forward);
    FrontFace->SetActive(!forward);
}

void BoostTileFlip::Describe(TypeBuilder<BoostTileFlip>& type) {
    type.Base<TileFlip>()
        .Field("FrontFaceButton", &BoostTileFlip::FrontFaceButton)
        .Field("BackFaceButton", &BoostTileFlip::BackFaceButton)
        .Method("Flip", &BoostTileFlip::Flip);
}

void BoostTileFlip::Flip() {
    // The timeline is kept in a field so that OnDisable can kill it. The steps below are appended
    // to it in playing order, and the whole trip lasts twice Duration plus PauseDuration.
    _sequence = Timeline(*this).AppendCallback([this] { FrontFaceButton->SetInteractable(false); });
    AppendTurn(_sequence, kQuarterYaw, kQuarterYaw, true);
    _sequence.AppendCallback([this] { SetBackFaceOpen(true); });
    _sequence.AppendInterval(PauseDuration);
    _sequence.AppendCallback([this] { SetBackFaceOpen(false); });
    // Two quarter turns back cancel the two forward ones: 0, 90, 180, then 90 and 0.
    AppendTurn(_sequence, -kQuarterYaw, -kQuarterYaw, false);
    _sequence.AppendCallback([this] { FrontFaceButton->SetInteractable(true); });
}

// Flip calls this when the back face comes to rest and again before it turns away. It is virtual
// so that a subclass can add work at both moments.
void BoostTileFlip::SetBackFaceOpen(bool open) {
    BackFaceButton->SetInteractable(open);
}

void ShopTileFlip::Describe(TypeBuilder<ShopTileFlip>& type) {
    type.Base<BoostTileFlip>()
        .Field("DigitalCurrencyPurchaser", &ShopTileFlip::DigitalCurrencyPurchaser)
        .Field("PurchasableItem", &ShopTileFlip::PurchasableItem)
        .Field("PurchasableItemCost", &ShopTileFlip::PurchasableItemCost)
        .Method("SetPurchaseItem", &ShopTileFlip::SetPurchaseItem);
}

// Only fields left unset are filled, so values set on this component win. Without a ShopButton
// they stay as they are.
void ShopTileFlip::OnCreate() {
    const Ref<ShopButton> shop = GetComponent<ShopButton>();
    if (!shop) return;
    if (!DigitalCurrencyPurchaser) DigitalCurrencyPurchaser = shop->DigitalCurrencyPurchaser;
    if (!PurchasableItem) PurchasableItem = shop->PurchasableItem;
    if (!PurchasableItemCost) PurchasableItemCost = shop->PurchasableItemCost;
}

// This only names the item and its cost to the purchaser. It is run by a press on the open back
// face.
void ShopTileFlip::SetPurchaseItem() {
    DigitalCurrencyPurchaser->SetPurchasableItem(PurchasableItem, PurchasableItemCost);
}

void ShopTileFlip::SetBackFaceOpen(bool open) {
    // Removing first, on opening as well as on closing, keeps this tile to one listener however
    // often the face opens. The base call comes last, so the listener is in place before the
    // button can be pressed.
    BackFaceButton->onClick.RemoveListeners(*this);
    if (open) BackFaceButton->onClick.AddListener(*this, [this] { SetPurchaseItem(); });
    BoostTileFlip::SetBackFaceOpen(open);
}

void VerticalTileFlip::Describe(TypeBuilder<VerticalTileFlip>& type) {
    type.Base<TileFlip>().Method("Flip", &VerticalTileFlip::Flip).Method("FlipBack", &VerticalTileFlip::FlipBack);
}

void VerticalTileFlip::Flip() {
    const Timeline swing(*this);
    // The second quarter undoes the first, so the tile ends at the angle it started from, with the
    // other face showing. The wait is started by a callback, so the pause counts from the end of
    // the turn.
    AppendTurn(swing, kQuarterPitch, -kQuarterPitch, true);
    swing.AppendCallback(
        [this] { _flipBackAfterDelayCoroutine = Run::Coroutine(FlipBackAfterDelay(*this, PauseDuration)); });
}

void VerticalTileFlip::FlipBack() {
    // Stops a wait that is still pending, so that an early call is not followed by a second flip
    // back. When the wait itself makes this call, it has nothing left to do.
    if (_flipBackAfterDelayCoroutine) _flipBackAfterDelayCoroutine->Stop();
    AppendTurn(Timeline(*this), -kQuarterPitch, kQuarterPitch, false);
}

void ShopTileSlide::Describe(TypeBuilder<ShopTileSlide>& type) {
    type.Field("Duration", &ShopTileSlide::Duration)
        .Field("PauseDuration", &ShopTileSlide::PauseDuration)
        .Field("BuyButtonTransform", &ShopTileSlide::BuyButtonTransform)
        .Field("GetMoreButtonTransform", &ShopTileSlide::GetMoreButtonTransform)
        .Field("BuyButton", &ShopTileSlide::BuyButton)
        .Field("GetMoreButton", &ShopTileSlide::GetMoreButton)
        .Method("PlayForward", &ShopTileSlide::PlayForward);
}

// A button that is already set is kept, and one is looked up only where its rectangle is given.
void ShopTileSlide::OnCreate() {
    if (!BuyButton && BuyButtonTransform) BuyButton = BuyButtonTransform->GetComponent<Button>();
    if (!GetMoreButton && GetMoreButtonTransform) GetMoreButton = GetMoreButtonTransform->GetComponent<Button>();
}

// Each Join runs beside the slide before it, so the two buttons move together. Slides of one
// parent width out and back cancel out. The buy button is off for the whole trip, and the other is
// switched on only for the pause.
void ShopTileSlide::PlayForward() {
    Timeline(*this)
        .AppendCallback([this] { BuyButton->SetInteractable(false); })
        .Append(SlideAnchors(*BuyButtonTransform, kOneWidth, Duration, Ease::InSine))
        .Join(SlideAnchors(*GetMoreButtonTransform, kOneWidth, Duration, Ease::InSine))
        .AppendCallback([this] { GetMoreButton->SetInteractable(true); })
        .AppendInterval(PauseDuration)
        .AppendCallback([this] { GetMoreButton->SetInteractable(false); })
        .Append(SlideAnchors(*BuyButtonTransform, -kOneWidth, Duration, Ease::OutSine))
        .Join(SlideAnchors(*GetMoreButtonTransform, -kOneWidth, Duration, Ease::OutSine))
        .AppendCallback([this] { BuyButton->SetInteractable(true); });
}
