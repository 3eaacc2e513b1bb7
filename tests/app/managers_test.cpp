#include <gtest/gtest.h>

#include "core/time/interpolated_time_effects.h"
#include "data/time/date_time_manager.h"
#include "data/time/quorvel_play_time_counter.h"
#include "data/time/quorvel_sessions_manager.h"
#include "menus/popups/quorvel_fireworks.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/quorvel_spin_game_manager.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "progression/missions/quorvel_daily_bonus_manager.h"
#include "progression/missions/quorvel_rank_manager.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "services/adverts/quorvel_coins_service.h"
#include "services/adverts/quorvel_days_counter_for_advertising.h"
#include "support/game_data.h"
#include "ui/core/ui_manager.h"
#include "ui/hud/ui_root.h"

namespace {

template <class T>
class SceneManager : public testing::Test {};

using Managers =
    testing::Types<UIManager, UIRoot, QuorvelFuelManager, QuorvelSpinGameManager, QuorvelRankManager,
                   QuorvelTutorialManager, QuorvelSessionsManager, QuorvelCoinsService,
                   QuorvelDaysCounterForAdvertising, QuorvelFireworks, DateTimeManager, InterpolatedTimeEffects,
                   QuorvelDailyBonusManager, QuorvelPlayTimeCounter, QuorvelConsumableBonusManager>;
TYPED_TEST_SUITE(SceneManager, Managers);

// Code reaches each manager by its `Instance()`: the one its scene holds, and nothing once that is gone.
TYPED_TEST(SceneManager, IsReachedByItsInstanceWhileItsSceneHoldsIt) {
    test::Stage stage;
    test::BootData(stage);
    const engine::Ref<TypeParam> booted = engine::FindComponent<TypeParam>();
    TypeParam& manager = booted ? *booted : stage.Add<TypeParam>();
    stage.Frames();
    EXPECT_EQ(TypeParam::Instance(), &manager);
    engine::DestroyNow(manager);
    EXPECT_FALSE(TypeParam::Instance());
}

}  // namespace
