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
#include "support/sources.h"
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
    for (auto& [source, text] : test::ReadSources(test::SourceDir(), {test::SourceDir() / "src"}))
        sources.emplace_back(source.path, std::move(text));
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
    const std::regex uniqueGet(R"(\bUniqueInstance<(?:\w+::)*(\w+)>::Get\(\))");
    const std::regex sharedObject(R"(FindGameplayManager<(?:\w+::)*(\w+)>)");
    const std::regex byTag(R"((?:FindWithTag\([^;]*;?[^;]*GetComponent|Tagged)<(?:\w+::)*(\w+)>)");
    // Whatever object it comes from: the run's managers' object, a tagged or named one, or a search of the scenes.
    const std::regex byType(R"(\b(?:GetComponent|GetComponents|GetComponentInChildren|GetComponentsInChildren|)"
                            R"(GetComponentInParent|GetOrAddComponent|FindComponent|FindComponents)<(?:\w+::)*(\w+)>|)"
                            R"(\bFindComponents\([^;]*?\bOf<(?:\w+::)*(\w+)>)");
    // A class's own `Instance()` may search for it, and for nothing else; and the run's flow takes the track from the
    // object named "Track", the one that the run's car drives on, whichever else may have registered first.
    const std::regex ownAccessor(R"((\w+)::Instance\(\) \{[^}]*\})");
    const std::regex track(R"(FindObject\("Track"\)[^;]*;?[^;]*GetComponent<NeverendingTrackModified>)");
    // Another name for one of them is the same class.
    const std::regex alias(R"(\busing\s+(\w+)\s*=\s*(?:\w+::)*(\w+)\s*;)");
    std::set<std::string> reached = withInstance;
    for (const auto& [path, text] : sources) {
        if (text.find("using ") == std::string::npos) continue;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), alias); match != std::sregex_iterator();
             ++match) {
            if (withInstance.contains((*match)[2])) reached.insert((*match)[1]);
        }
    }
    reached.erase("Self");  // A class's name for itself, within it.
    const auto each = [](const std::string& text, const std::regex& pattern, auto found) {
        for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
             ++match) {
            for (std::size_t group = 1; group < match->size(); ++group) {
                if ((*match)[group].matched) found((*match)[group].str(), match->position());
            }
        }
    };
    // The same on the lines that hold `word` alone, which is quicker by far.
    const auto eachLine = [&](const std::string& text, std::string_view word, const std::regex& pattern, auto found) {
        for (std::size_t at = text.find(word); at != std::string::npos;) {
            const std::size_t start = text.rfind('\n', at) + 1, end = std::min(text.find('\n', at), text.size());
            each(text.substr(start, end - start), pattern,
                 [&](const std::string& name, std::ptrdiff_t where) { found(name, start + where); });
            at = text.find(word, end);
        }
    };
    for (const auto& [path, text] : sources) {
        const std::string file = std::filesystem::relative(path, test::SourceDir()).string();
        const auto at = [&](std::ptrdiff_t position) {
            return file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + position, '\n'));
        };
        // The own accessors' roads to their own class are blanked, lines kept.
        std::string checked = text;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), ownAccessor);
             text.find("::Instance() {") != std::string::npos && match != std::sregex_iterator(); ++match) {
            const std::string owner = (*match)[1];
            const std::string body = match->str();
            each(body, byType, [&](const std::string& name, std::ptrdiff_t where) {
                if (name != owner) return;
                const std::size_t from = match->position() + where;
                const std::size_t to = text.find('>', from);
                for (std::size_t blank = from; blank <= to; ++blank) checked[blank] = ' ';
            });
            each(body, uniqueGet, [&](const std::string& name, std::ptrdiff_t where) {
                if (name != owner) return;
                const std::size_t from = match->position() + where;
                for (std::size_t blank = from; blank < from + std::string_view("UniqueInstance").size(); ++blank)
                    checked[blank] = ' ';
            });
        }
        for (auto match = std::sregex_iterator(text.begin(), text.end(), track);
             text.find("\"Track\"") != std::string::npos && match != std::sregex_iterator(); ++match) {
            for (std::ptrdiff_t blank = 0; blank < match->length(); ++blank)
                if (checked[match->position() + blank] != '\n') checked[match->position() + blank] = ' ';
        }
        eachLine(checked, "::Get()", managerGet, [&](const std::string& name, std::ptrdiff_t where) {
            EXPECT_FALSE(managers.contains(name)) << at(where) << " calls " << name << "::Get()";
        });
        eachLine(checked, "UniqueInstance<", uniqueGet, [&](const std::string& name, std::ptrdiff_t where) {
            EXPECT_FALSE(reached.contains(name)) << at(where) << " takes " << name << " from its UniqueInstance";
        });
        eachLine(checked, "FindGameplayManager<", sharedObject, [&](const std::string& name, std::ptrdiff_t where) {
            EXPECT_FALSE(reached.contains(name)) << at(where) << " finds " << name << " on the run's managers";
        });
        if (checked.find("FindWithTag") != std::string::npos || checked.find("Tagged<") != std::string::npos) {
            each(checked, byTag, [&](const std::string& name, std::ptrdiff_t where) {
                EXPECT_FALSE(reached.contains(name)) << at(where) << " finds " << name << " by a tag";
            });
        }
        eachLine(checked, "Component", byType, [&](const std::string& name, std::ptrdiff_t where) {
            EXPECT_FALSE(reached.contains(name)) << at(where) << " takes " << name << " from an object";
        });
    }
}

}  // namespace
