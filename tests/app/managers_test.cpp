#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "core/time/interpolated_time_effects.h"
#include "data/time/date_time_manager.h"
#include "data/time/quorvel_play_time_counter.h"
#include "data/time/quorvel_sessions_manager.h"
#include "engine/platform/files.h"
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
#include "support/test_paths.h"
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

/// The game's own source files, each with its text.
std::vector<std::pair<std::filesystem::path, std::string>> Sources() {
    std::vector<std::pair<std::filesystem::path, std::string>> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::SourceDir() / "src")) {
        const auto extension = entry.path().extension();
        if (extension == ".h" || extension == ".cpp")
            sources.emplace_back(entry.path(), engine::ReadFile(entry.path()));
    }
    return sources;
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator(); ++match)
        found.insert((*match)[1]);
    return found;
}

// The one of a class with an `Instance()` is reached by it, and by no other road that finds the same component: not
// a manager's `Get()`, not the run's shared object, not a search of the object that carries it by its tag, nor its
// components taken from any object.
TEST(Reaching, AClassWithAnInstanceIsReachedByIt) {
    const auto sources = Sources();
    std::set<std::string> managers, withInstance;
    const std::regex manager(R"(class (\w+) : public Manager<\1>)");
    const std::regex ownInstance(R"(static (?:engine::Ref<(\w+)>|(\w+)\*|(\w+)&) Instance\(\))");
    const std::regex singleton(R"(class (\w+) : public BaseGameobjectSingleton<\1>)");
    for (const auto& [path, text] : sources) {
        managers.merge(Matches(text, manager));
        withInstance.merge(Matches(text, singleton));
        for (auto match = std::sregex_iterator(text.begin(), text.end(), ownInstance); match != std::sregex_iterator();
             ++match) {
            for (int group = 1; group <= 3; ++group)
                if ((*match)[group].matched) withInstance.insert((*match)[group]);
        }
    }
    withInstance.insert(managers.begin(), managers.end());
    withInstance.erase("T");  // The templates behind them.
    ASSERT_TRUE(managers.contains("UIManager"));
    ASSERT_TRUE(withInstance.contains("QuorvelGameplay"));
    ASSERT_TRUE(withInstance.contains("QuorvelInterfaceSounds"));

    const std::regex managerGet(R"(\b(\w+)::Get\(\))");
    const std::regex sharedObject(R"(FindGameplayManager<(\w+)>)");
    const std::regex byTag(R"((?:FindWithTag\([^;]*;?[^;]*GetComponent|Tagged)<(\w+)>)");
    // Whatever object it comes from: the run's managers' object, a tagged or named one, or a search of the scenes.
    const std::regex byType(R"(\b(?:GetComponent|GetComponents|GetComponentInChildren|GetComponentsInChildren|)"
                            R"(GetComponentInParent|FindComponent|FindComponents)<(\w+)>)");
    // But an accessor may search for its own; and the run's flow takes the track from the object named "Track", the
    // one that the run's car drives on, whichever else may have registered first.
    const std::regex ownAccessor(
        R"(\w+::Instance\(\) \{[^}]*\}|FindObject\("Track"\)[^;]*;?[^;]*GetComponent<NeverendingTrackModified>)");
    for (const auto& [path, text] : sources) {
        const std::string file = std::filesystem::relative(path, test::SourceDir()).string();
        for (const std::string& name : Matches(text, managerGet))
            EXPECT_FALSE(managers.contains(name)) << file << " calls " << name << "::Get()";
        for (const std::string& name : Matches(text, sharedObject))
            EXPECT_FALSE(withInstance.contains(name)) << file << " finds " << name << " on the run's managers";
        for (const std::string& name : Matches(text, byTag))
            EXPECT_FALSE(withInstance.contains(name)) << file << " finds " << name << " by a tag";
        for (const std::string& name : Matches(std::regex_replace(text, ownAccessor, ""), byType))
            EXPECT_FALSE(withInstance.contains(name)) << file << " takes " << name << " from an object";
    }
}

}  // namespace
