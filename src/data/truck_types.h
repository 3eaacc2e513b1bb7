#pragma once

/// What a truck's ramp gives. `TruckBehaviour` takes both in as its `TruckType` and `TrasformType`.
enum class TruckKind { None = -1, Normal, Turbo, Transform };
enum class TruckCargo { None = -1, Bigfoot, Tank, Firetruck, Ufo, Plane, Count };
