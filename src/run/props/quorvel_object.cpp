#include "run/props/quorvel_object.h"

#include "core/util/asserts.h"
#include "engine/engine.h"
#include "engine/render/visual.h"

ENGINE_TYPE(QuorvelObject);
ENGINE_TYPE(QuorvelObjectManager);
ENGINE_ENUM(QuorvelObject::ObjectType, Trash, ToDo, Void);

using Qel::Core::Asserts::Assert;

void QuorvelObject::Describe(engine::TypeBuilder<QuorvelObject>& builder) {
    builder.Field("type", &QuorvelObject::type)
        .Method("ObstacleHit", &QuorvelObject::ObstacleHit)
        .Method("OnPopFromTrack", &QuorvelObject::OnPopFromTrack);
}

void QuorvelObject::OnFirstFrame() {
    objectManager = engine::FindObject("Track")->GetComponent<QuorvelObjectManager>();
    type = ObjectType::Trash;
}

void QuorvelObject::ObstacleHit() {
    if (const auto visual = GetComponent<engine::Visual>()) visual->SetEnabled(false);
    if (!animatedInstance) objectManager->PlaceAnimatedObstacle(*this);
}

void QuorvelObject::OnPopFromTrack() {
    animationStarted = false;
    // Cleared as it is handed back, so a repeated call returns nothing twice.
    if (animatedInstance) objectManager->FreeAnimatedObstacle(type, std::exchange(animatedInstance, nullptr));
}

void QuorvelObjectManager::AnimatedObstacle::Describe(engine::TypeBuilder<AnimatedObstacle>& builder) {
    builder.Field("type", &AnimatedObstacle::type)
        .Field("model", &AnimatedObstacle::model)
        .Field("cacheSize", &AnimatedObstacle::cacheSize);
}

void QuorvelObjectManager::AnimatedObstacle::FillCache() {
    for (int i = 0; i < cacheSize; ++i) cache.emplace_back(engine::Clone(*model))->SetActive(false);
    // cache keeps all the clones for checking returns, while spare holds just those not lent out.
    spare = cache;
}

engine::Ref<engine::SceneObject> QuorvelObjectManager::AnimatedObstacle::GetInstance() {
    if (spare.empty()) return nullptr;
    const engine::Ref<engine::SceneObject> instance = spare.back();
    spare.pop_back();
    instance->SetActive(true);
    return instance;
}

void QuorvelObjectManager::AnimatedObstacle::FreeInstance(engine::Ref<engine::SceneObject> instance) {
    instance->SetActive(false);
    if (!Assert(std::ranges::count(cache, instance) > 0, instance->Path() + " is not from this cache")) return;
    // Listed twice, it could be lent to two objects at once.
    if (std::ranges::count(spare, instance) == 0) spare.push_back(instance);
}

void QuorvelObjectManager::Describe(engine::TypeBuilder<QuorvelObjectManager>& type) {
    type.Field("animatedObstacles", &QuorvelObjectManager::animatedObstacles);
}

void QuorvelObjectManager::OnFirstFrame() {
    for (AnimatedObstacle& entry : animatedObstacles) entry.FillCache();
}

void QuorvelObjectManager::PlaceAnimatedObstacle(QuorvelObject& object) {
    // Takes the first entry of the type, even if that one is used up and a later one isn't.
    const auto entry = std::ranges::find(animatedObstacles, object.type, &AnimatedObstacle::type);
    const auto instance = entry == animatedObstacles.end() ? nullptr : entry->GetInstance();
    if (!instance) return;
    instance->SetPose(object.Owner().Position(), object.Owner().Rotation());
    object.animatedInstance = instance;
    object.animationStarted = true;
}

void QuorvelObjectManager::FreeAnimatedObstacle(QuorvelObject::ObjectType type,
                                                engine::Ref<engine::SceneObject> instance) {
    // The type must be the same as at placing, or another entry switches the instance off but
    // refuses to take it.
    const auto entry = std::ranges::find(animatedObstacles, type, &AnimatedObstacle::type);
    if (Assert(entry != animatedObstacles.end(), "No animated obstacle of type " + engine::EnumName(type))) {
        entry->FreeInstance(instance);
    }
}
