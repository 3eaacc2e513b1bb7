#pragma once

#include <vector>

#include "engine/scene/component.h"

class UITextField;

/// Counts the days of the classic calendar. The button on its object opens the calendar once a day, behind the offer
/// to buy the streak back if a day was missed.
class DailyCalendarButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DailyCalendarButton>& type);

    void Open();

    void OnEnable() override { StartTask(WatchDate()); }

    engine::Ref<engine::SceneObject> badge;  ///< Shown while a prize is waiting.

private:
    engine::Task WatchDate();
    void ShowAvailability() const;
};

/// Opens the rank-up popup once for each classic level that the player has risen to, while its own page is shown.
class RankUpAnnouncer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RankUpAnnouncer>& type);

    void Announce() const;

    void OnEnable() override { StartTask(AnnounceIfNew()); }

private:
    engine::Task AnnounceIfNew() const;
};

/// Works the `UINewMissionsPanel` on its object: offers to skip the mission, and hands a completed one in.
class MissionDesk : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MissionDesk>& type);

    void OfferSkip() const;

    void OnFrame() override;

private:
    engine::Task HandIn() const;

    engine::TaskHandle handingIn;
};

/// Closes the popup on its object, by a button's "Close" or by the back key. A wheel stays until its prize is paid.
class PopupCloser : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PopupCloser>& type);

    void Close() const;
};

/// Fades the texts of the scroller on its object towards the top and the bottom of its view, as it does not clip them.
class ScrollerFade : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScrollerFade>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    float margin = 0.3f;  ///< Units.

private:
    std::vector<engine::Ref<UITextField>> texts;
};
