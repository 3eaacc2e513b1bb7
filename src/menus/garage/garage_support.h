#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"
#include "menus/popups/popup_support.h"

class UIButton;
class UITextField;

/// What the classic garages and shops have in common.
namespace garage {

using config::CurrencyType;
using hud::Child;
using hud::PlayClick;
using hud::Translate;
using popups::SetLocalX;
using ObjectRef = engine::Ref<engine::SceneObject>;

inline constexpr float kBarEffectSeconds = 1;

inline PlayerPersistentData& Profile() {
    return *PlayerPersistentData::Instance();
}

// Widgets. A path has to exist, and a reference may be empty.

void Show(const engine::SceneObject& parent, std::string_view path, bool shown);
void Show(ObjectRef object, bool shown);
void Write(const engine::SceneObject& parent, std::string_view path, std::string text);
void Write(engine::Ref<UITextField> field, std::string text);
/// Hides and shows it, which starts its animations again.
void Reshow(engine::SceneObject& object);
void SetEnabled(UIButton& button, bool enabled);
/// Between the children "coin" and "diamond".
void ShowCurrency(const engine::SceneObject& parent, CurrencyType currency);
/// Fills a button that has those two and "tfTextfield".
void ShowPrice(const engine::SceneObject& button, int price, CurrencyType currency);
/// The same for one that has "PriceTextField", and the two icons under "Currency".
void ShowOffer(const engine::SceneObject& button, int price, CurrencyType currency);
/// Between the children "Arrow_enable" and "Arrow_disable".
void ShowPlayArrow(const UIButton& playButton, bool enabled);
/// Of the elements up to `length`, the first `filled` are full. Those beyond show nothing.
void FillBar(const engine::SceneObject& bar, int filled, int length);
/// Where the element that follows `level` is.
engine::Vec3 NextBarElement(const engine::SceneObject& item, int level);
void DestroyEffects(std::vector<ObjectRef>& effects);
/// The buttons for a keyboard's arrows, where the page has any.
void HideWebArrows(const engine::SceneObject& page);
/// As wide as the layouts reckon a text to be, in units.
float NominalWidth(const UITextField& field);

// Buying

/// A negative price means that it is not for sale.
bool CanPay(CurrencyType currency, int cost);
/// Pays, with the congratulations under `descriptionKey`.
void PayForUnlock(CurrencyType currency, int cost, std::string_view descriptionKey, std::string_view itemName);
/// Pays for a locked tier, opens it and saves. False when it is open already, or too dear.
bool BuyTier(int tier, CurrencyType currency, int cost);
std::string TierTitle(int tier);
/// "Buy for 20 diamonds or reach level 5", and the text of `postfixKey`.
std::string EarlyUnlockHint(float cost, float level, std::string_view postfixKey);
/// Swaps the closed padlock for the opening one, and ends when that is open.
engine::Task OpenPadlock(ObjectRef opening, ObjectRef closed);
/// Runs a task that has to outlast its page's being hidden.
void StartLasting(engine::Task task);

// The main camera

/// Stops it following the car and poses it. Gives the field of view to hand back.
float BorrowCamera(engine::Vec3 position, engine::Vec3 euler);
void ReturnCamera(float fieldOfView);
/// From 0 at the screen's left to 1 at its right.
float ViewportX(engine::Vec3 point);

// Starting a run

/// One unit, unless the tank is frozen or empty.
void TakeFuel();
engine::Task ScreensAtRest();
/// Resets the road and puts a copy of `car` on it.
void ReadyRun(ObjectRef car, ObjectRef baseCar);
void PlayRunMusic();
void StartRace();

}  // namespace garage
