// Builds every member of every class template of the game and the engine once, with the types that the game gives it,
// and every function template and member template that the game's folders define in a header, so that a mistake in a
// member that nothing calls yet, or in a template that nothing uses, still fails the build. The test below keeps the
// list whole.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/collections/interval.h"
#include "core/collections/intrusive_list.h"
#include "core/collections/list_stack.h"
#include "core/collections/tuple.h"
#include "core/math/blending.h"
#include "core/math/qel_plane.h"
#include "core/math/qel_vector3.h"
#include "core/objects/fsm.h"
#include "core/objects/manager.h"
#include "core/objects/signal.h"
#include "core/objects/unique_instance.h"
#include "core/pools/pool_collection.h"
#include "core/pools/pool_of.h"
#include "core/util/core_utils.h"
#include "data/config/reading.h"
#include "data/environments.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/date_time_manager.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/describe.h"
#include "engine/reflection/value.h"
#include "engine/scene/event.h"
#include "framework/bindings/conditions.h"
#include "framework/bindings/raisers.h"
#include "framework/bindings/text_bindings.h"
#include "framework/common/enum_extension.h"
#include "framework/common/fraction.h"
#include "framework/common/internet_checker.h"
#include "framework/common/object_helpers.h"
#include "framework/common/value_helpers.h"
#include "framework/events/game_event.h"
#include "framework/events/payloads.h"
#include "framework/preferences/preference_assets.h"
#include "framework/startup/default_resource.h"
#include "framework/startup/singleton.h"
#include "framework/startup/task_hosts.h"
#include "framework/variables/variables.h"
#include "gui/tweens/tween_components.h"
#include "progression/economy/purchasable_item.h"
#include "progression/economy/vehicle_stats.h"
#include "progression/economy/wallet.h"
#include "run/control/control_support.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "run/spawning/quorvel_utils.h"
#include "services/adverts/admob_ads_manager.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "support/sources.h"
#include "support/test_paths.h"
#include "ui/core/ui_flyer.h"
#include "ui/core/ui_manager.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_ingame_ranks.h"

