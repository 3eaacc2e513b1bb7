/*
 * Runs an endless road that draws its blocks from one ambient at a time. `OnCreate` adds the
 * blocks of all ambients to one list, where each ambient has a range of ids, and joins their
 * lightmaps. `ChangeAmbient` switches the range at once and queues a way out of the old ambient
 * and a way into the new one, which `TakeBlock` serves before regular blocks.
 */
#include "vehicles/track/neverending_track_modified.h"

#include "core/util/asserts.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "vehicles/track/ambient_controller.h"
#include "vehicles/track/neverending_player.h"

using namespace engine;

ENGINE_TYPE(NeverendingTrackModified);
ENGINE_ENUM(NeverendingTrackModified::AmbientName, BEACH, EU_CITY, EU_TUNNEL, EU_UPTOWN, AS_OLDCITY, AS_DOWNTOWN,
            AS_TUNNEL, AS_BRIDGE, US_CANYON, US_DESERT, US_SMALLTOWN, US_TUNNEL, NY_BRIDGE, NY_TUNNEL, NY_CITY,
            NY_HARBOUR);

namespace {

constexpr int kAmbientsPerEnvironment = 4;

struct Registration {
    Ref<NeverendingTrackModified> builder;
};

}  // namespace

void NeverendingTrackModified::AmbientData::Describe(TypeBuilder<AmbientData>& type) {
    type.Field("ambientId", &AmbientData::ambientId)
        .Field("firstAmbientBlock", &AmbientData::firstAmbientBlock)
        .Field("lastAmbientBlock", &AmbientData::lastAmbientBlock)
        .Field("blocks", &AmbientData::blocks)
        .Field("lightmaps", &AmbientData::lightmaps);
}

void NeverendingTrackModified::Describe(TypeBuilder<NeverendingTrackModified>& type) {
    type.Base<TrackBuilder>()
        .Field("ambientsBlockList", &NeverendingTrackModified::ambientsBlockList)
        .Method("OnStartGame", &NeverendingTrackModified::OnStartGame)
        .Method("ChangeAmbient", &NeverendingTrackModified::ChangeAmbient);
}

Ref<NeverendingTrackModified> NeverendingTrackModified::Instance() {
    return Shared<Registration>().builder;
}

void NeverendingTrackModified::OnCreate() {
    if (!Instance()) Shared<Registration>().builder = this;

    std::vector<Ref<Texture>> lightmaps;
    for (const AmbientData& data : ambientsBlockList) {
        // Taken before the append: with 3 maps in the first ambient and 2 in the second, the
        // offsets are 0, 3 and 5.
        const int lightmapsOffset = static_cast<int>(lightmaps.size());
        lightmaps.insert(lightmaps.end(), data.lightmaps.begin(), data.lightmaps.end());

        Ambient& ambient = ambients.emplace_back();
        ambient.minIndex = BlockCount();
        for (const Ref<NeverendingBlock>& block : data.blocks) AddBlock(*block, lightmapsOffset);
        // After an ambient of 4 blocks, one of 5 gets 4 to 8. Without blocks the maximum is one
        // below the minimum, so `IsOnOffer` accepts no id.
        ambient.maxIndex = BlockCount() - 1;
        // There is one copy of each, so `FreeEntry` and `FreeExit` have to check that it is not in
        // use.
        if (data.firstAmbientBlock) ambient.entry = CreateInstance(*data.firstAmbientBlock, lightmapsOffset);
        if (data.lastAmbientBlock) ambient.exit = CreateInstance(*data.lastAmbientBlock, lightmapsOffset);
    }
    Shared<Lightmaps>().textures = std::move(lightmaps);
    ShuffleBlocks();
}

void NeverendingTrackModified::OnDestroy() {
    Qel::Core::Asserts::Assert(!Instance() || Instance().Get() == this, Path() + " was a second track builder");
}

void NeverendingTrackModified::OnStartGame() {
    if (const Ref<SceneObject> car = FindWithTag("Player")) controller = car->GetComponent<NeverendingPlayer>();
    if (!controller) Fail("{} finds no NeverendingPlayer on an object tagged Player", Path());

    // Asked to, since it may hear of the start only after this.
    AmbientController& stages = *GetComponent<AmbientController>();
    stages.OnReset();
    SelectAmbient(stages.CurrentAmbient());
    // Cleared before `StartTrack`, or a change left from the last run could supply the first
    // blocks.
    pendingExit = nullptr;
    entryPending = false;
    StartTrack();
}

void NeverendingTrackModified::SelectAmbient(AmbientName ambient) {
    // The remainder is the place in the scene's list: ambients numbered 3 and 7 both pick
    // `ambients[3]`.
    const int index = static_cast<int>(ambient) % kAmbientsPerEnvironment;
    if (index < 0 || index >= std::ssize(ambients)) Fail("{} has no blocks for {}", Path(), EnumName(ambient));
    ambientsBlockListIndex = index;
}

void NeverendingTrackModified::ChangeAmbient(AmbientName ambient) {
    // An ambient whose way in has not been laid yet needs no way out.
    const Ref<NeverendingBlock> exit = entryPending ? pendingExit : FreeExit();
    // The exit has to be picked before this, while the index still points at the old ambient.
    // Going from A to B and on to C before a block is laid gives A's exit, then C's entry.
    SelectAmbient(ambient);
    pendingExit = exit;
    entryPending = true;
}

Ref<NeverendingBlock> NeverendingTrackModified::FreeEntry() const {
    const Ref<NeverendingBlock> entry = ambients.at(ambientsBlockListIndex).entry;
    return entry && !entry->used ? entry : nullptr;
}

Ref<NeverendingBlock> NeverendingTrackModified::FreeExit() const {
    const Ref<NeverendingBlock> exit = ambients.at(ambientsBlockListIndex).exit;
    if (!exit || !exit->used) return exit;
    Log("AAAAAAAAAAAAA LAST BLOCK USED!!!!!!! {}", EnumName(static_cast<AmbientName>(ambientsBlockListIndex)));
    // The change then goes ahead without a way out.
    return nullptr;
}

bool NeverendingTrackModified::IsOnOffer(int id) const {
    const Ambient& ambient = ambients.at(ambientsBlockListIndex);
    return ambient.minIndex <= id && id <= ambient.maxIndex;
}

Ref<NeverendingBlock> NeverendingTrackModified::TakeBlock(int id, bool startsBranch) {
    // After a change, three calls give the exit, the entry and a regular block, if the first two
    // are free; `id` matters to the last alone.
    if (pendingExit) return std::exchange(pendingExit, nullptr);
    // The exchange stands first, so the flag is cleared even when a branch starts. An entry still
    // in use is skipped, not waited for.
    if (std::exchange(entryPending, false) || startsBranch) {
        if (const Ref<NeverendingBlock> entry = FreeEntry()) return entry;
    }
    return TrackBuilder::TakeBlock(id, startsBranch);
}
