/*
 * Registers the event channels and their listeners, a pair for each payload, from the aliases and
 * classes of the event header. A new pair needs its two lines here, or beside the definition of
 * its payload.
 */
#include "engine/engine.h"
#include "framework/events/game_event.h"
#include "framework/variables/states.h"

ENGINE_TYPE(GameEvent);
ENGINE_TYPE(GameEventListener);
ENGINE_TYPE(GameEventBool);
ENGINE_TYPE(GameEventListenerBool);
ENGINE_TYPE(GameEventInt);
ENGINE_TYPE(GameEventListenerInt);
ENGINE_TYPE(GameEventLong);
ENGINE_TYPE(GameEventListenerLong);
ENGINE_TYPE(GameEventFloat);
ENGINE_TYPE(GameEventListenerFloat);
ENGINE_TYPE(GameEventDouble);
ENGINE_TYPE(GameEventListenerDouble);
ENGINE_TYPE(GameEventString);
ENGINE_TYPE(GameEventListenerString);
ENGINE_TYPE(GameEventVector2);
ENGINE_TYPE(GameEventListenerVector2);
ENGINE_TYPE(GameEventVector3);
ENGINE_TYPE(GameEventListenerVector3);
ENGINE_TYPE(GameEventQuaternion);
ENGINE_TYPE(GameEventListenerQuaternion);
ENGINE_TYPE(GameEventComponent);
ENGINE_TYPE(GameEventListenerComponent);
ENGINE_TYPE(GameEventGameObject);
ENGINE_TYPE(GameEventListenerGameObject);
// These two are classes of their own, not aliases, so they are types distinct from the pair above.
ENGINE_TYPE(GameEventTransform);
ENGINE_TYPE(GameEventListenerTransform);
// The channel describes only `RaiseEvent` for this payload, with no base fields and no sample
// value.
ENGINE_TYPE(GameEventScene);
ENGINE_TYPE(GameEventListenerScene);
ENGINE_TYPE(GameEventStateVariable);
ENGINE_TYPE(GameEventListenerStateVariable);
ENGINE_TYPE(GameEventCollisionCoinData);
ENGINE_TYPE(GameEventListenerCollisionCoinData);
ENGINE_TYPE(GameEventPurchasableItemData);
ENGINE_TYPE(GameEventListenerPurchasableItemData);
ENGINE_TYPE(GameEventWaitData);
ENGINE_TYPE(GameEventListenerWaitData);
ENGINE_TYPE(GameEventXpInfo);
ENGINE_TYPE(GameEventListenerXpInfo);
