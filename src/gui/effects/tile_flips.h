#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

class BasePurchasableItem;
class DigitalCurrencyPurchaser;
class PurchasableWalletItemCost;
class Run;
namespace engine {
class Button;
class UiRect;
}  // namespace engine

/// A tile with two faces, of which one shows. A flip that starts during another runs beside it.
class TileFlip : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TileFlip>& type);

    engine::Ref<engine::SceneObject> FrontFace, BackFace;
    float Duration = 0;       ///< Seconds from one face to the other.
    float PauseDuration = 0;  ///< Seconds that the back stays up.

protected:
    /// Turns edge on, swaps the faces, and makes the second turn.
    void AppendTurn(const engine::Timeline& timeline, engine::Vec3 first, engine::Vec3 second, bool forward);

private:
    void ToggleFaces(bool forward);
};

/// Makes a half turn about the upright, and turns back after the pause. Only the face at rest can be pressed.
/// Disabling it freezes the tile where it is.
class BoostTileFlip : public TileFlip {
public:
    static void Describe(engine::TypeBuilder<BoostTileFlip>& type);

    void OnDisable() override { _sequence.Kill(); }
    void Flip();

    engine::Ref<engine::Button> FrontFaceButton, BackFaceButton;

protected:
    virtual void SetBackFaceOpen(bool open);

private:
    engine::Timeline _sequence;
};

/// A tile whose back face makes its item the pending purchase, before the calls that the scene wires to that button.
class ShopTileFlip : public BoostTileFlip {
public:
    static void Describe(engine::TypeBuilder<ShopTileFlip>& type);

    void OnCreate() override;
    void SetPurchaseItem();

    /// All three are by default those of the `ShopButton` on the same object.
    engine::Ref<::DigitalCurrencyPurchaser> DigitalCurrencyPurchaser;
    engine::Ref<BasePurchasableItem> PurchasableItem;
    engine::Ref<PurchasableWalletItemCost> PurchasableItemCost;

private:
    void SetBackFaceOpen(bool open) override;
};

/// Swings edge on and back with its other face, and does so again after the pause, which is in real time.
class VerticalTileFlip : public TileFlip {
public:
    static void Describe(engine::TypeBuilder<VerticalTileFlip>& type);

    void Flip();
    void FlipBack();

private:
    std::shared_ptr<Run> _flipBackAfterDelayCoroutine;
};

/// Slides a tile's buy button out to the right and its get-more button in, and back after the pause.
class ShopTileSlide : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShopTileSlide>& type);

    void OnCreate() override;
    void PlayForward();

    float Duration = 0;  ///< Seconds of each slide.
    float PauseDuration = 0;
    engine::Ref<engine::UiRect> BuyButtonTransform, GetMoreButtonTransform;
    engine::Ref<engine::Button> BuyButton, GetMoreButton;  ///< By default, those on the two rectangles.
};
