/*
 * Builds a VehicleDescription from XML text, and rebuilds derived values when a tuning value
 * changes. Parse hands the Vehicle element to a fresh DescriptionReader, which sends each child
 * section to the parser for its tag, in the order of the text, and skips tags it does not know.
 * Order matters twice: Differential reads the traction that Chassis sets, and an axle's Suspension
 * discards the Hinges read before it. Parsers note in `given` which wheel got which part, and
 * RequireWhole checks those notes at the end, so a description with a gap ends in an error.
 */
#include "vehicles/racing/models/vehicle_description.h"

#include <set>

#include "core/xml/xml_reader.h"
#include "engine/base/log.h"

namespace Qel::Racing {

using ::engine::Fail;
using XML::XMLNode;
using enum VehicleUtils::Traction;

namespace {

// Used on reading and again in RefreshSuspensionSpringCoeff, so that a spring set later is in the
// same unit as the text: 50000 becomes 5000.
constexpr float kSpringScale = 0.1f;
constexpr float kClutchThreshold = 0.001f, kBrakeThreshold = 0.0002f;
constexpr float kAirDensity = 1.2f;
// At the tyre's spacing of half a kilonewton the tables reach 10 kN.
constexpr int kPeakSlipSamples = 20;

const XMLNode& Child(const XMLNode& parent, std::string_view name) {
    const XMLNode* child = parent[name];
    if (!child) Fail("Missing {} node in: {}", name, parent.tagName);
    // Refers into the parent's tree, so it is valid for as long as that tree is.
    return *child;
}

float Number(const XMLNode& parent, std::string_view name) {
    return XML::XMLUtils::ParseFloat(&Child(parent, name));
}

float Number(const XMLNode& parent, std::string_view name, float whenAbsent) {
    // The default stands in for a missing node, not for one whose text is malformed.
    return parent[name] ? Number(parent, name) : whenAbsent;
}

/// For what is divided by.
float Positive(const XMLNode& parent, std::string_view name) {
    const float value = Number(parent, name);
    // Written as a negation so that NaN fails too; `value <= 0` would let it through.
    if (!(value > 0)) Fail("{} in {} must be above 0", name, parent.tagName);
    return value;
}

template <std::size_t N>
std::array<float, N> Numbers(const XMLNode& element) {
    const std::vector<float> list = XML::XMLUtils::ParseFloatArray(&element);
    // Too few numbers are an error, while extra ones are dropped: of five numbers for a vector,
    // the first three count.
    if (list.size() < N) Fail("{} needs {} numbers", element.tagName, N);
    std::array<float, N> numbers{};
    std::copy_n(list.begin(), N, numbers.begin());
    return numbers;
}

::engine::Vec3 Vector(const XMLNode& parent, std::string_view name) {
    const auto [x, y, z] = Numbers<3>(Child(parent, name));
    return {x, y, z};
}

/// Reads the sections in the text's order, and notes which parts they gave.
class DescriptionReader {
public:
    VehicleDescription Read(const XMLNode& root) {
        static constexpr std::pair<std::string_view, void (DescriptionReader::*)(const XMLNode&)> kSections[] = {
            {"Chassis", &DescriptionReader::ParseChassis},
            {"Steering", &DescriptionReader::ParseSteering},
            {"Engine", &DescriptionReader::ParseEngine},
            {"Friction", &DescriptionReader::ParseFriction},
            {"Gearbox", &DescriptionReader::ParseGearbox},
            {"Differential", &DescriptionReader::ParseDifferential},
            {"Suspensions", &DescriptionReader::ParseSuspensions},
            {"Tyres", &DescriptionReader::ParseTyres},
            {"Wheels", &DescriptionReader::ParseWheels},
            {"Brakes", &DescriptionReader::ParseBrakes},
            {"Wings", &DescriptionReader::ParseWings},
        };
        for (const XMLNode& section : root.children) {
            for (const auto& [name, parse] : kSections) {
                // A section that occurs twice is parsed twice: a second Wings adds to the list, a
                // second Engine replaces the first.
                if (name == section.tagName) (this->*parse)(section);
            }
        }
        // Waits until all sections are read, since a part may come from any of them in nearly any
        // order.
        RequireWhole(root);
        // A member is not moved by a plain return. This leaves the reader spent, so each text
        // needs a new one.
        return std::move(vehicle);
    }

private:
    using Corner = VehicleDescription::Corner;

