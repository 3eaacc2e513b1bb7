#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class UITextField;

/// Two leaderboard rows on the HUD: "focus_rank", the rival being chased, and "new_rank", the next. The clip "RankSwap"
/// of its own player swaps them, and ends by sending "OnRankSwapFinished".
class UIIngameRanks : public engine::Component {
public:
    enum class Position { Focus, Enter };

    static void Describe(engine::TypeBuilder<UIIngameRanks>& type);

    void SetRank(Position position, std::int64_t rank, const std::string& name, int meters,
                 engine::Ref<engine::Sprite> picture);
    void UpdateMeters(Position position, int meters);
    void HideMeters(Position position);
    void ShowMeters(Position position);
    void HideRank(Position position) { RowAt(position).object->SetActive(false); }
    void ShowRank(Position position) { RowAt(position).object->SetActive(true); }
    void FadeRank(Position position, float alpha);

    void PlayTransitionAnimation();
    void OnRankSwapFinished();
    void ResetPositions();

    void OnCreate() override;
    void OnFrame() override;

private:
    struct Row {
        engine::Ref<engine::SceneObject> object;
        engine::Ref<UITextField> rank, name, meters;
        engine::Ref<engine::SpriteRenderer> picture, frame;
        engine::Vec3 startPosition;
    };

    Row FindRow(std::string_view name) const;
    Row& RowAt(Position position) { return rows.at(static_cast<std::size_t>(position)); }
    void CrossFade(float share);

    std::array<Row, 2> rows;
    bool isPlayingAnimation = false;
};
