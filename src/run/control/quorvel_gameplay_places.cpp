// The four places: their tiers, their oncoming lanes, and taking one in once it has loaded.

#include <algorithm>

#include "data/places.h"
#include "engine/engine.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "vehicles/track/neverending_track_modified.h"

using Environments = QuorvelEnvironment::Environments;

ENGINE_TYPE(QuorvelEnvironment);
ENGINE_ENUM(QuorvelEnvironment::Environments, None, Europe, NY, USA, Asia, Count);
ENGINE_ENUM(QuorvelEnvironment::TrafficDirectionConfiguration, AllForward, ForwardBackward, AvoidCentralLane,
            AvoidCentralLaneForwardBackward);

using places::kPlaces;

void QuorvelEnvironment::Describe(engine::TypeBuilder<QuorvelEnvironment>& type) {
    type.Field("currentTrafficDirection", &QuorvelEnvironment::currentTrafficDirection)
        .Field("currentEnvironment", &QuorvelEnvironment::currentEnvironment);
}

// An index outside the table gives Europe. A negative one becomes huge in the cast and fails the
// same check.
Environments QuorvelGameplay::EnvironmentFromIdx(int index) {
    const auto tier = static_cast<std::size_t>(index);
    return tier < kPlaces.size() ? kPlaces[tier].environment : Environments::Europe;
}

// The reverse of EnvironmentFromIdx, with -1 for a place not in the table. The way back is not
// exact, since -1 turns into Europe there.
int QuorvelGameplay::EnvironmentIdx(Environments env) {
    const auto place = std::ranges::find(kPlaces, env, &places::Place::environment);
    return place == kPlaces.end() ? -1 : static_cast<int>(place - kPlaces.begin());
}

// Oncoming traffic has lanes 3 and 4 in Asia, and lanes 0 and 1 in the USA; elsewhere no lane
// counts as wrong.
bool QuorvelGameplay::IsInWrongDirection(int currentLane) const {
    switch (environmentManager->currentEnvironment) {
        case Environments::Asia: return currentLane == 3 || currentLane == 4;
        case Environments::USA: return currentLane == 0 || currentLane == 1;
        default: return false;
    }
}

// Takes in a loaded place: its root must have the child "AdditionalItems", whose pool list is
// added before InitializeGameplay runs. That last step is taken only for a preload.
void QuorvelGameplay::OnSceneUpdated(engine::Ref<engine::SceneObject> rootObject, bool preload) {
    EnvironmentSceneGo = rootObject;
    const auto items = rootObject->FindChild("AdditionalItems");
    const auto additions = items ? items->GetComponent<AdditionalPoolElements>() : nullptr;
    if (!additions) {
        engine::Fail("{} needs a child \"AdditionalItems\" with AdditionalPoolElements", rootObject->Path());
    }
    QuorvelObjectsPool::Instance()->AddNewItems(additions->additionalPoolList);
    if (preload) InitializeGameplay();
}

void QuorvelGameplay::ResetEnvironment() {
    BroadcastToWorld("OnGameover");
}

// Empties the pool and the track of the old place; LoadNewLevel calls it before destroying the
// scene's root.
void QuorvelGameplay::ReleaseEnvironment() {
    QuorvelObjectsPool::Instance()->DestroyPoolElements();
    if (const auto track = engine::FindObject("Track"))
        track->GetComponent<NeverendingTrackModified>()->DestroyAllFromScene();
}

void QuorvelGameplay::LoadNewLevel(bool preload) {
    // Copied before the member is overwritten, to tell whether the place has changed.
    const std::string previous = envPostfixLoaded;
    // A place outside the table leaves the postfix as it was, so without preload the function
    // returns below.
    if (const int tier = EnvironmentIdx(environmentManager->currentEnvironment); tier >= 0) {
        envPostfixLoaded = kPlaces[static_cast<std::size_t>(tier)].postfix;
    }
    // The same place needs no loading, but a preload goes on regardless, since it still has to
    // take in the scene and initialise the gameplay.
    if (!preload && envPostfixLoaded == previous) return;

    if (EnvironmentSceneGo) {
        ReleaseEnvironment();
        engine::Destroy(EnvironmentSceneGo);
    }
    StartTask(LoadEnvironment(preload));
}

// A preload expects the scene to be there already and skips the loading. Both ways wait for the
// end of the frame before looking for the root.
engine::Task QuorvelGameplay::LoadEnvironment(bool preload) {
    if (!preload) {
        const engine::SceneOperation load = engine::Scenes().Load("scene_" + envPostfixLoaded);
        co_await load;
    }
    co_await engine::EndOfFrame();

    // Scene and root share the postfix: for a postfix "X", "scene_X" must contain an object
    // "Root_X", or the load ends in engine::Fail.
    const std::string rootName = "Root_" + envPostfixLoaded;
    const auto root = engine::FindObject(rootName);
    if (!root) engine::Fail("no loaded scene has the object \"{}\"", rootName);
    OnSceneUpdated(root, preload);
}
