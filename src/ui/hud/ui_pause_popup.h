#pragma once

#include <vector>

#include "engine/scene/component.h"

/// The actions of a paused run, on the popup named "PausePopup". The tutorial has a layout of its own.
class UIPausePopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIPausePopup>& type);

    void OnShow();
    void Signal_OnResumeRelease();
    /// Starting the new run is left to the button's other targets.
    void Signal_OnRestartRelease();
    void Signal_OnQuitRelease();
    /// As a tap on the child "ResumeButton".
    void OnBackButtonAction();

    engine::Ref<engine::SceneObject> closeButton, replayButton, resumeButton, helpButton;
    engine::Ref<engine::SceneObject> layout1, layout2;  ///< The usual one, and the tutorial's.
};

/// Slides the run's mission across the pause popup, in real time. A row has the children "tfDescription", "tfValue",
/// "icon_mission_completed" and "NewsBadge".
class UIIngameMissionsAnimation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIIngameMissionsAnimation>& type);

    /// Fills the rows, and parks them to the right of the screen.
    void Initialize();
    /// Both stop every tween of the sprite UI.
    void StartIngameMissionAnimation();
    void StopIngameMissionAnimation();

    engine::Ref<engine::SceneObject> missionRef;  ///< The first row; the others are copies.

private:
    engine::Task ShowRows();
    engine::Task SlideRow(engine::Ref<engine::SceneObject> row);

    std::vector<engine::Ref<engine::SceneObject>> missionRows;
    int rowsToShow = 0;
};
