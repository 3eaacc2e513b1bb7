#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/event.h"

class CarStats;

/// The car that the garage shows and the next run drives, owned or not. The choice is not saved.
class SelectedCarStats : public engine::Asset {
public:
    using ZentraEventCarStats = engine::Event<engine::Ref<CarStats>>;

    static void Describe(engine::TypeBuilder<SelectedCarStats>& type);

    engine::Ref<CarStats> GetSelected() const { return _carStats; }
    /// Raises the event for the same car again, too.
    void SetSelected(engine::Ref<CarStats> carStats);

    ZentraEventCarStats OnSelectedChanged;

private:
    engine::Ref<CarStats> _carStats;
};
