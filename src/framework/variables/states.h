#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/event.h"

/// One state of something. The asset itself is the value.
class StateVariable : public engine::Asset {};

/// Holds the current one of a set of states.
class StateReference : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<StateReference>& type);

    engine::Ref<StateVariable> Value;
};

/// Changes a `StateReference` and says so.
class StateManager : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<StateManager>& type);

    /// Announces the state even if it was the current one already.
    void SetState(engine::Ref<StateVariable> enumState);
    engine::Ref<StateVariable> GetState() const { return State->Value; }

    engine::Ref<StateReference> State;
    engine::Event<engine::Ref<StateVariable>> OnStateChanged;
};
