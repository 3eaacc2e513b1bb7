/*
 * Keeps the listener components of an event channel in order, and names the fields of the channel
 * base, the listener settings and the payloads. Registering hands out rising tickets, so the list
 * stays sorted by ticket without a sort. A raise walks it from the newest down, one ListenerBefore
 * call at a time, and holds only a ticket between calls.
 */
#include "framework/events/game_event.h"

#include "engine/reflection/describe.h"

void GameEventBase::Describe(engine::TypeBuilder<GameEventBase>& type) {
    type.Field("ShowDebug", &GameEventBase::ShowDebug)
        .Field("DeveloperDescription", &GameEventBase::DeveloperDescription);
}

void GameEventBase::Register(engine::Component& listener) {
    const auto isIt = [&](const Registration& entry) { return entry.listener.Get() == &listener; };
    // A second registration keeps the first ticket and place. One made during a raise gets a
    // ticket no lower than the raise began with, so that raise passes it by.
    if (std::ranges::none_of(_eventListeners, isIt)) _eventListeners.push_back({nextTicket++, listener});
}

void GameEventBase::Unregister(const engine::Component& listener) {
    // Erasing keeps the order of the rest, which the binary search in ListenerBefore relies on.
    std::erase_if(_eventListeners, [&](const Registration& entry) { return entry.listener.Get() == &listener; });
}

engine::Component* GameEventBase::ListenerBefore(std::uint64_t& ticket) const {
    // With tickets 0, 2 and 5 and `ticket` at 5, the search lands on 5 and the step back gives 2.
    // Had 2 gone meanwhile, it would give 0.
    auto entry = std::ranges::lower_bound(_eventListeners, ticket, {}, &Registration::ticket);
    while (entry != _eventListeners.begin()) {
        ticket = (--entry)->ticket;
        // An entry whose reference is empty is passed over, but stays in the list.
        if (entry->listener) return entry->listener.Get();
    }
    return nullptr;
}

void GameEventBase::LogRaise() const {
    engine::Log("#GameEvent# Event raised from: {}", Name());
}

void GameEventListenerSettings::Describe(engine::TypeBuilder<GameEventListenerSettings>& type) {
    type.Field("AddListenerOnEnable", &GameEventListenerSettings::AddListenerOnEnable)
        .Field("RemoveListenerOnDisable", &GameEventListenerSettings::RemoveListenerOnDisable);
}

void CollisionCoinData::Describe(engine::TypeBuilder<CollisionCoinData>& type) {
    type.Field("collisionWorldPosition", &CollisionCoinData::collisionWorldPosition)
        .Field("coinsAmount", &CollisionCoinData::coinsAmount)
        .Field("waterfallEffect", &CollisionCoinData::waterfallEffect);
}

void XpInfo::Describe(engine::TypeBuilder<XpInfo>& type) {
    type.Field("CurrentLevel", &XpInfo::CurrentLevel)
        .Field("CurrentXp", &XpInfo::CurrentXp)
        .Field("CurrentXpThreshold", &XpInfo::CurrentXpThreshold)
        .Field("ExperienceToAdd", &XpInfo::ExperienceToAdd);
}

void WaitData::Describe(engine::TypeBuilder<WaitData>& type) {
    // The two functions of the payload aren't described, only the number is.
    type.Field("Timeout", &WaitData::Timeout);
}

void PurchasableItemData::Describe(engine::TypeBuilder<PurchasableItemData>& type) {
    type.Field("Title", &PurchasableItemData::Title).Field("ConfirmationText", &PurchasableItemData::ConfirmationText);
}
