#include "engine/reflection/registration.h"
#include "engine/reflection/type_info.h"

namespace {

// Messages that the code sends although no type of the game hears them. Each is a moment that a component announces
// for whatever a scene hangs on it; the game hangs nothing there yet. The checked builds log any other name that
// nothing hears, and `quorvel-drive check-content src` any that the code spells out.
ENGINE_AT_START_UP(engine::ExcuseUnheard({
    // The car's and the camera's moments: the camera leaving for the menus, a state machine's first frame.
    "GoToOffgame",
    "NoFirstFrame",
    // An object leaving a checkpoint of the level, beside its entering.
    "OnCheckpointExit",
    // The slipstream's end, beside its start, which the missions count.
    "OnDraftEnd",
    // The endless track: its blocks moving on, its branches and its end, the tutorial's stretch, the last sequence
    // laid.
    "ObjectOnMoveBefore",
    "ObjectOnMoveAfter",
    "OnBranchChanged",
    "OnEndRunning",
    "OnTutorialActive",
    "OnAllSequencesPlaced",
    // The racing kit's lap, position and map readings.
    "OnRaceLapChanged",
    "OnRacePosChanged",
    "OnMapPosChanged",
    // A road obstacle hit by the car, for debris that no model of ours has yet.
    "PlayDebris",
    // The currency popup closing, for the screen that opened it.
    "OnCurrencyPopupClosed",
}));

}  // namespace
