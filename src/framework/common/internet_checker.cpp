/*
 * Decides whether the internet is really reachable by fetching a page with a known answer and
 * testing the reply. The detection method picks both the address and the test, so a new method
 * needs a case in both switches. One coroutine makes a single check and another repeats it round
 * after round; both leave their result in _isConnectedToInternet before they tell anyone. A method
 * has to be chosen before either starts, because an empty address ends the coroutine with no
 * result, callback or event.
 */
#include "framework/common/internet_checker.h"

#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "framework/startup/task_hosts.h"

ENGINE_TYPE(InternetChecker);

namespace {

using Method = InternetChecker::CaptivePortalDetectionMethod;

constexpr int kStatusNoContent = 204;
constexpr std::size_t kAppleSearchLength = 500;
constexpr std::size_t kUbuntuPhraseIndex = 109;

// Two words of eight letters with a slash between them: all 17 places get a letter first, then the
// one at index 8 is overwritten.
std::string RandomPath() {
    constexpr int kWordLength = 8;
    std::string path(2 * kWordLength + 1, ' ');
    for (char& letter : path) letter = static_cast<char>(engine::Random().Int('a', 'z' + 1));
    path[kWordLength] = '/';
    return path;
}

// The path comes without a leading slash, since the format adds it. A host setting that is empty
// gives an empty address, which CanRequest turns into an early end of the check.
std::string Address(std::string_view scheme, const std::string& hostSetting, std::string_view path) {
    const std::string& host = engine::Setting("connectivity." + hostSetting);
    return host.empty() ? "" : fmt::format("{}://{}/{}", scheme, host, path);
}

bool IsAppleSuccessPage(std::string_view body) {
    const std::string text = engine::ToLower(body);
    // A tag that is missing gives npos, the largest value, so the minimum picks whichever tag was
    // found. With the title at 40 and no body tag, 40 is below 500 and the page passes; with
    // neither tag, npos fails the comparison. The searched tags must be lower case, as the text
    // is.
    return std::min(text.find("<title>success</title>"), text.find("<body>success</body>")) < kAppleSearchLength;
}

/// Logs either way.
bool CanRequest(const std::string& url) {
    if (url.empty()) {
        engine::Log("Could not found suitable url.");
    } else {
        engine::Log("Web request created with url: {}", url);
    }
    return !url.empty();
}

}  // namespace

void InternetChecker::Describe(engine::TypeBuilder<InternetChecker>& type) {
    // CheckInternet is wrapped because a member pointer would lose its default argument, and the
    // loop because its task has to be handed to StartTask. The empty Overload picks the setter
    // that takes no method.
    type.Field("_defaultIntervalCheck", &InternetChecker::_defaultIntervalCheck)
        .Field("_errorTimer", &InternetChecker::_errorTimer)
        .Field("_mismatchTimer", &InternetChecker::_mismatchTimer)
        .Field("_isInternetActivityMonitored", &InternetChecker::_isInternetActivityMonitored)
        .Field("_internetConnectivityChanged", &InternetChecker::_internetConnectivityChanged)
        .Method("CheckInternet", [](InternetChecker& self) { self.CheckInternet(); })
        .Method(
            "CheckInternetConnectivityLoop",
            [](InternetChecker& self) { CoroutineHelper::Instance()->StartTask(self.CheckInternetConnectivityLoop()); })
        .Method("SetCaptivePortalDetectionMethod",
                engine::Overload<>(&InternetChecker::SetCaptivePortalDetectionMethod));
}

void InternetChecker::CreateInstanceAutomatically() {
    InternetChecker& checker = *Instance();
    // Must come before the check, which builds its address from the method.
    checker.SetCaptivePortalDetectionMethod();
    CoroutineHelper::Instance()->StartTask(checker.CheckInternetConnectivity({}, true));
}

void InternetChecker::CheckInternet(Callback callback) {
    // Read before the callback is moved from: the order in which arguments are evaluated is not
    // fixed, so testing it inside the call could see an emptied function.
    const bool suppressEvent = callback != nullptr;
    CoroutineHelper::Instance()->StartTask(CheckInternetConnectivity(std::move(callback), suppressEvent));
}

