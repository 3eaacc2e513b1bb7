#pragma once

/// The places that a run is driven in. Not the order of the garage's tiers: see `QuorvelGameplay::EnvironmentIdx`.
/// `QuorvelEnvironment` takes it in as its own `Environments`.
enum class Environments { None = -1, Europe, NY, USA, Asia, Count };
