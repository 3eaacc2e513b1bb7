#pragma once

/// The places that a run is driven in. The values are stored, by number and by name, and are not the order of the
/// garage's tiers: that is `places::kPlaces` (data/places.h). `QuorvelEnvironment` takes it in as its own
/// `Environments`.
enum class Environments { None = -1, Europe, NY, USA, Asia, Count };
