#pragma once

#include <tuple>
#include <variant>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "framework/events/payloads.h"

class CarStats;
class SpecialVehicleStats;
class StateVariable;

/// The part of an event channel that does not depend on its payload.
class GameEventBase : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<GameEventBase>& type);

    bool ShowDebug = false;  ///< Logs every raise.
    std::string DeveloperDescription;

protected:
    void Register(engine::Component& listener);
    void Unregister(const engine::Component& listener);
    /// Steps to the newest listener that registered before `ticket`, and moves `ticket` to it; null after the oldest.
    /// This stays right whoever registers or unregisters on the way.
    engine::Component* ListenerBefore(std::uint64_t& ticket) const;
    void LogRaise() const;

    std::uint64_t nextTicket = 0;

private:
    struct Registration {
        std::uint64_t ticket = 0;
        engine::Ref<engine::Component> listener;
    };

    std::vector<Registration> _eventListeners;
};

template <class... Payload>
class GameEventListenerOf;

/// A channel through which scenes that know nothing of each other talk. It carries one value or none.
template <class... Payload>
class GameEventOf : public GameEventBase {
public:
    using Listener = GameEventListenerOf<Payload...>;

    static void Describe(engine::TypeBuilder<GameEventOf>& type) {
        type.Method("RaiseEvent", &GameEventOf::RaiseEvent);
        // A scene can't be written in content, and its requests are too many to log.
        if constexpr (!(std::is_same_v<Payload, engine::Ref<engine::Scene>> || ...)) {
            type.template Base<GameEventBase>();
            if constexpr (sizeof...(Payload) == 1) type.Field("DeveloperValue", &GameEventOf::DeveloperValue);
        }
    }

    /// The listener components hear it first, the newest first; then the subscribers of `OnEventRaised`, in order.
    void RaiseEvent(Payload... value) {
        std::uint64_t ticket = nextTicket;
        while (engine::Component* listener = ListenerBefore(ticket)) {
            engine::Guard(listener, [&] { static_cast<Listener*>(listener)->OnEventRaised(value...); });
        }
        OnEventRaised.Invoke(value...);
        if (ShowDebug) LogRaise();
    }

    void RegisterListener(Listener& listener) { Register(listener); }
    void UnregisterListener(const Listener& listener) { Unregister(listener); }

    engine::Event<Payload...> OnEventRaised;  ///< For code: `OnEventRaised.AddListener(*this, ...)`.
    /// A sample for designers.
    std::tuple_element_t<0, std::tuple<Payload..., std::monostate>> DeveloperValue{};
};

struct GameEventListenerSettings {
    static void Describe(engine::TypeBuilder<GameEventListenerSettings>& type);

    bool AddListenerOnEnable = true;
    bool RemoveListenerOnDisable = true;  ///< When false it hears on while inactive, once it has been enabled.
};

/// Passes every raise of a channel on to the calls wired to `Response`.
template <class... Payload>
class GameEventListenerOf : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameEventListenerOf>& type) {
        type.Field("Settings", &GameEventListenerOf::Settings)
            .Field("GameEvent", &GameEventListenerOf::GameEvent)
            .Field(sizeof...(Payload) == 0 ? engine::Name("ZentraEvent") : engine::Name("Response"),
                   &GameEventListenerOf::Response)
            .Method("OnEventRaised", &GameEventListenerOf::OnEventRaised);
    }

    void OnEnable() override {
        if (GameEvent && Settings.AddListenerOnEnable) GameEvent->RegisterListener(*this);
    }
    void OnDisable() override {
        if (GameEvent && Settings.RemoveListenerOnDisable) GameEvent->UnregisterListener(*this);
    }
    void OnDestroy() override {
        if (GameEvent) GameEvent->UnregisterListener(*this);
    }
    virtual void OnEventRaised(Payload... value) { Response.Invoke(value...); }

    GameEventListenerSettings Settings;
    engine::Ref<GameEventOf<Payload...>> GameEvent;
    engine::Event<Payload...> Response;  ///< Content calls it `ZentraEvent` on the listener without a payload.
};

using GameEvent = GameEventOf<>;
using GameEventListener = GameEventListenerOf<>;

using GameEventBool = GameEventOf<bool>;
using GameEventListenerBool = GameEventListenerOf<bool>;
using GameEventInt = GameEventOf<int>;
using GameEventListenerInt = GameEventListenerOf<int>;
using GameEventLong = GameEventOf<std::int64_t>;
using GameEventListenerLong = GameEventListenerOf<std::int64_t>;
using GameEventFloat = GameEventOf<float>;
using GameEventListenerFloat = GameEventListenerOf<float>;
using GameEventDouble = GameEventOf<double>;
using GameEventListenerDouble = GameEventListenerOf<double>;
using GameEventString = GameEventOf<std::string>;
using GameEventListenerString = GameEventListenerOf<std::string>;
using GameEventVector2 = GameEventOf<engine::Vec2>;
using GameEventListenerVector2 = GameEventListenerOf<engine::Vec2>;
using GameEventVector3 = GameEventOf<engine::Vec3>;
using GameEventListenerVector3 = GameEventListenerOf<engine::Vec3>;
using GameEventQuaternion = GameEventOf<engine::Quat>;
using GameEventListenerQuaternion = GameEventListenerOf<engine::Quat>;
using GameEventComponent = GameEventOf<engine::Ref<engine::Component>>;
using GameEventListenerComponent = GameEventListenerOf<engine::Ref<engine::Component>>;
using GameEventGameObject = GameEventOf<engine::Ref<engine::SceneObject>>;
using GameEventListenerGameObject = GameEventListenerOf<engine::Ref<engine::SceneObject>>;
using GameEventScene = GameEventOf<engine::Ref<engine::Scene>>;
using GameEventListenerScene = GameEventListenerOf<engine::Ref<engine::Scene>>;
using GameEventStateVariable = GameEventOf<engine::Ref<StateVariable>>;
using GameEventListenerStateVariable = GameEventListenerOf<engine::Ref<StateVariable>>;
using GameEventCollisionCoinData = GameEventOf<CollisionCoinData>;
using GameEventListenerCollisionCoinData = GameEventListenerOf<CollisionCoinData>;
using GameEventPurchasableItemData = GameEventOf<PurchasableItemData>;
using GameEventListenerPurchasableItemData = GameEventListenerOf<PurchasableItemData>;
using GameEventWaitData = GameEventOf<WaitData>;
using GameEventListenerWaitData = GameEventListenerOf<WaitData>;
using GameEventXpInfo = GameEventOf<XpInfo>;
using GameEventListenerXpInfo = GameEventListenerOf<XpInfo>;

/// An object carries its own pose, so these differ from the `GameObject` pair only in name.
class GameEventTransform : public GameEventGameObject {};
class GameEventListenerTransform : public GameEventListenerGameObject {};

// These are registered where their payloads are defined.
using GameEventCarStats = GameEventOf<engine::Ref<CarStats>>;
using GameEventListenerCarStats = GameEventListenerOf<engine::Ref<CarStats>>;
using GameEventSpecialVehicleStats = GameEventOf<engine::Ref<SpecialVehicleStats>>;
using GameEventListenerSpecialVehicleStats = GameEventListenerOf<engine::Ref<SpecialVehicleStats>>;
