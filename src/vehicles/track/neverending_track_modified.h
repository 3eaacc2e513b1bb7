#pragma once

#include "vehicles/track/track_builder.h"

namespace engine {
class Texture;
}

/// The road of an environment, which leads through its four ambients. It sits on the object named "Track", beside an
/// `AmbientController`.
class NeverendingTrackModified : public TrackBuilder {
public:
    // clang-format off
    enum class AmbientName {
        BEACH, EU_CITY, EU_TUNNEL, EU_UPTOWN,
        AS_OLDCITY, AS_DOWNTOWN, AS_TUNNEL, AS_BRIDGE,
        US_CANYON, US_DESERT, US_SMALLTOWN, US_TUNNEL,
        NY_BRIDGE, NY_TUNNEL, NY_CITY, NY_HARBOUR,
    };
    // clang-format on

    struct AmbientData {
        static void Describe(engine::TypeBuilder<AmbientData>& type);

        AmbientName ambientId = AmbientName::BEACH;
        engine::Ref<NeverendingBlock> firstAmbientBlock, lastAmbientBlock;  ///< The ways in and out, if it has any.
        std::vector<engine::Ref<NeverendingBlock>> blocks;
        std::vector<engine::Ref<engine::Texture>> lightmaps;  ///< Its blocks count these from 0.
    };

    static void Describe(engine::TypeBuilder<NeverendingTrackModified>& type);
    /// The first of those that exist at one time.
    static engine::Ref<NeverendingTrackModified> Instance();

    void OnCreate() override;
    void OnDestroy() override;

    /// Starts the road under the object tagged "Player".
    void OnStartGame();
    /// The road goes on with the way out of the present ambient, the way into that one, and then its blocks.
    void ChangeAmbient(AmbientName ambient);
    /// Blocks are not children of the environment, so this is called before that is unloaded.
    void DestroyAllFromScene() { DestroyInstances(); }

    std::vector<AmbientData> ambientsBlockList;  ///< In the order of `AmbientName`.

private:
    struct Ambient {
        int minIndex = 0, maxIndex = -1;  ///< The ids of its blocks.
        engine::Ref<NeverendingBlock> entry, exit;
    };

    bool IsOnOffer(int id) const override;
    engine::Ref<NeverendingBlock> TakeBlock(int id, bool startsBranch) override;
    void SelectAmbient(AmbientName ambient);
    engine::Ref<NeverendingBlock> FreeEntry() const;
    engine::Ref<NeverendingBlock> FreeExit() const;

    std::vector<Ambient> ambients;
    int ambientsBlockListIndex = 0;
    engine::Ref<NeverendingBlock> pendingExit;
    bool entryPending = false;
};
