#pragma once

#include <string>
#include <string_view>

#include "ui/hud/hud_support.h"

class UIButton;
class UITextField;

/// What the files of this folder have in common.
namespace popups {

using hud::Child;
using hud::PlayClick;
using hud::Translate;

/// Writes into the first text field at or below the path. Throws when there is none.
void WriteAt(const engine::SceneObject& parent, std::string_view path, std::string text);
void ShowChild(const engine::SceneObject& parent, std::string_view path, bool shown);

/// Empty when the path leads to no button.
engine::Ref<UIButton> FindButton(const engine::SceneObject& parent, std::string_view path);
/// Does what a tap on the button would, whatever its state.
void Release(UIButton& button);
/// False when there is no such button, or it is disabled.
bool ReleaseIfEnabled(const engine::SceneObject& parent, std::string_view path);

/// Enables a share button, and puts its icon and the icon's hidden twin near its left end. The icons are optional.
void PrepareShareButton(UIButton& button, engine::Ref<engine::SceneObject> icon,
                        engine::Ref<engine::SceneObject> ghost);
/// Writes "[ count / goal ]" across three fields.
void WriteProgress(UITextField& prefix, UITextField& goal, UITextField& postfix, float count, int target);

inline constexpr int kFullShow = 25;  ///< Fireworks.
void StartFireworks(const engine::SceneObject& parent, std::string_view path, int count = kFullShow);
void ClearFireworks();

/// Stops every tween of the sprite UI, and with them the exits that a page change would wait for.
void StopAllTweens();
/// Puts the faded parts of a popup where its entrance ends.
void ResetFadeIn(engine::SceneObject& popup);
bool IsInFront(const engine::SceneObject& popup);
void ClickAndPop();
void SetLocalX(engine::SceneObject& object, float x);

}  // namespace popups
