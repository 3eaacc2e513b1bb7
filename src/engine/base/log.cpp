/*
 * Sends each log line to the newest living sink or, with none, to the standard error stream. One
 * mutex guards the sink list and the receiver's call.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Recursive because a receiver runs with it held, and may log or make a sink on the same thread.
std::recursive_mutex sinksMutex;
std::vector<LogSink*> sinks;

}  // namespace

void WriteLog(Severity severity, std::string_view line) {
    const std::lock_guard lock(sinksMutex);
    if (!sinks.empty()) {
        sinks.back()->receiver(severity, line);
    } else if (severity != Severity::Info) {
        // Info lines are dropped when no sink lives.
        PrintLogLine(severity, line);
    }
}

bool Assert(bool condition, std::string_view message, std::source_location where) {
    if (!condition) {
        LogError("Assertion failed at {}:{}{}{}", std::filesystem::path(where.file_name()).filename().string(),
                 where.line(), message.empty() ? "" : ": ", message);
    }
    return condition;
}

LogSink::LogSink(Receiver receiver) : receiver(std::move(receiver)) {
    const std::lock_guard lock(sinksMutex);
    sinks.push_back(this);
}

LogSink::~LogSink() {
    const std::lock_guard lock(sinksMutex);
    // Erased by address, so sinks may die in any order.
    std::erase(sinks, this);
}

void PrintLogLine(Severity severity, std::string_view line) {
    const char* mark = severity == Severity::Error ? "error: " : severity == Severity::Warning ? "warning: " : "";
    // The precision bounds the print, as a view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(line.size()), line.data());
}

}  // namespace engine
