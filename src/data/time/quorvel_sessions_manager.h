#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/manager.h"
#include "core/objects/signal.h"
#include "engine/platform/date_time.h"

/// Divides play into sessions, from a launch or a resume to the next pause, and keeps named countdowns that run on
/// while the game is closed. A launch's first session begins only once the time service has answered or failed.
class QuorvelSessionsManager : public Manager<QuorvelSessionsManager> {
public:
    struct Timer {
        void Print(std::string_view prefix) const;

        std::string id;
        engine::DateTime expireDate;
        engine::TimeSpan elapsedTime, remainingTime;
    };

    static void Describe(engine::TypeBuilder<QuorvelSessionsManager>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// The very first of this install.
    bool IsFirstSession() const { return firstLaunch; }
    /// From 0.
    int GetSessionCounter() const { return sessionCounter; }
    engine::DateTime GetCurrentSessionBegin() const { return currentSessionBegin.date; }
    bool IsCurrentSessionBeginValid() const { return currentSessionBegin.valid; }
    /// Both tell whether either end of the span was confirmed by the time service.
    bool GetDaysPassedSinceFirstSession(int& daysPassed) const;
    bool GetSessionTimeSpan(engine::TimeSpan& duration) const;
    std::int64_t GetSecondsPassedSinceLastSessionEnd() const { return secsPassedSinceLastSessionEnd; }

    /// Without `resetTime`, a running timer keeps the time that it has run, against the new duration.
    void SetTimer(std::string_view id, engine::TimeSpan duration, bool resetTime);
    bool RemoveTimer(std::string_view id);
    /// Gives a zeroed timer when there is none.
    bool TryGetTimer(std::string_view id, Timer& timer) const;
    bool HasTimer(std::string_view id) const;
    /// Stores the timers as an end of the session would now, in case that end never comes. It does not flush. False,
    /// with nothing stored, while no session is open.
    bool StoreTimers() const;

    Qel::Core::Signal onSessionBegin, onSessionEnd;
    Qel::Core::Signal onTimerExpired = Qel::Core::Signal::Create<Timer>();

private:
    /// A date, and whether the time service confirmed it. It is saved under a key, and the flag under that key + "v".
    struct Stamp {
        static Stamp Now();
        static Stamp Load(const std::string& key);
        void Store(const std::string& key) const;

        engine::DateTime date;
        bool valid = false;
    };

    void OnSessionBegin();
    void StartSessionOnBegin();
    void SetSessionIsValidFlagsOnBegin(bool currentDateIsValid);
    void OnSessionEnd();
    /// Now, unless the last end was later: the end never moves back.
    Stamp EndOfSession() const;
    void LogSessionBegin() const;
    void LogSessionEnd() const;
    void LoadTimers();
    void SaveTimers() const;
    /// After a time away, the date decides what has run out; during play, the remaining time does.
    void AdvanceTimers(engine::TimeSpan delta, bool afterTimeAway);

    bool firstLaunch = false;
    Stamp currentSessionBegin, firstSessionBegin, lastSessionBegin, lastSessionEnd;
    std::int64_t secsPassedSinceLastSessionEnd = 0;
    bool firstUnpause = true;   ///< No session of this launch has begun yet.
    bool awaitingDate = false;  ///< The launch's first begin waits for the time service.
    bool sessionGuard = false;  ///< A session is open.
    bool sessionHasBegun = false;
    int sessionCounter = 0;
    std::int64_t timersTimestamp = 0;
    std::vector<Timer> timers;
};