    void RequireWhole(const XMLNode& root) const {
        // Steering and Wings may be absent, leaving the default limits and no wings. The sections
        // for corners are checked below, wheel by wheel.
        for (const char* section : {"Chassis", "Engine", "Friction", "Gearbox", "Differential"}) Child(root, section);
        // Both tractions start as RWD, so a Differential placed first passes for a rear-driven
        // vehicle. If the Chassis then says AWD, the differentials were filled for the wrong
        // axles, and this stops it.
        if (differentialsFor != vehicle.traction) Fail("Chassis must come before Differential");
        for (int wheel = 0; wheel < VehicleUtils::NUM_WHEELS; ++wheel) {
            for (const char* part : {"Suspension", "Hinge", "Tyre", "Wheel", "Brake"}) {
                if (given.contains({part, wheel})) continue;
                // The wording relies on the wheels being numbered front left, front right, rear
                // left, rear right.
                Fail("the {} {} corner has no {}", wheel < 2 ? "front" : "rear", wheel % 2 ? "right" : "left", part);
            }
            const Corner& corner = vehicle.corners[wheel];
            // The swing arm between the two would have no length, and so no direction.
            if (corner.wheel.relaxPosition == corner.suspension.hinge) Fail("a Hinge lies on its wheel");
        }
    }

    /// The wheels that an element is about, which are noted as having that part.
    std::vector<int> WheelsOf(const XMLNode& element, const std::string& part, bool oneSide) {
        const std::optional<std::string> axle = element.GetAttributeAsString("axle"),
                                         side = element.GetAttributeAsString("side");
        if (!axle) Fail("Missing axle attribute in: {}", element.parentNode->tagName);
        if (oneSide && !side) Fail("Missing side attribute in: {}", element.parentNode->tagName);
        // Another axle name gives no wheels, so the caller's loop passes over the element without
        // an error; RequireWhole then reports the corner if nothing else fills it.
        if (axle != "front" && axle != "rear") return {};
        // A right wheel's index is one more than that of the left wheel on its axle. Any side
        // other than "left" is taken as right.
        const int left = axle == "front" ? VehicleUtils::FR_LEFT : VehicleUtils::RR_LEFT;
        const std::vector<int> wheels =
            oneSide ? std::vector{side == "left" ? left : left + 1} : std::vector{left, left + 1};
        for (const int wheel : wheels) given.emplace(part, wheel);
        return wheels;
    }

    void ParseChassis(const XMLNode& node) {
        const std::string traction = node["Traction"] ? node["Traction"]->innerText : "";
        // A missing or unknown Traction means rear-wheel drive.
        vehicle.traction = traction == "FWD" ? FWD : traction == "AWD" ? AWD : RWD;
        vehicle.mass = Positive(node, "Mass");
        vehicle.centerOfMass = Vector(node, "CenterOfMass");
    }

    void ParseSteering(const XMLNode& node) {
        vehicle.steering = {Number(node, "MinAngle"), Number(node, "MaxAngle"), Number(node, "SpeedRatio"),
                            Number(node, "MinSpeed")};
    }

    void ParseEngine(const XMLNode& node) {
        vehicle.xmlTorqueCoeff = Number(node, "TorqueCoeff");
        // Has to be read before the engine is refreshed, because the redline and the limit are
        // scaled by it: a limit of 7000 with a factor of 1.2 becomes 8400. RPMStart and RPMStall
        // are passed as written.
        vehicle.xmlRPMCoeff = Number(node, "RPMCoeff", 1);
        vehicle.engineTorqueCoeff = Number(node, "EngineTorqueCoeff", vehicle.engineTorqueCoeff);
        vehicle.engine.Refresh({Positive(node, "Inertia"), Number(node, "Mass"), Vector(node, "Position"),
                                Number(node, "RPMRedline") * vehicle.xmlRPMCoeff,
                                Positive(node, "RPMLimit") * vehicle.xmlRPMCoeff, Number(node, "IdleThrottle"),
                                Number(node, "RPMStart"), Number(node, "RPMStall"), Number(node, "TorqueFriction")});
        // Without this, a second Engine section would append its samples to those of the first.
        vehicle.torqueSamples.clear();
        for (const XMLNode& sample : Child(node, "TorqueCurve").children) {
            if (sample.tagName == "Sample")
                vehicle.torqueSamples.emplace_back(Numbers<2>(sample)[0], Numbers<2>(sample)[1]);
        }
        if (vehicle.torqueSamples.size() < 2) Fail("Must be defined at leat 2 curve samples in: TorqueCurve");
        // Uses the samples and both factors, so it comes after all of them are read.
        vehicle.RefreshEngineTorqueCurve();
    }

