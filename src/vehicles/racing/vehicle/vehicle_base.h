#pragma once

#include <optional>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

/// What the two kinds of racing vehicle share.
namespace Qel::Racing {

enum class VehicleType { RealRacing, SimpleRacing, WaterRacing };

/// What a computer driver and a camera need to know of a vehicle.
class IVehiclePhysics {
public:
    virtual VehicleType Kind() const = 0;
    virtual float Mass() const = 0;
    virtual engine::Vec3 Velocity() const = 0;
    virtual float CurrentSpeed() const = 0;
    /// The two kinds give it opposite signs.
    virtual float Gravity() const = 0;
    /// The body's pose at the start of the last step.
    virtual engine::Mat4 Transform() const = 0;
    virtual bool IsOnGround() const = 0;
    /// Newtons for each squared unit of speed; of a simple vehicle, its whole rolling friction in newtons.
    virtual float AerodynamicDragCoeff() const = 0;
    virtual float AerodynamicDownforceCoeff() const = 0;
    virtual float LongitudinalFrictionCoeff() const = 0;
    virtual float LateralFrictionCoeff() const = 0;
    virtual float BestSteeringAngle() const = 0;
    virtual float MaxSteeringAngle() const = 0;

protected:
    ~IVehiclePhysics() = default;
};

/// A body's place and turn, without its scale.
struct BodyPose {
    static BodyPose Of(const engine::Body& body) { return {body.Position(), body.Rotation()}; }
    engine::Vec3 ToWorld(engine::Vec3 point) const { return position + rotation * point; }
    engine::Vec3 ToLocal(engine::Vec3 point) const { return glm::conjugate(rotation) * (point - position); }
    engine::Vec3 Up() const { return rotation * engine::kUp; }
    engine::Mat4 Matrix() const { return engine::Compose(position, rotation, engine::Vec3(1)); }

    engine::Vec3 position;
    engine::Quat rotation;
};

/// The sums of one step, in the world.
struct Load {
    /// `arm` runs from the centre of mass to where the force acts.
    void Add(engine::Vec3 addedForce, engine::Vec3 arm) {
        force += addedForce;
        torque += glm::cross(arm, addedForce);
    }

    engine::Vec3 force, torque;
};

/// The nearest ground along a wheel's ray: not the vehicle itself, and not a wall.
std::optional<engine::CastHit> ProbeGround(const engine::SceneObject& vehicle, const engine::Ray& ray,
                                           engine::LayerMask layers);

/// The upward force of a suspension at the end of its travel, at `arm` from the centre of mass along the body's axes:
/// what stops that point sinking within the step, and a push for how far it has sunk.
float BumpStopForce(const engine::Body& body, engine::Vec3 arm, float restitution, float penalty, float depth,
                    float dt);

/// Moves the centre of mass, with the inertia about the new centre worked out from that about `from`.
void ShiftCenterOfMass(engine::Body& body, engine::Vec3 from, engine::Vec3 inertiaThere, engine::Vec3 to);

}  // namespace Qel::Racing

/// A driver's controls. Of several enabled ones on a vehicle, the last wins.
class VehicleInputs : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleInputs>& type);

    /// -1 to 1; negative brakes, and then reverses.
    virtual float Throttle() const { return throttle; }
    virtual void SetThrottle(float value) { throttle = value; }
    /// -1 to 1.
    virtual float Steering() const { return steering; }
    virtual void SetSteering(float value) { steering = value; }
    virtual bool Handbrake() const { return handbrake; }
    virtual void SetHandbrake(bool value) { handbrake = value; }
    /// The vehicle calls it in each step, before reading.
    virtual void UpdateInputs() {}

private:
    float throttle = 0, steering = 0;
    bool handbrake = false;
};

class KeyboardInputs : public VehicleInputs {
public:
    static void Describe(engine::TypeBuilder<KeyboardInputs>& type);

    float Throttle() const override;
    float Steering() const override;
    bool Handbrake() const override;
    void SetAIEnabled(bool flag) { SetEnabled(!flag); }
    void DisableInputs() { SetEnabled(false); }
};

/// Updates the enabled ones, and gives the one that counts; null when there is none.
const VehicleInputs* PollInputs(const std::vector<engine::Ref<VehicleInputs>>& inputs);
