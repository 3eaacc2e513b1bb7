#pragma once

#include <optional>
#include <vector>

#include "data/truck_types.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "run/player_car_link.h"

namespace engine {
class Material;
}

class OpponentKinematics;

/// Makes a ramp of a truck: a car that comes up behind it in its lane is sent over it. A transform truck also carries
/// the model of the special vehicle that the car will become, on the road or on show in the garage.
///
/// It sits beside an `OpponentKinematics`. A transform truck has the children "changeCarTrigger" and "carPlaceholder";
/// in the garage also "veh_shadow", "lights_stop" and "truck_arrows".
class TruckBehaviour : public engine::Component {
public:
    using TruckType = TruckKind;
    using TrasformType = TruckCargo;

    struct SpecialVehicleMaterials {
        static void Describe(engine::TypeBuilder<SpecialVehicleMaterials>& type);

        TrasformType type = TrasformType::Bigfoot;  ///< Only a label: the place in the list decides.
        std::vector<engine::Ref<engine::Material>> defaultMaterial, lockedMaterial;
    };

    static void Describe(engine::TypeBuilder<TruckBehaviour>& type);
    /// The vehicle that the booster page drew for the next run, or `None`.
    static TrasformType& randomTruckFromInAppPage();

    void OnFrame() override;
    /// Readies a truck that comes from the pool, and loads it anew.
    void OnReset();
    /// Only once the car has taken the ramp.
    void RemoveFakeCar();
    /// Shows that `TrasformType`: on the truck, or alone and dark while it is locked.
    void InitializeTruckForGarage(int index);
    /// Shows or hides the truck itself, but not its load.
    void SetTruckActive(bool active);

    TruckType TypeOfTruck() const { return truckType; }
    TrasformType CarOverTruckType() const { return fakeCarType; }
    void SetCarOverTruckType(TrasformType type) { fakeCarType = type; }
    /// Zero when it carries nothing.
    engine::Vec3 FakeCarPosition() const { return fakeCarInstance ? fakeCarInstance->Position() : engine::Vec3(); }
    engine::Ref<engine::SceneObject> FakeCarTransform() const { return fakeCarInstance; }

    TruckType truckType = TruckType::Normal;
    engine::Ref<engine::SceneObject> bigFootRef, tankRef, firetruckRef, ufoRef, planeRef;  ///< Models, and no more.
    engine::Ref<engine::Material> fakeUfoShadowMat, fakePlaneShadowMat;
    std::vector<SpecialVehicleMaterials> lockedMaterialData;  ///< By `TrasformType`.
    float distanceCheck = 7;                                  ///< How far behind the truck's origin the ramp starts.
    engine::LayerMask ignoreLayers;                           ///< When it looks for a car on its tail.

private:
    struct Shadow {
        engine::Ref<engine::Material> material;
        engine::Vec3 position, scale;
    };

    bool IsLinedUp(const PlayerKinematics& player) const;
    void Launch(PlayerKinematics& player);
    TrasformType ChooseCargo() const;
    void Load(TrasformType cargo);
    void StandOnPlaceholder();
    /// Places the cargo for the road.
    void Stow();
    engine::Task CheckForTooNearCars();
    void ShowLocked();
    void ShowUnlocked();
    void Dress(bool locked);
    void RestoreShadow();

    engine::Ref<OpponentKinematics> truckKin;
    PlayerCarLink playerRef;
    engine::Ref<engine::SceneObject> fakeCarInstance;
    TrasformType fakeCarType = TrasformType::Bigfoot;
    bool jumpStarted = false;         ///< From the ramp until the car is past.
    std::optional<Shadow> ownShadow;  ///< As it was before a locked vehicle borrowed it.
};