    void ParseFriction(const XMLNode& node) {
        vehicle.friction = {Number(node, "FrictionCoeff"), Number(node, "MaxPressure"), Number(node, "Radius"),
                            Number(node, "Area"), kClutchThreshold};
    }

    void ParseGearbox(const XMLNode& node) {
        vehicle.gearbox.shiftDelay = Number(node, "ShiftDelay");
        // The first Ratio is reverse, gear -1. The maximum below then skips neutral, 0, so three
        // ratios fill gears -1, 1 and 2.
        int gear = -1;
        for (const XMLNode& ratio : Child(node, "Ratios").children) {
            if (ratio.tagName != "Ratio") continue;
            vehicle.gearbox.SetGearRatio(gear, XML::XMLUtils::ParseFloat(&ratio));
            gear = std::max(gear + 1, 1);
        }
        // Catches an empty list as well as a lone reverse ratio.
        if (vehicle.gearbox.ForwardGears() == 0) Fail("Ratios needs a reverse and a forward Ratio");
    }

    void ParseDifferential(const XMLNode& node) {
        const Differential finalDrive{Number(node, "FinalDrive"), Number(node, "AntiSlip")};
        // Bound by position, so the names depend on the array's order: front, rear, central.
        auto& [front, rear, central] = vehicle.differentials;
        // Remembered for RequireWhole, which compares it with the final traction.
        differentialsFor = vehicle.traction;
        if (vehicle.traction == FWD) front = finalDrive;
        if (vehicle.traction == RWD) rear = finalDrive;
        if (vehicle.traction != AWD) return;
        // With four driven wheels the final drive is applied at the centre, so the axles get a
        // ratio of 1; otherwise it would count twice. A FinalDrive of 3.7 gives 3.7 at the centre
        // and 1 at each axle.
        front = rear = Differential{1, finalDrive.antiSlip};
        central = finalDrive;
        // Read after the return above, so two-wheel drive needs no CentralSplit.
        central->torqueSplit = Number(node, "CentralSplit");
    }

    void ParseSuspensions(const XMLNode& section) {
        for (const XMLNode& node : section.children) {
            if (node.tagName != "Suspension") continue;
            // An element with a side gives just the hinge of one wheel; one without gives the
            // springs of a whole axle.
            if (node.HasAttribute("side")) {
                for (const int wheel : WheelsOf(node, "Hinge", true))
                    vehicle.corners[wheel].suspension.hinge = Vector(node, "Hinge");
                continue;
            }
            for (const int wheel : WheelsOf(node, "Suspension", false)) {
                // The assignment below replaces the whole suspension and resets its hinge.
                // Forgetting the note makes RequireWhole demand a Hinge that comes after.
                given.erase({"Hinge", wheel});
                // Filled by position, so these lines must keep the order of Suspension's fields,
                // all of them floats. Travel must be above 0 because DisplacementPerc divides by
                // it.
                vehicle.corners[wheel].suspension = {Number(node, "SpringCoeff") * kSpringScale,
                                                     Number(node, "Bounce"),
                                                     Number(node, "Rebound"),
                                                     Positive(node, "Travel"),
                                                     Number(node, "AntirollCoeff"),
                                                     Number(node, "Camber"),
                                                     Number(node, "Caster"),
                                                     Number(node, "Toe"),
                                                     Number(node, "Restitution", -1),
                                                     Number(node, "Penalty", 0),
                                                     Number(node, "MaxForce", -1)};
            }
        }
    }

    static Tyre ParseTyre(const XMLNode& node) {
        Tyre tyre;
        tyre.radius = Positive(node, "Radius");
        tyre.tread = Number(node, "Tread");
        tyre.slideBias = Number(node, "SlideBias");
        tyre.rollResistance = Number(node, "RollResistance");
        tyre.rollResistanceCoeff = Number(node, "RollResistanceCoeff");
        tyre.params = {Numbers<11>(Child(node, "LongitudinalParams")), Numbers<15>(Child(node, "LateralParams")),
                       Numbers<18>(Child(node, "AlignParams"))};
        // The search runs on the parameters, so they must be set by now. Two tables of 20 loads at
        // 400 steps cost 16000 formula evaluations here, which spares the search in each step of
        // the simulation.
        tyre.InitSigmaMaxCurve(kPeakSlipSamples);
        tyre.InitAlphaMaxCurve(kPeakSlipSamples);
        return tyre;
    }