void InternetChecker::SetCaptivePortalDetectionMethod() {
    if (_captivePortalDetectionMethod == Method::DefaultByPlatform) _captivePortalDetectionMethod = Method::Google204;
}

std::string InternetChecker::GetCaptivePortalDetectionUrl() const {
    switch (_captivePortalDetectionMethod) {
        case Method::Google204: return Address("http", "google204", "generate_204");
        case Method::GoogleBlank: return Address("http", "googleBlank", "blank.html");
        case Method::Apple: return Address("http", "apple", "library/test/success.html");
        case Method::Apple2: return Address("http", "appleCaptive", RandomPath());
        case Method::AppleHTTPS: return Address("https", "apple", "library/test/success.html");
        case Method::MicrosoftNCSI: return Address("http", "microsoft", "ncsi.txt");
        case Method::Ubuntu: return Address("http", "ubuntu", "connectivity-check");
        default: return {};
    }
}

bool InternetChecker::CheckCaptivePortalDetectionResult(const engine::WebRequest& request) const {
    // Has to come before the switch, since GoogleBlank takes an empty body for success and would
    // accept a failed request that has none.
    if (request.IsTransportError()) return false;
    const std::string& body = request.Body();
    switch (_captivePortalDetectionMethod) {
        // The status decides when there is one, so a log-in page sent with status 200 fails. Only
        // a status of 0 falls back to asking whether the body is empty.
        case Method::Google204: return request.Status() == 0 ? body.empty() : request.Status() == kStatusNoContent;
        case Method::GoogleBlank: return body.empty();
        case Method::Apple:
        case Method::Apple2:
        case Method::AppleHTTPS: return IsAppleSuccessPage(body);
        case Method::MicrosoftNCSI: return body.starts_with("Microsoft NCSI");
        // The first occurrence must stand at exactly this index; the phrase anywhere else, or
        // missing, fails.
        case Method::Ubuntu: return body.find("Lorem ipsum dolor sit amet") == kUbuntuPhraseIndex;
        default: return false;
    }
}

// The callback is taken by value so that the coroutine owns it while it waits over several frames.
// Callback and event are independent here: without suppressEvent, both are told.
engine::Task InternetChecker::CheckInternetConnectivity(Callback callback, bool suppressEvent) {
    const std::string url = GetCaptivePortalDetectionUrl();
    if (!CanRequest(url)) co_return;
    engine::WebRequest request(url);
    while (!request.IsDone()) co_await engine::NextFrame();

    // Stored before the callback and the event, so that a listener asking IsConnectedToInternet
    // gets the new result.
    _isConnectedToInternet = CheckCaptivePortalDetectionResult(request);
    engine::Log("Is internet available: {}", _isConnectedToInternet ? "True" : "False");
    if (callback) callback(_isConnectedToInternet);
    if (!suppressEvent) _internetConnectivityChanged.Invoke(_isConnectedToInternet);
}

engine::Task InternetChecker::CheckInternetConnectivityLoop() {
    // Built once for all rounds, while each reply is tested by the method as it then stands, so
    // choose the method before starting the loop and keep it.
    const std::string url = GetCaptivePortalDetectionUrl();
    if (!CanRequest(url)) co_return;
    // Read once a round: clearing the flag takes effect after the current pause, and a loop
    // started without it ends at once.
    while (_isInternetActivityMonitored) {
        float pauseSeconds = _defaultIntervalCheck;
        bool connected = false;
        // With no network, no request is made: the round reports false and keeps the default
        // pause. With the default fields the pause is 5 seconds then and after success, 20 after a
        // transport error and 10 after a wrong answer.
        if (engine::Shared<engine::Device>().IsNetworkReachable()) {
            engine::WebRequest request(url);
            while (!request.IsDone()) co_await engine::NextFrame();
            connected = CheckCaptivePortalDetectionResult(request);
            if (!connected) pauseSeconds = request.IsTransportError() ? _errorTimer : _mismatchTimer;
        }
        _isConnectedToInternet = connected;
        // Raised even when the result is the same as in the last round, so listeners that care
        // about changes must compare.
        _internetConnectivityChanged.Invoke(connected);
        co_await engine::RealSeconds(pauseSeconds);
    }
}
