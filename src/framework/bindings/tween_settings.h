#pragma once

#include "engine/tween/tween.h"

namespace Brindlewick::Tween::Runtime {

/// A tween's options as scenes write them: `tween.SetOptions(settings)` applies all but the duration and the two
/// that say when to play.
struct TweenSettings {
    static void Describe(engine::TypeBuilder<TweenSettings>& type);

    int Loops() const { return _loops; }
    engine::LoopType LoopType() const { return _loopType; }
    bool PlayOnEnable() const { return _playOnEnable; }
    bool AutoRestart() const { return _autoRestart; }
    bool IgnoreTimescale() const { return _ignoreTimescale; }
    bool AutoKill() const { return _autoKill; }
    bool Relative() const { return _relative; }
    float Duration() const { return _duration; }
    engine::Ease Ease() const { return _ease; }

    engine::TweenOptions ToTweenParameters() const {
        return {_loops, _loopType, _relative, _ease, _autoKill, _ignoreTimescale};
    }
    operator engine::TweenOptions() const { return ToTweenParameters(); }

    int _loops = 0;  ///< 0 counts as 1; below 0 is for ever.
    engine::LoopType _loopType = engine::LoopType::Restart;
    bool _playOnEnable = false;
    bool _autoRestart = false;  ///< A play that is not forced restarts a tween that is at rest.
    bool _ignoreTimescale = false;
    bool _autoKill = false;
    bool _relative = false;
    float _duration = 0;  ///< Seconds of one loop.
    engine::Ease _ease = engine::Ease::Unset;
};

}  // namespace Brindlewick::Tween::Runtime
