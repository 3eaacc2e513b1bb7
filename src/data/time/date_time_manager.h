#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/objects/manager.h"
#include "engine/platform/date_time.h"

/// The date in a form that the player can't wind forward. It asks a time service now and then and extends the answer
/// with the time since start-up; the device's own clock is believed while it stays near that estimate. A date is
/// "valid" when the service has answered.
class DateTimeManager : public Manager<DateTimeManager> {
public:
    enum class ErrorCode {
        Ok,
        InvalidToken,
        BadRequest,
        InvalidKey,
        TooManyTokens,
        BadBacon,
        MaxQuotaExceeded,
        MessageNotFound,
        Undefined
    };
    using Verdict = std::function<void(bool valid)>;
    using DateReport = std::function<void(engine::DateTime now, bool valid, std::int64_t deltaSeconds)>;

    static constexpr std::int64_t ticksPerSecond = 1000;

    static void Describe(engine::TypeBuilder<DateTimeManager>& type);
    /// Milliseconds since the application started.
    static std::int64_t TickCount();
    /// Logs an error for a text that it does not know.
    static ErrorCode ErrorStringToErrorCode(std::string_view text);

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    engine::DateTime Now() const;
    void GetDate(engine::DateTime& now, bool& dateIsValid) const;
    /// Moves `lastDate` to now and gives the whole seconds that it moved. True when either of the two dates is valid.
    bool GetDeltaSeconds(engine::DateTime& lastDate, bool& lastDateWasValid, std::int64_t& deltaSeconds) const;
    /// When neither date is valid, the verdict comes after the service has been asked for up to `timeout` seconds.
    void GetDeltaSecondsWithValidation(engine::DateTime& lastDate, bool& lastDateWasValid, std::int64_t& deltaSeconds,
                                       float timeout, Verdict callback);
    /// When neither date is valid, the report comes after the service's next answer or failure.
    void GetDeltaSecondsAsync(engine::DateTime lastDate, bool lastDateWasValid, std::int64_t deltaSeconds,
                              DateReport callback);

    engine::Task RequestDateTime();
    engine::Task RefreshDateTime(float deltaSeconds);
    engine::Task ValidateDateTime(engine::DateTime dateTime, float timeout, Verdict callback);
    engine::Task GetDateTimeAsync(engine::DateTime dateTime, bool dateIsValid, DateReport callback);
    /// For debugging: logs the trusted date every 15 seconds.
    engine::Task PrintDate();
    void OnRequestSuccess(std::int64_t unixTimeStamp);
    void OnRequestFailure();

    std::optional<std::string> requestURL;  ///< Without one, the setting `web.timeService`.
    std::int64_t trustThreshold = 300;      ///< Seconds that the device may differ by; also the time between requests.
    bool resetDateOnRequestFail = false;
    bool stopRequestFlag = false;  ///< Abandons the request in flight.

private:
    void SetTimeBase(engine::DateTime date, bool confirmed);
    std::int64_t SecondsSinceTimeBase() const;
    bool IsWithinThreshold(engine::TimeSpan difference) const;
    /// Ends with the request in flight, or with a new one.
    engine::Task AwaitRequest();
    void ReadReply(const std::string& body);

    bool inRequestDateTime = false;
    engine::DateTime lastReqDateTime;
    bool lastReqSuccessful = false;
    std::int64_t lastReqTicks = 0;
    float halfRtt = 0;  ///< Seconds, smoothed.
};
