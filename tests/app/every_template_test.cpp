// Builds every member of every class template of the game once, with the types that the game gives it, so that a
// mistake in a member that nothing calls yet, or in a template that nothing uses, still fails the build. The test below
// keeps the list whole.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/collections/interval.h"
#include "core/collections/intrusive_list.h"
#include "core/collections/list_stack.h"
#include "core/collections/tuple.h"
#include "core/math/blending.h"
#include "core/math/qel_vector3.h"
#include "core/objects/fsm.h"
#include "core/objects/manager.h"
#include "core/objects/unique_instance.h"
#include "core/pools/pool_collection.h"
#include "core/pools/pool_of.h"
#include "data/time/date_time_manager.h"
#include "engine/reflection/describe.h"
#include "framework/bindings/conditions.h"
#include "framework/bindings/raisers.h"
#include "framework/bindings/text_bindings.h"
#include "framework/common/internet_checker.h"
#include "framework/events/game_event.h"
#include "framework/events/payloads.h"
#include "framework/preferences/preference_assets.h"
#include "framework/startup/default_resource.h"
#include "framework/startup/singleton.h"
#include "framework/startup/task_hosts.h"
#include "framework/variables/variables.h"
#include "gui/tweens/tween_components.h"
#include "progression/economy/wallet.h"
#include "run/pickups/bonus_behaviour.h"
#include "services/adverts/admob_ads_manager.h"
#include "support/test_paths.h"
#include "ui/core/ui_flyer.h"

namespace test {
/// A machine of the kind that the game's state machines are.
struct Machine : Qel::Core::FSM::Object<Machine, int> {};
}  // namespace test

template class Qel::Core::Interval<float>;
template struct Qel::Core::FSM::State<test::Machine, int>;
template class Qel::Core::FSM::Object<test::Machine, int>;
template class AdvertSlot::Event<bool>;
template class IntrusiveListNode<BonusBehaviour>;
template class Qel::Core::IntrusiveList<BonusBehaviour>;
template class Qel::Core::ListStack<int>;
template struct Qel::Core::Tuple<int, int>;
template struct Qel::Math::LerpWith<engine::Vec3, engine::Lerp<engine::Vec3>>;
template struct Qel::Math::QelLerp<engine::Vec3, Qel::Math::Vector3Lerp>;
template struct Qel::Math::WeightedSum<Qel::Math::QelVector3>;
template struct Qel::Math::QelMix<Qel::Math::QelVector3, Qel::Math::QelVector3Mix>;
template struct Qel::Math::VectorPID<engine::Vec3>;
template struct Qel::Math::QelPID<engine::Vec3, Qel::Math::Vector3PID>;
template class Manager<DateTimeManager>;
template class Qel::Core::UniqueInstance<DateTimeManager>;
template class Qel::Pool::IPoolCollectionObject<UIFlyer>;
template class Qel::Pool::PoolCollection<UIFlyer>;
template class Qel::Pool::IPoolObject<UIFlyer>;
template class Qel::Pool::PoolOf<UIFlyer>;
template class ConditionCheck<engine::Component>;
template class RaiseEventOnStateEvaluation<engine::StateInfo>;
template class ReplaceVeskTextNumber<float>;
template class GameEventOf<CollisionCoinData>;
template class GameEventListenerOf<CollisionCoinData>;
template class BasePlayerPrefs<std::string>;
template class PreferenceLoader<int, true>;
template class PreferenceSaver<int, true>;
template class PreferenceSetter<float>;
template class DefaultResource<InternetChecker>;
template class BaseGameobjectSingleton<CoroutineHelper>;
template class BaseGenericVariable<float>;
template struct GenericReference<float>;
template class Brindlewick::Tween::Runtime::TargetTween<engine::Graphic>;
template class IWallet<int>;
template class BaseWalletData<IntReference>;

namespace test {
namespace {

/// Each class template declared in a header of the game's folders, by name.
std::set<std::string> ClassTemplatesOfTheGame() {
    static const std::regex kTemplate(R"re(template\s*<[^;{]*?>\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*[:{])re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / "src")) {
        const std::string path = entry.path().generic_string();
        if (entry.path().extension() != ".h" || path.find("/src/engine/") != std::string::npos) continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const std::string source = text.str();
        for (auto match = std::sregex_iterator(source.begin(), source.end(), kTemplate);
             match != std::sregex_iterator(); ++match) {
            names.insert((*match)[1]);
        }
    }
    return names;
}

TEST(EveryTemplate, IsBuiltHereOnce) {
    std::stringstream text;
    text << std::ifstream(SourceDir() / "tests/app/every_template_test.cpp").rdbuf();
    const std::string self = text.str();
    const std::set<std::string> names = ClassTemplatesOfTheGame();
    EXPECT_GT(names.size(), 20u) << "the search for templates has gone blind";
    for (const std::string& name : names) {
        const std::regex instantiated("\ntemplate (?:class|struct) (?:\\w+::)*" + name + "<");
        EXPECT_TRUE(std::regex_search(self, instantiated)) << name << " is a template that this file doesn't build";
    }
}

}  // namespace
}  // namespace test
