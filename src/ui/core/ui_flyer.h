#pragma once

#include "core/objects/signal.h"
#include "core/pools/pool_collection.h"

namespace engine {
class ClipPlayer;
}

/// A pooled one-shot animation, as long as the clip of the first player at or below its object. `UIManager` plays it
/// and takes it back. Targets that code adds to its signals stay for its next use.
class UIFlyer : public IntrusiveListNode<UIFlyer>,
                public Qel::Pool::IPoolObject<UIFlyer>,
                public Qel::Pool::IPoolCollectionObject<UIFlyer> {
public:
    static void Describe(engine::TypeBuilder<UIFlyer>& type);

    /// Starts it, or goes on after `Pause`.
    void Play();
    void Pause();
    void Stop();
    /// Hands it back once its clip has run out.
    void UpdateFlyer();

    void OnCreate() override;
    void OnDestroy() override;
    void OnInstantiation() override;
    void OnRequested() override;
    void OnFreed() override;

    Qel::Core::Signal onPlay, onEnd;

private:
    engine::ClipPlayer& Player();
    void HandBack();

    engine::Ref<engine::ClipPlayer> flyerAnimation;
    bool isPlaying = false, isPaused = false;
};
