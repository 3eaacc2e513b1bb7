#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}

/// A centred row of dots, of which the current page's is larger and brighter.
class UIPageIndicators : public engine::Component {
public:
    static constexpr float xOffsetBetweenIndicators = 0.35f;
    static constexpr float normalScale = 0.7f;
    static constexpr engine::Color normalColor = engine::kWhite.WithAlpha(0.5f), selectedColor = engine::kWhite;

    static void Describe(engine::TypeBuilder<UIPageIndicators>& type);

    /// Makes the dots anew, with none lit before `SetSelected` or `SetNormalState`.
    void InitIndicators(int pagesNum);
    /// Ignores a page that has no dot.
    void SetSelected(int id);
    void SetNormalState();
    void DestroyIndicators();

    void OnCreate() override;
    void OnEnable() override { SetNormalState(); }

    engine::Ref<engine::SceneObject> indicatorPrefab;  ///< With a sprite renderer.

private:
    engine::Ref<engine::SceneObject> offsetNode;
    std::vector<engine::Ref<engine::SpriteRenderer>> indicatorsRndrs;
    int selectedId = 0;
};

/// One mark of a `UIPageMarks`. Its children "active" and "inactive" are shown together, as a face on a frame.
class UIMark : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIMark>& type);

    void SetMarkActive(bool active);
};

/// A row of places to the right of the world's origin, in which only the current page's mark shows.
class UIPageMarks : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIPageMarks>& type);

    void ShowMarks(int pagesNumber, int currentPage);
    /// Earlier marks stay as they are.
    void CreateMarks(int marksNumber);
    /// For a page without a mark, none shows.
    void SetPageMark(int page);

    engine::Ref<UIMark> markPrefab;
    float markWidth = 26;

private:
    std::vector<engine::Ref<UIMark>> marks;
};
