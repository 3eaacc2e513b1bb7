/*
 * Passes texts from native code on to registered callbacks, and builds the parameter lists for
 * analytics events. Both components register with UniqueInstance in OnCreate, and their Instance
 * methods look there. A text enters dispatch, is split at the first bar, and its payload reaches
 * the callback stored under the name in front.
 */
#include "core/objects/unique_instance.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "services/native/objc_dispatcher.h"
#include "services/native/quorvel_logger.h"

ENGINE_TYPE(ObjCDispatcher);
ENGINE_TYPE(QuorvelLogger);

using Qel::Core::UniqueInstance;
using std::to_string;

void ObjCDispatcher::Describe(engine::TypeBuilder<ObjCDispatcher>& type) {
    type.Method("dispatch", &ObjCDispatcher::dispatch);
}

engine::Ref<ObjCDispatcher> ObjCDispatcher::Instance() {
    // Once OnCreate has registered the component this finds it, so later calls do not make a
    // second host.
    if (const auto instance = UniqueInstance<ObjCDispatcher>::Get()) return instance;
    // Native code addresses the object by this name, so it has to match the name used there
    // exactly.
    engine::SceneObject& host = *engine::CreateObject("__objcdispatcher");
    // The registered callbacks live in the component, so they would be lost if the host went with
    // its scene.
    engine::KeepAcrossScenes(host);
    return host.AddComponent<ObjCDispatcher>();
}

void ObjCDispatcher::OnCreate() {
    UniqueInstance<ObjCDispatcher>::Register(*this);
}

void ObjCDispatcher::dispatch(const std::string& message) {
    // Splits at the first bar, so a payload may contain more of them: "paid|a|b" gives the name
    // "paid" and the payload "a|b". "paid|" gives an empty payload and "paid" none at all, because
    // substr with npos takes the whole text as the name.
    const std::size_t bar = message.find('|');
    const auto registered = events.find(message.substr(0, bar));
    if (registered == events.end()) return;
    const Callback callback = registered->second;  // It may remove itself.
    callback(bar == std::string::npos ? std::nullopt : std::optional(message.substr(bar + 1)));
}

void QuorvelLogger::Describe(engine::TypeBuilder<QuorvelLogger>& type) {
    type.Method("OnStartGame", &QuorvelLogger::OnStartGame).Method("OnGameover", &QuorvelLogger::OnGameover);
}

// May be empty: unlike the dispatcher's, it makes no component when none has registered.
engine::Ref<QuorvelLogger> QuorvelLogger::Instance() {
    return UniqueInstance<QuorvelLogger>::Get();
}

void QuorvelLogger::OnCreate() {
    UniqueInstance<QuorvelLogger>::Register(*this);
}

// The amount goes under "nggts" here and in LogInAppPurchase, but under "nuggets" in LogPlayData,
// so whoever reads the events has to expect both keys.
auto QuorvelLogger::LogBuy(std::string category, std::string id, int owned, int nuggets, int rank) const -> Parameters {
    return {{"category", std::move(category)},
            {"id", std::move(id)},
            {"owned", to_string(owned)},
            {"nggts", to_string(nuggets)},
            {"rank", to_string(rank)}};
}

auto QuorvelLogger::LogInAppPurchase(std::string id, int nuggets, int rank) const -> Parameters {
    return {{"id", std::move(id)}, {"nggts", to_string(nuggets)}, {"rank", to_string(rank)}};
}

auto QuorvelLogger::LogMissionDone(std::string id, int totalMissions) const -> Parameters {
    return {{"id", std::move(id)}, {"totalMissions", to_string(totalMissions)}};
}

auto QuorvelLogger::LogNewRank(int rank, int bestRank) const -> Parameters {
    return {{"rank", to_string(rank)}, {"bestRank", to_string(bestRank)}};
}

auto QuorvelLogger::LogPlay(std::string charaId, int rank, int totalPlays, int totalMissionsDone, int totalMeters,
                            int nuggetsEarned, int bestMeters) const -> Parameters {
    return {{"characterId", std::move(charaId)},     {"rank", to_string(rank)},
            {"totalPlays", to_string(totalPlays)},   {"totalMissions", to_string(totalMissionsDone)},
            {"totalMeters", to_string(totalMeters)}, {"totalNuggetsEarned", to_string(nuggetsEarned)},
            {"bestMeters", to_string(bestMeters)}};
}

// Velocity is the one fraction here and is written with two decimals, 12.5 becoming "12.50";
// to_string would write six.
auto QuorvelLogger::LogPlayData(int meters, int nuggets, int nuggetsEarnedPlay, int nuggetsEarned, int rank,
                                float velocity, int bestMeters, int numJumps, int numCrouches,
                                int numTrackChanged) const -> Parameters {
    return {{"meters", to_string(meters)},
            {"nuggets", to_string(nuggets)},
            {"nuggetsEarnedPlay", to_string(nuggetsEarnedPlay)},
            {"nuggetsEarned", to_string(nuggetsEarned)},
            {"rank", to_string(rank)},
            {"velocity", engine::FormatNumber(velocity, "0.00")},
            {"bestMeters", to_string(bestMeters)},
            {"numJumps", to_string(numJumps)},
            {"numCrouches", to_string(numCrouches)},
            {"numTrackChanged", to_string(numTrackChanged)}};
}

// The lanes run left, center, right, but the tilts right before left. All are ints, so swapped
// arguments compile and end up under the wrong key.
auto QuorvelLogger::LogPlayDataMeters(int totalMeters, int totalMetersOnLeft, int totalMetersOnCenter,
                                      int totalMetersOnRight, int totalMetersTiltRight, int totalMetersTiltLeft) const
    -> Parameters {
    return {{"totalMeters", to_string(totalMeters)},
            {"totalMetersOnLeft", to_string(totalMetersOnLeft)},
            {"totalMetersOnCenter", to_string(totalMetersOnCenter)},
            {"totalMetersOnRight", to_string(totalMetersOnRight)},
            {"totalMetersTiltRight", to_string(totalMetersTiltRight)},
            {"totalMetersTiltLeft", to_string(totalMetersTiltLeft)}};
}

auto QuorvelLogger::LogPlayDataObstacles(int obstaclesUpperDone, int obstaclesLowerDone, int obstaclesRightDone,
                                         int obstaclesLeftDone) const -> Parameters {
    return {{"upper", to_string(obstaclesUpperDone)},
            {"lower", to_string(obstaclesLowerDone)},
            {"right", to_string(obstaclesRightDone)},
            {"left", to_string(obstaclesLeftDone)}};
}