    static Wheel ParseWheel(const XMLNode& node) {
        return {
            Number(node, "RollHeight"), Number(node, "Mass"), Vector(node, "Position"), {Positive(node, "Inertia")}};
    }

    /// The bias counts twice: here, and again at each use.
    static Brake ParseBrake(const XMLNode& node) {
        const float bias = Number(node, "Bias");
        // A MaxPressure of 100 with a Bias of 0.6 is stored as 60, next to the 0.6.
        return {Number(node, "Friction"),
                Number(node, "MaxPressure") * bias,
                Number(node, "Radius"),
                Number(node, "Area"),
                bias,
                kBrakeThreshold,
                Number(node, "Handbrake")};
    }

    template <class Part>
    void ParseParts(const XMLNode& section, const std::string& name, bool oneSide, Part Corner::*part,
                    Part (*parse)(const XMLNode&)) {
        for (const XMLNode& node : section.children) {
            if (node.tagName != name) continue;
            // Parses the element anew for each wheel, so a tyre for an axle has its tables
            // computed twice. A later element for the same wheel replaces the earlier one.
            for (const int wheel : WheelsOf(node, name, oneSide)) vehicle.corners[wheel].*part = parse(node);
        }
    }

    void ParseTyres(const XMLNode& section) { ParseParts(section, "Tyre", false, &Corner::tyre, ParseTyre); }
    void ParseWheels(const XMLNode& section) { ParseParts(section, "Wheel", true, &Corner::wheel, ParseWheel); }
    void ParseBrakes(const XMLNode& section) { ParseParts(section, "Brake", false, &Corner::brake, ParseBrake); }

    void ParseWings(const XMLNode& section) {
        for (const XMLNode& node : section.children) {
            if (node.tagName != "Drag" && node.tagName != "Wing") continue;
            // A Drag element is a wing with no lift: its lift values are 0 and are not looked for
            // in the text.
            const auto lift = [&](std::string_view name) { return node.tagName == "Wing" ? Number(node, name) : 0; };
            vehicle.wings.push_back({kAirDensity, Number(node, "DragArea"), Number(node, "DragCoeff"), lift("LiftArea"),
                                     lift("LiftCoeff"), lift("LiftEfficiency"), Vector(node, "Position")});
        }
    }

    VehicleDescription vehicle;
    VehicleUtils::Traction differentialsFor = RWD;
    // Pairs of part name and wheel index, added by WheelsOf.
    std::set<std::pair<std::string, int>> given;
};

}  // namespace

VehicleDescription VehicleDescription::Parse(std::string_view xml) {
    const XMLNode root = XML::XMLReader::read(xml);
    // The test for emptiness must come first, as front() needs an element. Further top-level
    // elements are ignored.
    if (root.children.empty() || root.children.front().tagName != "Vehicle") Fail("Invalid Vehicle xml");
    return DescriptionReader().Read(root.children.front());
}

// Works from the unscaled samples, so repeated changes of the factors do not compound. It sets
// just the curve; the redline and the limit were scaled in ParseEngine.
void VehicleDescription::RefreshEngineTorqueCurve() {
    std::vector<::engine::CurveKey> keys;
    // Anchors the curve at no torque when the samples start higher: samples at 1000 and 5000 give
    // three keys, the first at 0.
    if (torqueSamples.at(0).x != 0) keys.push_back({0, 0});
    for (const auto& sample : torqueSamples) keys.push_back({sample.x * xmlRPMCoeff, sample.y * xmlTorqueCoeff});
    engine.SetTorqueCurve(std::move(keys), VehicleUtils::CurveSmooth::Auto);
}

void VehicleDescription::RefreshDifferentialCentralSplit(float split) {
    // Does nothing without a central differential, which ParseDifferential creates for AWD alone.
    if (auto& central = differentials[VehicleUtils::CENTRAL]) central->torqueSplit = split;
}

void VehicleDescription::RefreshSuspensionSpringCoeff(int wheel, float springCoeff) {
    // An index outside the four corners throws.
    corners.at(wheel).suspension.springCoeff = springCoeff * kSpringScale;
}

}  // namespace Qel::Racing
