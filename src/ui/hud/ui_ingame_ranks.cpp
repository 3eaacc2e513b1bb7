/*
 * Fills, fades and swaps the two leaderboard rows of the HUD. OnCreate looks up the parts of both
 * rows once, and the other methods reach them through RowAt. During a swap the clip moves the rows
 * while OnFrame fades one into the other by the clip's progress, until OnRankSwapFinished puts
 * everything back. The swap changes no texts, so new contents have to come through SetRank.
 */
#include "ui/hud/ui_ingame_ranks.h"

#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_root.h"

ENGINE_TYPE(UIIngameRanks);
ENGINE_ENUM(UIIngameRanks::Position, Focus, Enter);

namespace {

constexpr engine::Name kSwapClip = "RankSwap";

}  // namespace

void UIIngameRanks::Describe(engine::TypeBuilder<UIIngameRanks>& type) {
    type.Method("SetRank", &UIIngameRanks::SetRank)
        .Method("UpdateMeters", &UIIngameRanks::UpdateMeters)
        .Method("HideMeters", &UIIngameRanks::HideMeters)
        .Method("ShowMeters", &UIIngameRanks::ShowMeters)
        .Method("HideRank", &UIIngameRanks::HideRank)
        .Method("ShowRank", &UIIngameRanks::ShowRank)
        .Method("FadeRank", &UIIngameRanks::FadeRank)
        .Method("PlayTransitionAnimation", &UIIngameRanks::PlayTransitionAnimation)
        .Method("OnRankSwapFinished", &UIIngameRanks::OnRankSwapFinished)
        .Method("ResetPositions", &UIIngameRanks::ResetPositions);
}

void UIIngameRanks::OnCreate() {
    // The order must match the enum Position, whose value is the index: Focus is 0 and Enter is 1.
    rows = {FindRow("focus_rank"), FindRow("new_rank")};
}

// The start position is read here, before a swap has moved the row, because ResetPositions returns
// to it.
UIIngameRanks::Row UIIngameRanks::FindRow(std::string_view name) const {
    engine::SceneObject& row = hud::Child(Owner(), name);
    return {.object = row,
            .rank = hud::Child<UITextField>(row, "tfRank"),
            .name = hud::Child<UITextField>(row, "tfName"),
            .meters = hud::Child<UITextField>(row, "tfMeters"),
            .picture = hud::Child<engine::SpriteRenderer>(row, "fb_user"),
            .frame = hud::Child<engine::SpriteRenderer>(row, "frame_avatar_facebook"),
            .startPosition = row.LocalPosition()};
}

// The rank is written plainly and the meters with separators: 1234 shows as "1234" in the one and
// as "1,234" plus the unit in the other.
void UIIngameRanks::SetRank(Position position, std::int64_t rank, const std::string& name, int meters,
                            engine::Ref<engine::Sprite> picture) {
    const Row& row = RowAt(position);
    row.rank->SetText(std::to_string(rank));
    row.name->SetText(name);
    row.picture->sprite = picture;
    UpdateMeters(position, meters);
}

void UIIngameRanks::UpdateMeters(Position position, int meters) {
    RowAt(position).meters->SetText(UIRoot::FormatTextNumber(meters) + " " + hud::Translate("meters_short"));
}

void UIIngameRanks::HideMeters(Position position) {
    RowAt(position).meters->Owner().SetActive(false);
}

void UIIngameRanks::ShowMeters(Position position) {
    RowAt(position).meters->Owner().SetActive(true);
}

void UIIngameRanks::FadeRank(Position position, float alpha) {
    const Row& row = RowAt(position);
    for (const auto& field : {row.rank, row.name, row.meters}) {
        field->color.a = alpha;
        field->ApplyParameters();
    }
    row.picture->color.a = row.frame->color.a = alpha;
}

// A share of 0.25 leaves the focus row at 0.75 and brings the entering row to 0.25.
void UIIngameRanks::CrossFade(float share) {
    FadeRank(Position::Focus, 1 - share);
    FadeRank(Position::Enter, share);
}

void UIIngameRanks::PlayTransitionAnimation() {
    // Sets the first frame's look at once, so the entering row does not flash at full strength
    // before OnFrame runs.
    CrossFade(0);
    GetComponent<engine::ClipPlayer>()->Play(kSwapClip);
    isPlayingAnimation = true;
}

void UIIngameRanks::OnFrame() {
    if (isPlayingAnimation) CrossFade(GetComponent<engine::ClipPlayer>()->State(kSwapClip).NormalizedTime());
}

// The flag goes first, so that OnFrame stops fading, and the clip stops before the rows move back,
// so that it cannot shift them again. Both rows end fully opaque.
void UIIngameRanks::OnRankSwapFinished() {
    isPlayingAnimation = false;
    GetComponent<engine::ClipPlayer>()->Stop();
    ResetPositions();
    FadeRank(Position::Focus, 1);
    FadeRank(Position::Enter, 1);
}

void UIIngameRanks::ResetPositions() {
    for (const Row& row : rows) row.object->SetLocalPosition(row.startPosition);
}
