#pragma once

#include <functional>
#include <string>

#include "engine/scene/task.h"
#include "framework/startup/default_resource.h"

namespace engine {
class WebRequest;
}

/// Tells the real internet from a hotel's log-in page, by fetching a page whose answer is known. It asks over plain
/// HTTP because a portal can only intercept that. The hosts are the settings under `connectivity`.
class InternetChecker : public DefaultResource<InternetChecker> {
public:
    enum class CaptivePortalDetectionMethod {
        DefaultByPlatform,  ///< Has no page: checks end without a result until a method is chosen.
        Google204,
        GoogleBlank,
        Apple,
        Apple2,  ///< A random path, which no cache can have.
        AppleHTTPS,
        MicrosoftNCSI,
        Ubuntu,
    };
    enum class Status { Offline, PendingVerification, Error, Mismatch, NetVerified };
    using Callback = std::function<void(bool)>;

    static constexpr DefaultResourceAttribute kDefaultResource{DefaultResourcePath};
    static constexpr auto FallbackCaptivePortalDetectionMethod = CaptivePortalDetectionMethod::MicrosoftNCSI;

    static void Describe(engine::TypeBuilder<InternetChecker>& type);
    /// Loads the resource and runs one check that tells nobody.
    static void CreateInstanceAutomatically();

    /// The result of the check that finished last.
    bool IsConnectedToInternet() const { return _isConnectedToInternet; }
    engine::Event<bool>& InternetConnectivityChanged() { return _internetConnectivityChanged; }

    /// The result goes to the callback or, without one, to the event.
    void CheckInternet(Callback callback = {});
    engine::Task CheckInternetConnectivity(Callback callback, bool suppressEvent);
    /// Checks again and again while `_isInternetActivityMonitored` is set, and raises the event after each round.
    engine::Task CheckInternetConnectivityLoop();

    /// Chooses a method if none is chosen.
    void SetCaptivePortalDetectionMethod();
    void SetCaptivePortalDetectionMethod(CaptivePortalDetectionMethod method) {
        _captivePortalDetectionMethod = method;
    }
    std::string GetCaptivePortalDetectionUrl() const;
    bool CheckCaptivePortalDetectionResult(const engine::WebRequest& request) const;

private:
    /// Real seconds between the loop's rounds: as a rule, after a network error, and after a wrong answer.
    float _defaultIntervalCheck = 5, _errorTimer = 20, _mismatchTimer = 10;
    bool _isConnectedToInternet = false;
    bool _isInternetActivityMonitored = false;
    CaptivePortalDetectionMethod _captivePortalDetectionMethod = CaptivePortalDetectionMethod::DefaultByPlatform;
    engine::Event<bool> _internetConnectivityChanged;
};