namespace test {
/// A machine of the kind that the game's state machines are.
struct Machine : Qel::Core::FSM::Object<Machine, int> {};
/// Members that are single bits, and one that is two of them.
enum class Flags { None = 0, Left = 1, Right = 2, Both = 3 };
using Map = std::map<int, int>;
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

// The engine's.
template class engine::Event<int>;
template class engine::Ref<engine::UiRect>;
template struct engine::UiRect::Shorthand<&engine::UiRect::ReadAnchor>;
template struct engine::OverloadPicker<int>;
template struct engine::detail::MethodThunk<BonusBehaviour, void (BonusBehaviour::*)()>;
template class engine::TypeBuilder<BonusBehaviour>;
template struct engine::detail::Referent<engine::Ref<engine::UiRect>>;

// The function templates and member templates of the game's folders.
template void Qel::Core::IntrusiveList<BonusBehaviour>::ForEach(void (*)(BonusBehaviour&)) const;
template Qel::Math::QelVector3 Qel::Math::QelClip::Vertex::Sample(std::span<const Qel::Math::QelVector3>) const;
template engine::Ref<DateTimeManager> FindGameplayManager();
template Qel::Core::Signal Qel::Core::Signal::Create<int>();
template void Qel::Core::CoreUtils::Shuffle(std::vector<int>&, engine::RandomSource&);
template engine::Ref<engine::UiRect> Qel::Core::GameObjectExtensions::GetComponentInParents(const engine::SceneObject&);
template test::Flags config::Member(const std::string&);
template std::string config::KeyText(const test::Flags&);
template void config::AddOnce(test::Map&, int, int);
template const int& config::Lookup(const test::Map&, const int&, std::string_view);
template int config::ValueOr(const test::Map&, const int&, int);
template const int& config::Present(const std::optional<int>&, std::string_view);
template bool PlayerPersistentData::IsParkingLotLockedEnv(Environments) const;
template int PlayerPersistentData::GetBestMeters(Environments);
template int PlayerPersistentData::GetBestScore(Environments);
template std::vector<test::Flags> EnumExtension::GetValues();
template std::string EnumExtension::GetDescription(test::Flags);
template test::Flags EnumExtension::GetValueFromDescription(std::string_view);
template std::vector<test::Flags> EnumExtension::GetFlags(test::Flags, const std::vector<test::Flags>&);
template std::vector<test::Flags> EnumExtension::GetFlagValues();
template std::vector<test::Flags> EnumExtension::GetIndividualFlags(test::Flags);
template void Utils::SetGameObjectActive(engine::Ref<engine::UiRect>, bool);
template int ArrayExtension::IndexOf(const std::vector<int>&, const int&);
template bool ArrayExtension::IndexOf(const std::vector<int>&, const int&, int&);
template std::array<int, 2> ArrayExtension::IndexOf(const std::vector<std::vector<int>>&, const int&);
template bool SetPropertyUtility::SetStruct(int&, const int&);
template bool SetPropertyUtility::SetEquatableStruct(int&, const int&);
template bool SetPropertyUtility::SetColor(int&, const int&);
template bool SetPropertyUtility::SetClass(int&, const int&);
template PurchasableItemData::PurchasableItemData(const BasePurchasableItem&);
template void SaveValueInPlayerPrefs::Save(int);
template int GetValueFromPlayerPrefs::Get();
template int GetValueFromPlayerPrefs::Get(PlayerPrefsUtils::Key);
template int VehicleStats::Read(const int&);
template void run_control::Raise(const engine::Ref<GameEventOf<CollisionCoinData>>&, CollisionCoinData);
template void QuorvelSpawnManager::Shuffle(std::vector<int>&);
template void QuorvelUtils::Shuffle(std::vector<int>&);
template void QuorvelIngameHiScoreCheck::SetOpponentToBeatRank(UIIngameRanks::Position, std::int64_t);
template engine::Ref<engine::UiRect> hud::Tagged(engine::Name);
template engine::UiRect& hud::Child(const engine::SceneObject&, std::string_view);
template Fraction::Fraction(int);
template Fraction Fraction::ToFraction(long);
template std::uint32_t UIManager::GetFlyerID(const std::string_view&) const;
template const UIManager::Flyers* UIManager::GetActiveFlyers(const std::uint32_t&) const;
template engine::Ref<UIFlyer> UIManager::PlayFlyer(const std::string_view&, engine::Vec3, engine::Quat);
template const Qel::Core::IntrusiveList<UIFlyer>* Qel::Pool::PoolCollection<UIFlyer>::GetActiveList(
    const std::uint32_t&) const;
template const Qel::Core::IntrusiveList<UIFlyer>* Qel::Pool::PoolCollection<UIFlyer>::GetInactiveList(
    const std::string_view&) const;
template engine::Ref<UIFlyer> Qel::Pool::PoolCollection<UIFlyer>::Instantiate(const std::uint32_t&);
template void Utils::SetGameObjectsActive(const std::vector<engine::Ref<engine::UiRect>>&, bool);
template void IListExtension::Swap(std::vector<int>&, int, int);

namespace test {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

/// What the headers under src declare as templates, by name, each name with the place of each of its definitions.
struct Templates {
    std::multimap<std::string, std::string> classes;  ///< The engine's among them.
    /// Of the game's folders, defined in the header: one declared there and defined in a .cpp file is built there.
    /// Those whose parameters are `auto` are among them.
    std::multimap<std::string, std::string> functions;
    /// Generic lambdas that a header names outside any function: templates that no line can build.
    std::vector<std::string> lambdas;
};

/// Where the parenthesis that opens at `open` closes, or npos.
std::size_t Closing(const std::string& source, std::size_t open) {
    int depth = 0;
    for (std::size_t at = open; at < source.size(); ++at) {
        if (source[at] == '(') ++depth;
        if (source[at] == ')' && --depth == 0) return at;
    }
    return std::string::npos;
}

/// Whether a body, or the start of a constructor's list, follows the parameters that open at `open`, rather than a `;`.
bool IsDefinedAfter(const std::string& source, std::size_t open) {
    const std::size_t close = Closing(source, open);
    const std::size_t next = close == std::string::npos ? close : source.find_first_of(";{", close);
    return next != std::string::npos && source[next] == '{';
}

Templates TemplatesOfTheGame() {
    // Not `template <>`, which specialises one.
    static const std::regex kClass(
        R"re(template\s*<\s*[^\s>][^;{]*?>\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*[:{])re");
    static const std::regex kFunction(R"re(template\s*<\s*[^\s>][^;{}]*?>([^;{}()]*?)\b(~?\w+)\s*\()re");
    // What follows a requires clause: the rest of the declaration up to the function's name.
    static const std::regex kAfterClause(R"re(^([^;{}()]*?)\b(~?\w+)\s*\()re");
    // A function whose parameters have `auto` for a type, which makes it a template without the word.
    static const std::regex kAbbreviated(R"re(\b(~?\w+)\s*\(([^;{}()]*\bauto\b[^;{}()]*)\))re");
    static const std::regex kStatement(R"re(^(?:if|for|while|switch|return|catch|decltype|sizeof|requires)$)re");
    // A lambda with nothing to capture, which may stand outside a function, whose parameters are `auto` or that has
    // parameters of its own.
    static const std::regex kGenericLambda(R"re(\bauto\s+(\w+)\s*=\s*\[\]\s*(?:<[^>]*>\s*\(|\([^;{}()]*\bauto\b))re");
    Templates found;
    for (const auto& [source, text] : ReadSources(SourceDir(), {SourceDir() / "src"})) {
        if (!source.isHeader) continue;
        const bool engine = source.path.generic_string().find("/src/engine/") != std::string::npos;
        const std::string file = std::filesystem::relative(source.path, SourceDir()).generic_string();
        const auto place = [&](std::ptrdiff_t at) {
            return fmt::format("{}:{}", file, 1 + std::count(text.begin(), text.begin() + at, '\n'));
        };
        const auto each = [&](const std::regex& pattern, auto found) {
            for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
                 ++match) {
                found(*match);
            }
        };
        each(kClass, [&](const std::smatch& match) { found.classes.emplace(match[1], place(match.position())); });
        if (engine) continue;
        each(kFunction, [&](const std::smatch& match) {
            std::string before = match[1], name = match[2];
            std::size_t open = match.position() + match.length() - 1;
            // A requires clause in parentheses: the name comes after it.
            std::smatch after;
            const std::size_t clause = Closing(text, open);
            if (name == "requires" && clause != std::string::npos &&
                std::regex_search(text.begin() + clause + 1, text.end(), after, kAfterClause)) {
                before = after[1], name = after[2];
                open = clause + 1 + after.position() + after.length() - 1;
            }
            if (std::regex_search(before, std::regex(R"(\b(class|struct|using|concept)\b)")) ||
                std::regex_match(name, kStatement)) {
                return;
            }
            if (IsDefinedAfter(text, open)) found.functions.emplace(name, place(match.position()));
        });
        each(kAbbreviated, [&](const std::smatch& match) {
            const std::string name = match[1];
            const std::size_t open = match.position() + match[1].length();
            if (!std::regex_match(name, kStatement) && IsDefinedAfter(text, text.find('(', open)))
                found.functions.emplace(name, place(match.position()));
        });
        each(kGenericLambda, [&](const std::smatch& match) {
            found.lambdas.push_back(place(match.position()) + ": " + match[1].str());
        });
    }
    return found;
}

TEST(EveryTemplate, IsBuiltHereOnce) {
    const std::string self = ReadText(SourceDir() / "tests/app/every_template_test.cpp");
    const Templates templates = TemplatesOfTheGame();
    EXPECT_GT(templates.classes.size(), 25u) << "the search for class templates has gone blind";
    EXPECT_GT(templates.functions.size(), 30u) << "the search for function templates has gone blind";
    // Each once: as many lines that build one of a name as there are definitions of it, for two classes or two
    // overloads of a function may share one.
    const auto expectBuilt = [&](const std::multimap<std::string, std::string>& names, const std::string& line) {
        for (auto name = names.begin(); name != names.end(); name = names.upper_bound(name->first)) {
            const std::regex instantiated(fmt::format(fmt::runtime(line), name->first));
            const auto built = std::distance(std::sregex_iterator(self.begin(), self.end(), instantiated), {});
            const auto [first, last] = names.equal_range(name->first);
            std::string places;
            for (auto each = first; each != last; ++each) places += "\n  " + each->second;
            EXPECT_GE(built, std::distance(first, last))
                << name->first << " is defined " << std::distance(first, last) << " times, and this file builds it "
                << built << ":" << places;
        }
    };
    expectBuilt(templates.classes, R"(\ntemplate (?:class|struct) (?:\w+::)*{}<)");
    expectBuilt(templates.functions, R"(\ntemplate (?!class |struct )[^;]*?\b{}\s*[<(])");
    for (const std::string& lambda : templates.lambdas) {
        ADD_FAILURE() << lambda
                      << " is a generic lambda outside a function, which no line here can build: make it a "
                         "function template";
    }
}

}  // namespace
}  // namespace test
