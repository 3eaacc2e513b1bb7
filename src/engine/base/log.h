#pragma once

#include <fmt/core.h>

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Something that should not have happened. The engine catches it at the callback, message or task that it escapes
/// from, logs it with the object's path, and carries on.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Severity { Info, Warning, Error };

/// Writes one line to the debug log, from any thread. Tests and play scripts fail on an error they did not expect.
void WriteLog(Severity severity, std::string_view line);

template <class... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
    WriteLog(Severity::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    WriteLog(Severity::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    WriteLog(Severity::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Throws an `Error` with the formatted text.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
    throw Error(fmt::format(format, std::forward<Args>(args)...));
}

/// Logs an error when `condition` is false and goes on. Gives `condition` back, so that it can guard what follows.
bool Assert(bool condition, std::string_view message = {},
            std::source_location where = std::source_location::current());

/// Receives the log for as long as it lives; the newest one hides the others. With none, warnings and errors go to
/// the standard error stream.
class LogSink {
public:
    using Receiver = std::function<void(Severity, std::string_view)>;

    explicit LogSink(Receiver receiver);
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

private:
    friend void WriteLog(Severity, std::string_view);

    Receiver receiver;
};

/// Writes a line to the standard error stream, marked with its severity.
void PrintLogLine(Severity severity, std::string_view line);

}  // namespace engine
